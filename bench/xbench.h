// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QProcess>
#include <QString>

#include <benchmark/benchmark.h>

// The rows that run the program itself under an X server (`xDisplay`,
// benchcommon.h), each in a home of its own with the list in place.
namespace bench {

// The program with a list in the written form or in a foreign form, until
// its processor is quiet.
void xStartBench(benchmark::State &state, int rows, bool foreign);

// The same with a review history of ten reviews a word beside the list.
void xHistoryBench(benchmark::State &state, int rows);

// Clicks of the sort buttons, each from the click until the window has been
// painted and the program is idle.
void xSortBench(benchmark::State &state, int rows, int clicks);

// Load, searches, a save, a sort and a reload; the peak memory is the figure.
void xSequenceBench(benchmark::State &state, int rows);

// Starts Xvfb; the display number it prints once it is ready, or empty.
QString startXServer(QProcess &server);

} // namespace bench
