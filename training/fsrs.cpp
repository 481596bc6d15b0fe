// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "training/fsrs.h"

#include <algorithm>
#include <cmath>

namespace training {

namespace {

// The default weights w0 ... w20 of FSRS-6.
constexpr double w[21] = {0.212,  1.2931, 2.3065, 8.2956, 6.4133, 0.8334, 3.0194,
                          0.001,  1.8722, 0.1666, 0.796,  1.4835, 0.0614, 0.2629,
                          1.6483, 0.6014, 1.8729, 0.5425, 0.0912, 0.0658, 0.1542};

constexpr double minStability = 0.001;
constexpr double maxStability = 36500;

double round8(double value)
{
    return std::round(value * 1e8) / 1e8;
}

double decay()
{
    return -w[20];
}

double factor()
{
    // Solves the curve for a recall of exactly 0.9 when the elapsed days equal the stability. With
    // these weights it is about 0.98, and 1.98 to the power -0.1542 gives 0.9.
    static const double f = round8(std::pow(0.9, 1 / decay()) - 1);
    return f;
}

// Left unclamped: Easy gives about -4.77, which nextDifficulty uses as it is, while firstState
// clamps it to 1.
double initialDifficulty(int grade)
{
    return round8(w[4] - std::exp(w[5] * (grade - 1)) + 1);
}

// Constant parts of the formulas, worked out once.
struct Constants
{
    double easyDifficulty = initialDifficulty(Easy);
    double expW8 = std::exp(w[8]);
    double sameDayFloor = std::exp(w[17] * w[18]);
};

const Constants &constants()
{
    static const Constants c;
    return c;
}

double nextDifficulty(double d, int grade)
{
    const double delta = -w[6] * (grade - 3);
    // The nearer d is to 10, the smaller the step. Again has a delta of 6.0388, so at d = 5.5 it
    // adds half of that; Good adds nothing.
    const double damped = d + round8(delta * (10 - d) / 9);
    const double reverted = round8(w[7] * constants().easyDifficulty + (1 - w[7]) * damped);
    return std::clamp(reverted, 1.0, 10.0);
}

double sameDayStability(double s, int grade)
{
    double increase = std::pow(s, -w[19]) * std::exp(w[17] * (grade - 3 + w[18]));
    // Hard or better never lowers the stability on the same day. At s = 1, Hard would give a
    // factor of about 0.61, which is raised to 1; Again keeps its loss.
    if (grade >= Hard)
        increase = std::max(increase, 1.0);
    return round8(std::clamp(s * increase, minStability, maxStability));
}

double recallStability(double d, double s, double r, int grade)
{
    const double hard = grade == Hard ? w[15] : 1;
    const double easy = grade == Easy ? w[16] : 1;
    // The growth is 0 at r = 1 and rises as recall gets less likely, so a late success gains more
    // than an early one.
    const double grow = constants().expW8 * (11 - d) * std::pow(s, -w[9])
                        * (std::exp(w[10] * (1 - r)) - 1) * hard * easy;
    return round8(std::clamp(s * (1 + grow), minStability, maxStability));
}

double lapseStability(double d, double s, double r)
{
    const double forgot = round8(std::clamp(
            w[11] * std::pow(d, -w[12]) * (std::pow(s + 1, w[13]) - 1) * std::exp(w[14] * (1 - r)),
            minStability, maxStability));
    const double floor = round8(s / constants().sameDayFloor);
    // Despite its name, `floor` is an upper limit here: a lapse from stability 10 leaves at most
    // about 9.52.
    return std::min(std::max(floor, minStability), forgot);
}

} // namespace

MemoryState firstState(int grade)
{
    // The grade indexes the weights, so it must be 1 to 4.
    return {std::max(w[grade - 1], 0.1), std::clamp(initialDifficulty(grade), 1.0, 10.0)};
}

MemoryState nextState(const MemoryState &state, int days, int grade)
{
    const double s = state.stability;
    const double d = state.difficulty;
    MemoryState next;
    if (days <= 0)
        next.stability = sameDayStability(s, grade);
    else if (grade == Again)
        next.stability = lapseStability(d, s, retrievability(days, s));
    else
        next.stability = recallStability(d, s, retrievability(days, s), grade);
    next.difficulty = nextDifficulty(d, grade);
    return next;
}

double retrievability(double days, double stability)
{
    // Negative days count as 0, which gives a recall of 1. The stability must be above 0, as it is
    // the divisor.
    return round8(std::pow(1 + factor() * std::max(days, 0.0) / stability, decay()));
}

int intervalDays(double stability)
{
    // At a retention of 0.9 the interval is the stability itself.
    const double days = std::round(stability);
    // A stability of 0.4 rounds to 0 and is raised to 1 day.
    return static_cast<int>(std::clamp(days, 1.0, maxStability));
}

} // namespace training
