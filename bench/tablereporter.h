// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

namespace bench {

// Collects the medians and worst cases and prints them as one table at the
// end, each figure with its ratio to the floor of the same size and encoding.
class TableReporter : public benchmark::ConsoleReporter
{
public:
    struct Figures
    {
        double median = -1;
        double max = -1;
        double peakMiB = -1;
    };

    TableReporter();
    void ReportRuns(const std::vector<Run> &runs) override;
    void Finalize() override;

private:
    std::vector<std::string> order;
    std::map<std::string, Figures> figures;
};

// Sets a row up as one measured by hand, in milliseconds, one iteration per
// repetition, reported by its median and its worst case.
benchmark::internal::Benchmark *timed(benchmark::internal::Benchmark *b, int repetitions);

} // namespace bench
