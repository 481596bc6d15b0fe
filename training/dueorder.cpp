// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "training/dueorder.h"

#include <algorithm>

namespace training {

// Chooses the next row to drill from a copy of each row's memory, taken at construction into
// vectors that share the row index. pick() reads those copies, so each recorded answer must come
// back through reviewed(), or the row keeps its old due time. A stability of 0 marks a new row.
// The clock is held by reference and must outlive this object.
DueOrder::DueOrder(std::vector<Row> list, Direction direction, const ReviewHistory &history,
                   qint64 nowMs)
    : rows(std::move(list)),
      clock(history.clock())
{
    entries.reserve(rows.size());
    firstDays.reserve(rows.size());
    for (const Row &r : rows) {
        const WordMemory *m = history.find(direction, r.sk, r.en);
        entries.push_back(m ? Entry{m->dueMs, m->lastMs, m->state.stability} : Entry{0, 0, 0});
        firstDays.push_back(m ? m->firstDay : -1);
    }
    countNewToday(nowMs);
}

void DueOrder::countNewToday(qint64 nowMs)
{
    today = clock.dayOf(nowMs);
    newToday = int(std::count(firstDays.begin(), firstDays.end(), today));
}

std::optional<int> DueOrder::pick(qint64 nowMs, int lastShown)
{
    if (clock.dayOf(nowMs) != today) {
        countNewToday(nowMs);
        // Rows handed out on an earlier day but never answered are still new, so the search for
        // them starts over from the top.
        newCursor = 0;
    }
    // The lowest chance of recall is the largest share of the stability
    // elapsed since the last review.
    int best = -1;
    double bestShare = -1;
    for (size_t i = 0; i < entries.size(); ++i) {
        const Entry &e = entries[i];
        if (e.stability <= 0 || e.dueMs > nowMs || int(i) == lastShown)
            continue;
        // The unit does not matter, only the comparison: 2 days elapsed at stability 1 beats 6
        // days at stability 4. On a tie the earlier row stays.
        const double share = double(nowMs - e.lastMs) / e.stability;
        if (share > bestShare) {
            bestShare = share;
            best = int(i);
        }
    }
    if (best >= 0)
        return best;
    if (newToday < newPerDay) {
        while (newCursor < entries.size() && entries[newCursor].stability > 0)
            ++newCursor;
        if (newCursor < entries.size())
            return int(newCursor++);
    }
    if (lastShown >= 0 && size_t(lastShown) < entries.size() && entries[lastShown].stability > 0
        && entries[lastShown].dueMs <= nowMs)
        return lastShown;
    return std::nullopt;
}

std::optional<qint64> DueOrder::nextReadyMs(qint64 nowMs) const
{
    std::optional<qint64> first;
    bool anyNew = false;
    for (const Entry &e : entries) {
        if (e.stability <= 0)
            anyNew = true;
        else if (!first || e.dueMs < *first)
            first = e.dueMs;
    }
    if (anyNew) {
        const qint64 tomorrow = clock.startOfDay(clock.dayOf(nowMs) + 1);
        if (!first || tomorrow < *first)
            first = tomorrow;
    }
    return first;
}

void DueOrder::reviewed(int row, const WordMemory &memory, qint64 nowMs)
{
    if (row < 0 || size_t(row) >= entries.size())
        return;
    entries[size_t(row)] = {memory.dueMs, memory.lastMs, memory.state.stability};
    if (firstDays[size_t(row)] < 0) {
        firstDays[size_t(row)] = memory.firstDay;
        // Only a row's first review gets here. If the day has turned since the last count, pick()
        // recounts from firstDays instead.
        if (clock.dayOf(nowMs) == today && memory.firstDay == today)
            ++newToday;
    }
}

} // namespace training
