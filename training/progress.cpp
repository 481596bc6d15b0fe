// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "training/progress.h"

namespace training {

// Turns a word list and its review history into the counts of a Progress. progressOf looks up both
// directions of each row and passes what it finds to countWord, which adds to a stage, chosen by
// stageOf, and to the forecast. Answers and retention come from the history's days, not from the
// rows.
Stage stageOf(const WordMemory *memory)
{
    if (!memory)
        return Stage::New;
    if (memory->lastGrade == Again || memory->state.stability < 1)
        return Stage::Learning;
    return memory->state.stability < 21 ? Stage::Young : Stage::Mature;
}

namespace {

void countWord(Progress &p, const WordMemory *m, int today)
{
    ++p.stages[size_t(stageOf(m))];
    if (!m)
        return;
    // An overdue word counts for today: dueDay 95 on day 100 gives 0, not -5. One due in 30 days
    // or more shows only in its stage.
    const int ahead = std::max(0, m->dueDay - today);
    if (ahead < Progress::forecastDays)
        ++p.forecast[size_t(ahead)];
}

} // namespace

Progress progressOf(const std::vector<DueOrder::Row> &rows, const ReviewHistory &history,
                    qint64 nowMs)
{
    Progress p;
    DayClock &clock = history.clock();
    const int today = clock.dayOf(nowMs);
    QByteArray texts;
    for (const DueOrder::Row &row : rows) {
        texts.clear();
        appendEscaped(texts, row.sk);
        // Only the length is kept here, since the second append may move the buffer.
        const qsizetype skLength = texts.size();
        appendEscaped(texts, row.en);
        const QByteArrayView sk = QByteArrayView(texts).first(skLength);
        const QByteArrayView en = QByteArrayView(texts).sliced(skLength);
        countWord(p, history.findEscaped(Direction::SkToEn, sk, en), today);
        countWord(p, history.findEscaped(Direction::EnToSk, sk, en), today);
    }
    const auto &days = history.answersByDay();
    for (int i = 0; i < Progress::answerDays; ++i) {
        // Slot 0 is today - 89, slot 89 is today.
        const int day = today - (Progress::answerDays - 1 - i);
        const auto found = days.find(day);
        if (found == days.end())
            continue;
        p.answers[size_t(i)] = found->second;
        if (today - day < Progress::retentionDays) {
            p.recalls += found->second.recalls;
            p.recalled += found->second.recalled;
        }
    }
    return p;
}

} // namespace training
