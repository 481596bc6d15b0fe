// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <benchmark/benchmark.h>

namespace bench {

// The program started as a process on a list of `rows` rows, in its own home,
// until it says it is idle with the list shown; also its peak memory.
void startupBench(benchmark::State &state, int rows);

// The installed launcher's own cost when nothing needs copying: the launcher
// of the build tree with a program that does nothing.
void launcherBench(benchmark::State &state);

} // namespace bench
