// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "training/drill.h"

#include <QStringList>

// Judges answers, turns counts into percentages and chooses rows with functions that keep no
// state: the caller passes in the counts, the random value and the last row.
bool isAnswerCorrect(const QString &typed, const QString &expected)
{
    const QString answer = typed.trimmed();
    if (answer.isEmpty())
        return false;
    const QStringList accepted = expected.split(QLatin1Char(','));
    for (const QString &part : accepted) {
        if (answer.compare(part, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

namespace {

int roundHalfUp(double value)
{
    return static_cast<int>(value + 0.5);
}

} // namespace

Score scoreFor(int correctCount, int wrongCount)
{
    Score score;
    score.total = correctCount + wrongCount;
    // With no answers the zeros stay and nothing is divided by zero.
    if (score.total < 1)
        return score;
    const double unit = 100.0 / score.total;
    score.correctPercent = roundHalfUp(unit * correctCount);
    score.wrongPercent = roundHalfUp(unit * wrongCount);
    return score;
}

int randomRow(int r, int rowCount)
{
    // The factor is 1/32768, so 32767 among 10 rows gives 9.9997, cut to 9.
    return static_cast<int>(r * 0.000030517578125 * rowCount);
}

int sequentialRow(int last, int rowCount)
{
    return last < rowCount - 1 ? last + 1 : 0;
}
