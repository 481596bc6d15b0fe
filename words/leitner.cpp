// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "words/leitner.h"

#include <QHash>

#include <algorithm>
#include <optional>
#include <vector>

#include "training/fsrs.h"

using training::MemoryState;

namespace words {

int leitnerBox(double stability)
{
    int box = 1;
    while (box < 7 && stability >= double(boxDays(box + 1)))
        ++box;
    return box;
}

int boxDays(int box)
{
    return 1 << std::clamp(box - 1, 0, 6);
}

WordGrade gradeOf(const training::WordMemory &memory)
{
    return WordGrade{leitnerBox(memory.state.stability), memory.reps, memory.agains, memory.lastMs};
}

void addGrades(QList<ExportRow> &rows, const training::ReviewHistory &history)
{
    for (ExportRow &row : rows) {
        for (const auto way : {AskedWay::SkToEn, AskedWay::EnToSk}) {
            const auto d = way == AskedWay::SkToEn ? training::Direction::SkToEn
                                                   : training::Direction::EnToSk;
            if (const training::WordMemory *m = history.find(d, row.slovak, row.english))
                row.grades[int(way)] = gradeOf(*m);
        }
    }
}

namespace {

// One review of a plan: the days since the one before (0 on the same day,
// and for the first) and its grade.
struct Step
{
    int gap = 0;
    int grade = 0;
};

using Plan = std::vector<Step>;

MemoryState stateAfter(const Plan &plan)
{
    MemoryState state;
    for (size_t i = 0; i < plan.size(); ++i)
        state = i == 0 ? training::firstState(plan[i].grade)
                       : training::nextState(state, plan[i].gap, plan[i].grade);
    return state;
}

// In the box, and due as the box says.
bool fits(double stability, int box)
{
    return leitnerBox(stability) == box && training::intervalDays(stability) == boxDays(box);
}

// The longest wait the last review of a plan may follow.
constexpr int maxLastGap = 1500;

// Appends to `plan` the one review (its grade and wait tried in full) that
// makes it fit the box; false when none does.
bool finish(Plan &plan, int box)
{
    if (plan.empty()) {
        for (int grade = 2; grade <= 4; ++grade) {
            if (fits(training::firstState(grade).stability, box)) {
                plan.push_back({0, grade});
                return true;
            }
        }
        return false;
    }
    // A right answer gives the more stability the longer the wait: the
    // first wait that reaches the box is the one that may fit it.
    const MemoryState state = stateAfter(plan);
    const double start = double(boxDays(box));
    for (int grade = 2; grade <= 4; ++grade) {
        int low = 1;
        int high = maxLastGap;
        while (low < high) {
            const int middle = low + (high - low) / 2;
            if (training::nextState(state, middle, grade).stability >= start)
                high = middle;
            else
                low = middle + 1;
        }
        if (fits(training::nextState(state, low, grade).stability, box)) {
            plan.push_back({low, grade});
            return true;
        }
    }
    return false;
}

// The waits tried before the review ahead of the last: the same day, each
// of the first weeks, and multiples of the stability.
std::vector<int> gapsAfter(const Plan &plan)
{
    if (plan.empty())
        return {0};
    std::vector<int> gaps;
    for (int gap = 0; gap <= 30; ++gap)
        gaps.push_back(gap);
    const double s = stateAfter(plan).stability;
    for (const double factor : {1.0, 1.5, 2.0, 3.0, 5.0, 8.0})
        gaps.push_back(std::clamp(int(s * factor + 0.5), 31, maxLastGap));
    return gaps;
}

// The plan of `errors` "again" answers on days one after the other, then as
// few right answers as reach the box: the last two tried in many ways, the
// ones before them easy after a long wait.
std::optional<Plan> searchPlan(int box, int errors)
{
    Plan plan;
    for (int i = 0; i < errors; ++i)
        plan.push_back({i == 0 ? 0 : 1, 1});
    if (Plan direct = plan; finish(direct, box))
        return direct;
    for (int depth = 0; depth < 8; ++depth) {
        for (const int gap : gapsAfter(plan)) {
            for (int grade = 2; grade <= 4; ++grade) {
                Plan tried = plan;
                tried.push_back({gap, grade});
                if (finish(tried, box))
                    return tried;
            }
        }
        const double s = plan.empty() ? 0 : stateAfter(plan).stability;
        plan.push_back({plan.empty() ? 0 : std::max(1, int(3 * s + 0.5)), 4});
        if (stateAfter(plan).stability >= double(boxDays(box)))
            return std::nullopt;
    }
    return std::nullopt;
}

std::optional<Plan> growthPlan(int box, int errors)
{
    static QHash<std::pair<int, int>, std::optional<Plan>> made;
    const auto known = made.constFind({box, errors});
    if (known != made.cend())
        return *known;
    const std::optional<Plan> found = searchPlan(box, errors);
    made.insert({box, errors}, found);
    return found;
}

// The plan of the whole grade: the growth plan and, for the answers it
// leaves, "hard" answers on the last day, which keep a stability of a day
// or more as it is.
Plan planFor(const WordGrade &grade)
{
    const int count = std::clamp(grade.count, 0, maxMadeUpAnswers);
    const int errors = std::clamp(grade.errors, 0, count);
    std::optional<Plan> plan = growthPlan(grade.box, errors);
    if (!plan)
        plan = growthPlan(grade.box, 0);
    if (!plan)
        return Plan{{0, 3}};
    Plan whole = *plan;
    while (int(whole.size()) < count)
        whole.push_back({0, 2});
    if (!fits(stateAfter(whole).stability, grade.box))
        whole = *plan;
    return whole;
}

} // namespace

QList<MadeUpReview> historyFor(const WordGrade &grade, training::DayClock &clock)
{
    const Plan plan = planFor(grade);
    // The days of the reviews, counted back from the last.
    std::vector<int> days(plan.size());
    int day = clock.dayOf(grade.lastMs);
    for (size_t i = plan.size(); i-- > 0;) {
        days[i] = day;
        day -= plan[i].gap;
    }
    const int lastDay = days.back();
    const qint64 intoDay = grade.lastMs - clock.startOfDay(lastDay);
    QList<MadeUpReview> reviews;
    reviews.reserve(qsizetype(plan.size()));
    for (size_t i = 0; i < plan.size(); ++i) {
        qint64 at = 0;
        if (days[i] == lastDay) {
            // a millisecond apart, the last at the grade's time
            at = std::max(clock.startOfDay(lastDay), grade.lastMs - qint64(plan.size() - 1 - i));
        } else {
            const qint64 start = clock.startOfDay(days[i]);
            at = start + std::min(intoDay, clock.startOfDay(days[i] + 1) - start - 1);
        }
        reviews << MadeUpReview{at, plan[i].grade};
    }
    return reviews;
}

} // namespace words
