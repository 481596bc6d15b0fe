// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "words/importhistory.h"

#include <QFile>
#include <QSet>

#include "training/reviewhistory.h"
#include "training/reviewlog.h"
#include "words/leitner.h"

using training::Direction;

namespace words {

namespace {

// The key of a review (training::lineKey) made now from its parts.
QByteArray reviewKey(qint64 msUtc, Direction d, QByteArrayView sk, QByteArrayView en)
{
    // The texts are expected in escaped form, as addImportedHistory passes them. The key is built
    // before returning and owns its bytes, so the views need to last only for the call.
    training::ReviewLine line;
    line.msUtc = msUtc;
    line.direction = d;
    line.sk = sk;
    line.en = en;
    QByteArray key;
    training::lineKey(line, key);
    return key;
}

// Collects the keys of the reviews in a history file's bytes; lines that do not parse or are of
// another kind are passed over. A last line without a newline still counts: for "a\nb" the second
// search finds no newline, `end` becomes 3, and `start` then moves to 4 and ends the loop.
QSet<QByteArray> reviewsIn(const QByteArray &bytes)
{
    QSet<QByteArray> keys;
    QByteArray key;
    qsizetype start = 0;
    while (start < bytes.size()) {
        qsizetype end = bytes.indexOf('\n', start);
        if (end < 0)
            end = bytes.size();
        const std::optional<training::ReviewLine> parsed =
                training::parseReviewLine(QByteArrayView(bytes).sliced(start, end - start));
        if (parsed && parsed->kind == training::ReviewLine::Review) {
            training::lineKey(*parsed, key);
            keys.insert(key);
        }
        start = end + 1;
    }
    return keys;
}

// A word in one direction.
QString wordKey(Direction d, const QString &sk, const QString &en)
{
    // The direction is part of the key because each direction of a word pair has its own history:
    // a review from Slovak to English does not stop a grade for English to Slovak.
    return QString::number(int(d)) + u'\t' + sk + u'\t' + en;
}

Direction directionOf(AskedWay way)
{
    return way == AskedWay::SkToEn ? Direction::SkToEn : Direction::EnToSk;
}

} // namespace

HistoryAdded addImportedHistory(const QString &path, const ImportResult &result,
                                qsizetype madeUpBound)
{
    HistoryAdded added;
    added.madeUpBound = madeUpBound;
    QFile file(path);
    const QByteArray bytes = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    file.close();
    // `there` and `history` both come from the bytes read before this import, with a file that
    // does not exist yet read as empty. What the import itself adds is tracked by inserting into
    // `there` and `reviewed`.
    QSet<QByteArray> there = reviewsIn(bytes);
    const training::ReviewHistory history = training::ReviewHistory::fromBytes(bytes);
    QByteArray lines;
    // the words and directions that get reviews now
    QSet<QString> reviewed;
    qsizetype madeUpCount = 0;
    for (const ImportedReview &r : result.reviews) {
        const Direction d = directionOf(r.review.way);
        const QByteArray key = reviewKey(r.review.msUtc, d, training::escapeText(r.slovak),
                                         training::escapeText(r.english));
        // Noted before the check for known reviews, so a review that is already in the file also
        // keeps a grade of the same word and direction from being made into reviews.
        reviewed.insert(wordKey(d, r.slovak, r.english));
        if (there.contains(key)) {
            ++added.reviewsThere;
            continue;
        }
        // Makes a review that the files bring twice go in once; the second counts under
        // reviewsThere.
        there.insert(key);
        lines += training::reviewLine(r.review.msUtc, d, r.review.grade, r.review.answerMs,
                                      r.slovak, r.english);
        ++added.reviews;
    }
    // Grades come after all reviews, so that real answers take precedence whichever file brought
    // them.
    for (const ImportedGrade &g : result.grades) {
        const Direction d = directionOf(g.grade.way);
        const QString word = wordKey(d, g.slovak, g.english);
        if (reviewed.contains(word) || history.find(d, g.slovak, g.english)) {
            ++added.gradesReviewed;
            continue;
        }
        // Once one grade has gone past the bound, later ones are left out even if they would fit.
        // Grades of words already reviewed are still counted apart, as that check comes first.
        if (added.gradesOverBound > 0) {
            ++added.gradesOverBound;
            continue;
        }
        const QList<MadeUpReview> madeUp = historyFor(g.grade.grade, history.clock());
        // Compares with the room that is left, so a grade goes in whole or not at all. With a
        // bound of 10 and 8 used, a grade needing 3 reviews is left out.
        if (madeUp.size() > madeUpBound - madeUpCount) {
            ++added.gradesOverBound;
            continue;
        }
        madeUpCount += madeUp.size();
        // A second grade for the same word and direction then counts under gradesReviewed and adds
        // no second set of made-up reviews.
        reviewed.insert(word);
        for (const MadeUpReview &m : madeUp)
            lines += training::reviewLine(m.msUtc, d, m.grade, training::importedAnswerMs, g.slovak,
                                          g.english);
        ++added.grades;
    }
    // All lines go out in one append, and the file is not touched when there are none. The sync is
    // tried only if the append succeeded.
    if (!lines.isEmpty()
        && (!training::appendReviewLines(path, lines) || !training::syncReviewFile(path)))
        added.error = QStringLiteral("cannot add the history to %1").arg(path);
    return added;
}

QString historyText(const ImportResult &result, const HistoryAdded &added)
{
    QStringList parts;
    // Depends on what the files brought, not on what was added, so importing the same file again
    // still reports "0 reviews added, 7 already in the history".
    if (!result.reviews.isEmpty())
        parts << QStringLiteral("%1 reviews added, %2 already in the history")
                         .arg(added.reviews)
                         .arg(added.reviewsThere);
    if (!result.grades.isEmpty())
        parts << QStringLiteral("%1 grades made into reviews, %2 of words reviewed already")
                         .arg(added.grades)
                         .arg(added.gradesReviewed);
    QStringList skipped;
    if (result.badReviews)
        skipped << QStringLiteral("%1 reviews or grades that cannot be read")
                           .arg(result.badReviews);
    if (result.otherGrades)
        skipped << QStringLiteral("%1 grades between other languages").arg(result.otherGrades);
    if (added.gradesOverBound)
        skipped << QStringLiteral("%1 grades past the %2 made-up reviews one import may add")
                           .arg(added.gradesOverBound)
                           .arg(added.madeUpBound);
    if (parts.isEmpty() && skipped.isEmpty())
        return QString();
    // "nothing added" stands in when the files brought only entries that were left out, as in
    // "history: nothing added; left out 2 grades between other languages".
    QString text = QStringLiteral("history: ")
                   + (parts.isEmpty() ? QStringLiteral("nothing added")
                                      : parts.join(QStringLiteral(", ")));
    if (!skipped.isEmpty())
        text += QStringLiteral("; left out ") + skipped.join(QStringLiteral(", "));
    return text;
}

} // namespace words
