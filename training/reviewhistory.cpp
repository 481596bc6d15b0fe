// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "training/reviewhistory.h"

#include <QFile>

#include <algorithm>
#include <cstring>

namespace training {

namespace {

// Keeps one scheduling memory per direction of a row and answers lookups by the row's two texts.
// The escaped texts lead through a hash table to a row number, the row and direction to a history
// number in `current`, and that number, after following `mergedInto`, to the memory. A review
// passes through internRow and historyOf to fold, which also counts the day's answers; a rename
// only moves history numbers between rows. Rows are never removed, so their numbers stay valid
// while the vectors grow.
constexpr qint64 againDelayMs = 10 * 60000;

// FNV-1a over both texts, with the tab between them: short keys, hashed a
// million times in a large history.
} // namespace

quint32 ReviewHistory::keyHash(QByteArrayView sk, QByteArrayView en)
{
    // Escaped texts hold no raw tab, so "ab", "c" and "a", "bc" feed different bytes to the hash.
    quint64 h = 0xcbf29ce484222325ull;
    const auto add = [&h](QByteArrayView bytes) {
        for (const char c : bytes)
            h = (h ^ quint8(c)) * 0x100000001b3ull;
    };
    add(sk);
    h = (h ^ quint8('\t')) * 0x100000001b3ull;
    add(en);
    // The high half is mixed into the low one, because the table's mask looks at the low bits
    // only.
    return quint32(h ^ (h >> 32));
}

// The size must be a power of two, as `size - 1` serves as the bit mask; doubling keeps it so.
ReviewHistory::ReviewHistory()
    : table(1024, none)
{ }

quint32 ReviewHistory::findRow(QByteArrayView sk, QByteArrayView en, quint32 hash) const
{
    const size_t mask = table.size() - 1;
    // Linear probing ends at the first free slot. It needs one to exist, which internRow ensures
    // by growing the table before it is more than half full.
    for (size_t i = hash & mask;; i = (i + 1) & mask) {
        const quint32 row = table[i];
        if (row == none)
            return none;
        // The two texts lie end to end in keyBytes, so the lengths must match too: "ab", "c" and
        // "a", "bc" are the same stored bytes.
        const RowKey &key = rows[row];
        if (key.hash == hash && key.skLength == quint32(sk.size())
            && key.enLength == quint32(en.size())
            && std::memcmp(keyBytes.data() + key.offset, sk.data(), size_t(sk.size())) == 0
            && std::memcmp(keyBytes.data() + key.offset + key.skLength, en.data(),
                           size_t(en.size()))
                       == 0)
            return row;
    }
}

void ReviewHistory::growTable()
{
    std::vector<quint32> bigger(table.size() * 2, none);
    const size_t mask = bigger.size() - 1;
    // The stored hashes are enough to place the rows again, and as the rows are all different no
    // texts need comparing.
    for (quint32 row = 0; row < rows.size(); ++row) {
        size_t i = rows[row].hash & mask;
        while (bigger[i] != none)
            i = (i + 1) & mask;
        bigger[i] = row;
    }
    table.swap(bigger);
}

quint32 ReviewHistory::internRow(QByteArrayView sk, QByteArrayView en, quint32 hash)
{
    const quint32 found = findRow(sk, en, hash);
    if (found != none)
        return found;
    // With 1024 slots the 513th row doubles the table, since 513 * 2 is above 1024. This must come
    // before the mask and slot are worked out below.
    if ((rows.size() + 1) * 2 > table.size())
        growTable();
    const quint32 row = quint32(rows.size());
    rows.push_back({quint32(keyBytes.size()), quint32(sk.size()), quint32(en.size()), hash});
    keyBytes.append(sk.data(), size_t(sk.size()));
    keyBytes.append(en.data(), size_t(en.size()));
    // Two entries per row, one for each direction, keep `current` in step with the `row * 2 +
    // direction` index.
    current.push_back(none);
    current.push_back(none);
    const size_t mask = table.size() - 1;
    size_t i = rows.back().hash & mask;
    while (table[i] != none)
        i = (i + 1) & mask;
    table[i] = row;
    return row;
}

quint32 ReviewHistory::historyOf(quint32 row, Direction direction)
{
    // The reference stays good because only `memories` and `mergedInto` grow here, not `current`.
    quint32 &h = slot(row, direction);
    if (h == none) {
        h = quint32(memories.size());
        memories.emplace_back();
        mergedInto.push_back(h);
    }
    return h;
}

void ReviewHistory::fold(quint32 history, qint64 msUtc, int grade)
{
    while (mergedInto[history] != history)
        history = mergedInto[history];
    WordMemory &m = memories[history];
    const int day = dayClock.dayOf(msUtc);
    // The pointer survives later insertions, as an unordered_map does not move its elements when
    // it rehashes.
    if (!lastAnswers || day != lastAnswersDay) {
        lastAnswers = &days[day];
        lastAnswersDay = day;
    }
    DayAnswers &answers = *lastAnswers;
    (grade > Again ? answers.right : answers.wrong) += 1;
    if (m.reps == 0) {
        m.state = firstState(grade);
        m.firstDay = day;
    } else {
        // A review dated before the last one counts as zero days later. Same-day repeats change
        // the state but are left out of the recall counts.
        const int elapsed = std::max(0, day - m.lastDay);
        if (elapsed > 0) {
            ++answers.recalls;
            answers.recalled += grade > Again;
        }
        m.state = nextState(m.state, elapsed, grade);
        m.lapses += grade == Again;
    }
    ++m.reps;
    m.agains += grade == Again;
    m.lastMs = msUtc;
    latestMs = std::max(latestMs, msUtc);
    m.lastDay = day;
    m.lastGrade = qint8(grade);
    // A failed word comes back in ten minutes, which may already be the next day; any other grade
    // waits for the start of the due day.
    if (grade == Again) {
        m.dueMs = msUtc + againDelayMs;
        m.dueDay = dayClock.dayOf(m.dueMs);
    } else {
        m.dueDay = day + intervalDays(m.state.stability);
        m.dueMs = dayClock.startOfDay(m.dueDay);
    }
}

// The row's histories go to the other texts; a history that is there already
// takes them in (two rows edited into one).
void ReviewHistory::moveRow(quint32 from, quint32 to)
{
    if (from == to)
        return;
    for (const Direction d : {Direction::SkToEn, Direction::EnToSk}) {
        const quint32 moving = slot(from, d);
        if (moving == none)
            continue;
        // Emptying the old slot lets a later review of the old texts start a history of its own.
        slot(from, d) = none;
        quint32 &there = slot(to, d);
        if (there == none)
            there = moving;
        else
            mergedInto[moving] = there;
    }
}

const WordMemory *ReviewHistory::findEscaped(Direction direction, QByteArrayView sk,
                                             QByteArrayView en) const
{
    const quint32 row = findRow(sk, en);
    if (row == none)
        return nullptr;
    quint32 h = current[row * 2 + int(direction)];
    if (h == none)
        return nullptr;
    while (mergedInto[h] != h)
        h = mergedInto[h];
    // The pointer is good only until a new history is added, which may move the vector's elements.
    return &memories[h];
}

const WordMemory *ReviewHistory::find(Direction direction, QStringView sk, QStringView en) const
{
    scratch.clear();
    appendEscaped(scratch, sk);
    const qsizetype skLength = scratch.size();
    appendEscaped(scratch, en);
    // The view is taken after both appends, since the second may move the buffer.
    const QByteArrayView both(scratch);
    return findEscaped(direction, both.first(skLength), both.sliced(skLength));
}

bool ReviewHistory::knowsRow(QStringView sk, QStringView en) const
{
    return find(Direction::SkToEn, sk, en) || find(Direction::EnToSk, sk, en);
}

// Folds in the order of the calls, without sorting, so reviews have to be added by rising time.
void ReviewHistory::addReview(Direction direction, QStringView sk, QStringView en, qint64 msUtc,
                              int grade)
{
    const quint32 row = internRow(escapeText(sk), escapeText(en));
    fold(historyOf(row, direction), msUtc, grade);
}

void ReviewHistory::addRename(QStringView oldSk, QStringView oldEn, QStringView newSk,
                              QStringView newEn)
{
    const quint32 from = findRow(escapeText(oldSk), escapeText(oldEn));
    // Texts without a row have nothing to hand over, and no row is made for the new ones.
    if (from == none)
        return;
    moveRow(from, internRow(escapeText(newSk), escapeText(newEn)));
}

} // namespace training
