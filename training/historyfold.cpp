// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The fold of a history as bytes and back. The bytes are read back only by
// the program that wrote them, on the same machine, so numbers are written
// as they lie in memory; everything read back is checked before it is used,
// so that damaged bytes give no fold rather than a wrong one.

#include <QByteArray>

#include <algorithm>

#include "training/foldbytes.h"
#include "training/reviewhistory.h"

namespace training {

namespace {

// Raised whenever what a fold holds, or how it is written, changes.
constexpr quint32 foldVersion = 1;

template<typename T>
void putNumbers(FoldWriter &w, const std::vector<T> &values)
{
    w.putCount(values.size());
    for (const T v : values)
        w.put(v);
}

template<typename T>
std::vector<T> getNumbers(FoldReader &r)
{
    std::vector<T> values(r.getCount(sizeof(T)));
    for (T &v : values)
        v = r.get<T>();
    return values;
}

constexpr size_t memoryBytes = 2 * sizeof(double) + 2 * sizeof(qint64) + 6 * sizeof(qint32) + 1;
constexpr size_t dayBytes = 5 * sizeof(qint32);

} // namespace

QByteArray ReviewHistory::foldBytes() const
{
    FoldWriter w;
    w.put(foldVersion);
    w.put(qint32(lines));
    w.put(qint32(skipped));
    w.put(latestMs);
    w.putCount(keyBytes.size());
    w.out.append(keyBytes.data(), qsizetype(keyBytes.size()));
    w.putCount(rows.size());
    for (const RowKey &key : rows) {
        w.put(key.offset);
        w.put(key.skLength);
        w.put(key.enLength);
        w.put(key.hash);
    }
    putNumbers(w, table);
    putNumbers(w, current);
    w.putCount(memories.size());
    for (const WordMemory &m : memories) {
        w.put(m.state.stability);
        w.put(m.state.difficulty);
        w.put(m.lastMs);
        w.put(m.dueMs);
        for (const qint32 n : {m.firstDay, m.lastDay, m.dueDay, m.reps, m.lapses, m.agains})
            w.put(n);
        w.put(m.lastGrade);
    }
    // each history straight to the one it is merged into, so that a fold
    // read back needs no chains
    w.putCount(mergedInto.size());
    for (quint32 history = 0; history < mergedInto.size(); ++history) {
        quint32 into = history;
        while (mergedInto[into] != into)
            into = mergedInto[into];
        w.put(into);
    }
    std::vector<std::pair<int, DayAnswers>> sortedDays(days.begin(), days.end());
    std::sort(sortedDays.begin(), sortedDays.end(),
              [](const auto &a, const auto &b) { return a.first < b.first; });
    w.putCount(sortedDays.size());
    for (const auto &[day, answers] : sortedDays) {
        for (const qint32 n :
             {day, answers.right, answers.wrong, answers.recalls, answers.recalled})
            w.put(n);
    }
    return w.out;
}

namespace {

// Whether the table holds each row once and nothing else, so that every
// search in it ends.
bool tableHoldsRows(const std::vector<quint32> &table, size_t rowCount, quint32 none)
{
    if (table.size() < 2 || (table.size() & (table.size() - 1)) != 0 || rowCount * 2 > table.size())
        return false;
    std::vector<bool> seen(rowCount, false);
    size_t held = 0;
    for (const quint32 row : table) {
        if (row == none)
            continue;
        if (row >= rowCount || seen[row])
            return false;
        seen[row] = true;
        ++held;
    }
    return held == rowCount;
}

} // namespace

std::optional<ReviewHistory> ReviewHistory::fromFold(QByteArrayView bytes)
{
    FoldReader r(bytes);
    if (r.get<quint32>() != foldVersion)
        return std::nullopt;
    ReviewHistory h;
    h.lines = r.get<qint32>();
    h.skipped = r.get<qint32>();
    h.latestMs = r.get<qint64>();
    const QByteArrayView keys = r.getBytes(r.getCount(1));
    h.keyBytes.assign(keys.data(), size_t(keys.size()));
    h.rows.resize(r.getCount(4 * sizeof(quint32)));
    for (RowKey &key : h.rows) {
        key.offset = r.get<quint32>();
        key.skLength = r.get<quint32>();
        key.enLength = r.get<quint32>();
        key.hash = r.get<quint32>();
        if (quint64(key.offset) + key.skLength + key.enLength > h.keyBytes.size())
            return std::nullopt;
    }
    h.table = getNumbers<quint32>(r);
    h.current = getNumbers<quint32>(r);
    h.memories.resize(r.getCount(memoryBytes));
    for (WordMemory &m : h.memories) {
        m.state.stability = r.get<double>();
        m.state.difficulty = r.get<double>();
        m.lastMs = r.get<qint64>();
        m.dueMs = r.get<qint64>();
        for (qint32 *n : {&m.firstDay, &m.lastDay, &m.dueDay, &m.reps, &m.lapses, &m.agains})
            *n = r.get<qint32>();
        m.lastGrade = r.get<qint8>();
    }
    h.mergedInto = getNumbers<quint32>(r);
    const size_t dayCount = r.getCount(dayBytes);
    for (size_t i = 0; i < dayCount && r.ok; ++i) {
        const int day = r.get<qint32>();
        DayAnswers &answers = h.days[day];
        for (int *n : {&answers.right, &answers.wrong, &answers.recalls, &answers.recalled})
            *n = r.get<qint32>();
    }
    const size_t histories = h.memories.size();
    const bool whole =
            r.ok && r.atEnd() && h.days.size() == dayCount
            && tableHoldsRows(h.table, h.rows.size(), none) && h.current.size() == h.rows.size() * 2
            && h.mergedInto.size() == histories
            && std::all_of(h.current.begin(), h.current.end(),
                           [histories](quint32 c) { return c == none || c < histories; })
            && std::all_of(h.mergedInto.begin(), h.mergedInto.end(), [&h, histories](quint32 into) {
                   return into < histories && h.mergedInto[into] == into;
               });
    if (!whole)
        return std::nullopt;
    return h;
}

} // namespace training
