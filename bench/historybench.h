// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <benchmark/benchmark.h>

#include <QList>
#include <QString>

#include <functional>

#include "wordlist/wordrow.h"

namespace bench {

// Writes a review history of `reviewsPerWord` reviews of each row's Slovak
// to English word, in time order, mostly right, the last ones in the days
// before `nowMs`.
void writeHistory(const QString &path, const QList<wordlist::WordRow> &rows, int reviewsPerWord,
                  qint64 nowMs);

// The rows of the drill's memory at `words` words of ten reviews each: the
// history read and ready, its memory, picking the next due word, recording
// an answer, opening the Progress window. `timed` sets a row up as the
// other rows are.
void registerHistoryBenchmarks(
        const QString &workDir, const QList<int> &sizes,
        const std::function<void(benchmark::internal::Benchmark *, int)> &timed);

} // namespace bench
