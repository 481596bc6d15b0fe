// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

#include <optional>
#include <vector>

#include "training/reviewhistory.h"

namespace training {

// The drill's "due" order over the rows of a list, in one direction: first
// the words that are due, the lowest chance of recall first; then the words
// never reviewed, in list order, at most `newPerDay` of them a day (counted
// by the words of this direction first reviewed today).
class DueOrder
{
public:
    static constexpr int newPerDay = 20;

    struct Row
    {
        QString sk;
        QString en;
    };

    // `rows` are the list's rows in table order.
    DueOrder(std::vector<Row> rows, Direction direction, const ReviewHistory &history,
             qint64 nowMs);

    // The row to show next at `nowMs`, never `lastShown` while another
    // will do; nothing when no word is due and no new word may come today.
    std::optional<int> pick(qint64 nowMs, int lastShown);

    // When the next word will be ready, after a pick found none (the due
    // time of the first word due, or the next day's start when new words
    // are waiting); nothing when the list has no rows.
    std::optional<qint64> nextReadyMs(qint64 nowMs) const;

    // A review of `row` was recorded; its memory is now `memory`.
    void reviewed(int row, const WordMemory &memory, qint64 nowMs);

    const Row &row(int index) const { return rows[size_t(index)]; }
    int size() const { return int(rows.size()); }

private:
    struct Entry
    {
        qint64 dueMs;
        qint64 lastMs;
        double stability; // 0 for a new word
    };
    void countNewToday(qint64 nowMs);

    std::vector<Row> rows;
    std::vector<Entry> entries;
    std::vector<qint32> firstDays; // per row: the day of its first review, or -1
    DayClock &clock;
    int today = 0;
    int newToday = 0;
    size_t newCursor = 0;
};

} // namespace training
