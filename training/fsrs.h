// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The scheduler's memory model, FSRS-6 with its default weights: how the
// stability and the difficulty of a word change with each review, and the
// chance of recall after a number of days. Short-term (same-day) reviews are
// on; there is no fuzz. Values are rounded to 8 decimals where the reference
// implementation rounds them, so that both give the same states.

namespace training {

// The grades of a review.
enum Grade { Again = 1, Hard = 2, Good = 3, Easy = 4 };

struct MemoryState
{
    double stability = 0; // days until the chance of recall falls to 90 %
    double difficulty = 0; // 1 to 10
};

// The state after the first review of a new word.
MemoryState firstState(int grade);

// The state after a review `days` whole days after the last one (0 on the
// same day).
MemoryState nextState(const MemoryState &state, int days, int grade);

// The chance of recall `days` after the last review.
double retrievability(double days, double stability);

// The whole days until a word of this stability is due again, at a desired
// retention of 0.9: at least 1, at most 36500.
int intervalDays(double stability);

} // namespace training
