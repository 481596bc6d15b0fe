// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

// The rules of the drill, apart from the window: how a typed answer is
// judged, the score shown after each check and which row comes next.

// Judging a typed answer: the answer is trimmed, the expected text is split
// at every "," (parts kept as they are, empty ones included) and the answer
// must equal one part regardless of letter case. An empty answer is wrong.
bool isAnswerCorrect(const QString &typed, const QString &expected);

// The shares shown after a check: each percentage is rounded on its own
// (halves up), so the two need not add up to 100.
struct Score
{
    int correctPercent = 0;
    int wrongPercent = 0;
    int total = 0;
};

Score scoreFor(int correctCount, int wrongCount);

// The row the 15-bit random value r (0..32767) picks among n rows.
int randomRow(int r, int rowCount);

// The row after `last` in sequential order among n rows; wraps to 0, and a
// `last` beyond the end (rows deleted meanwhile) also starts again at 0.
int sequentialRow(int last, int rowCount);
