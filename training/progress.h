// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <array>
#include <vector>

#include "training/dueorder.h"
#include "training/reviewhistory.h"

namespace training {

// Where a word stands: never reviewed; learning (last answered wrong, or
// remembered for less than a day); young (stability below 21 days); mature.
enum class Stage { New, Learning, Young, Mature };

Stage stageOf(const WordMemory *memory);

// What the Progress window and `trenivo-words progress` show of a list, both
// directions of each row counted as a word of its own.
struct Progress
{
    static constexpr int forecastDays = 30;
    static constexpr int answerDays = 90;
    static constexpr int retentionDays = 30;

    std::array<int, 4> stages{}; // by Stage
    // words due on each of the next days, today first (what is overdue too)
    std::array<int, forecastDays> forecast{};
    // the answers of each of the last days, today last
    std::array<DayAnswers, answerDays> answers{};
    // of the reviews of the last days that came on a later day than the one
    // before: how many, and how many were recalled
    int recalls = 0;
    int recalled = 0;
};

Progress progressOf(const std::vector<DueOrder::Row> &rows, const ReviewHistory &history,
                    qint64 nowMs);

} // namespace training
