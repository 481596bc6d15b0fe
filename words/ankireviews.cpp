// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "words/ankireviews.h"

#include <sqlite3.h>

#include <memory>

namespace words {

namespace {

using Statement = std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt *)>;

Statement prepareReviews(sqlite3 *db)
{
    // The cards' columns are NULL for a review of a card the collection has
    // not; revlog's id is its time in milliseconds.
    const char *sql = "SELECT r.id, r.ease, r.time, r.type, c.nid, c.ord, c.id IS NULL "
                      "FROM revlog r LEFT JOIN cards c ON c.id = r.cid ORDER BY r.id";
    sqlite3_stmt *statement = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK) {
        sqlite3_finalize(statement);
        statement = nullptr;
    }
    return Statement(statement, sqlite3_finalize);
}

// Types 3 (filtered, cram) and 4 (rescheduled by hand) and ease 0 (a manual
// reschedule) are no answers from memory.
bool isMemoryReview(int type, int ease)
{
    return type >= 0 && type <= 2 && ease != 0;
}

} // namespace

void readCollectionReviews(sqlite3 *db, const NoteRows &noteRows, qint64 nowMs, SourceFile &result)
{
    const Statement reviews = prepareReviews(db);
    if (!reviews)
        return;
    sqlite3_stmt *r = reviews.get();
    while (sqlite3_step(r) == SQLITE_ROW) {
        const qint64 time = sqlite3_column_int64(r, 0);
        const qint64 ease = sqlite3_column_int64(r, 1);
        const auto note = noteRows.constFind(sqlite3_column_int64(r, 4));
        const bool noCard = sqlite3_column_int(r, 6) != 0;
        if (noCard || note == noteRows.cend() || time < 0 || time > nowMs || ease < 0 || ease > 4) {
            ++result.badReviews;
            continue;
        }
        const int ord = sqlite3_column_int(r, 5);
        if (!isMemoryReview(sqlite3_column_int(r, 3), int(ease)) || note->row < 0 || ord > 1)
            continue;
        // The first template shows the first of the two word fields.
        const bool showsSlovak = (ord == 0) == note->slovakFirst;
        SourceReview review;
        review.row = note->row;
        review.way = showsSlovak ? AskedWay::SkToEn : AskedWay::EnToSk;
        review.msUtc = time;
        review.grade = int(ease);
        review.answerMs = std::max<qint64>(0, sqlite3_column_int64(r, 2));
        result.reviews << review;
    }
}

} // namespace words
