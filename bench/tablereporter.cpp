// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "bench/tablereporter.h"

#include <QString>
#include <QStringList>

#include <algorithm>
#include <cstdio>

#include "bench/benchcommon.h"

namespace bench {

namespace {

// Collects benchmark results while they are printed as usual, then prints a Markdown table of them
// at the end. timed() sets a benchmark up so that the library delivers aggregates, among them a
// "max" computed by maxOf(). ReportRuns() picks the median and the maximum out of these and stores
// them by name in `figures`, with `order` keeping the sequence of first appearance. Finalize()
// needs all of them stored, since each row is compared with its floor row.
double msPerUnit(benchmark::TimeUnit unit)
{
    switch (unit) {
    case benchmark::kNanosecond:
        return 1e-6;
    case benchmark::kMicrosecond:
        return 1e-3;
    case benchmark::kMillisecond:
        return 1;
    default:
        return 1e3;
    }
}

// The empty case is handled apart because max_element() would return end(), which must not be
// dereferenced.
double maxOf(const std::vector<double> &v)
{
    return v.empty() ? 0 : *std::max_element(v.begin(), v.end());
}

} // namespace

TableReporter::TableReporter()
    : ConsoleReporter(OO_None)
{ }

void TableReporter::ReportRuns(const std::vector<Run> &runs)
{
    ConsoleReporter::ReportRuns(runs);
    for (const Run &run : runs) {
        if (run.run_type != Run::RT_Aggregate)
            continue;
        // function_name lacks the suffixes the library adds for iterations, repetitions and manual
        // time, so that Finalize() can split it at the slashes.
        const std::string name = run.run_name.function_name;
        if (std::find(order.begin(), order.end(), name) == order.end())
            order.push_back(name);
        Figures &f = figures[name];
        // The adjusted time is in the run's own unit: 2 with kSecond becomes 2000 ms.
        const double ms = run.GetAdjustedRealTime() * msPerUnit(run.time_unit);
        if (run.aggregate_name == "median") {
            f.median = ms;
            const auto it = run.counters.find("peak_MiB");
            if (it != run.counters.end())
                f.peakMiB = it->second;
        } else if (run.aggregate_name == "max") {
            f.max = ms;
        }
    }
}

void TableReporter::Finalize()
{
    ConsoleReporter::Finalize();
    std::printf("\n| step | rows | encoding | median ms | worst ms | x floor | peak MiB |\n");
    std::printf("|---|---:|---|---:|---:|---:|---:|\n");
    for (const std::string &name : order) {
        // name: step/rows/encoding
        const QStringList parts = QString::fromStdString(name).split(QLatin1Char('/'));
        const QString step = parts.value(0);
        const QString rows = parts.value(1);
        // A name without a third part is shown under the first encoding, and its floor is looked
        // up there too.
        const QString encoding = parts.value(2, encodingNames[0]);
        const Figures &f = figures[name];
        const auto floorIt =
                figures.find(QStringLiteral("floor/%1/%2").arg(rows, encoding).toStdString());
        QString ratio = QStringLiteral("-");
        // The floor rows themselves keep "-", as does a row whose floor is absent or zero, which
        // avoids dividing by zero. A median of 5 ms over a floor of 2 ms gives 2.5.
        if (floorIt != figures.end() && floorIt->second.median > 0 && step != u"floor")
            ratio = QString::number(f.median / floorIt->second.median, 'f', 1);
        std::printf("| %s | %s | %s | %.3f | %.3f | %s | %s |\n", qPrintable(step),
                    qPrintable(rows), qPrintable(encoding), f.median, f.max, qPrintable(ratio),
                    f.peakMiB >= 0 ? qPrintable(QString::number(f.peakMiB, 'f', 0)) : "-");
    }
    std::fflush(stdout);
}

// One iteration per repetition makes each repetition a single sample, so median and max are taken
// over real single runs. The name "max" must match the one ReportRuns() compares with. At least
// two repetitions are needed, as the library computes no aggregates from one.
benchmark::internal::Benchmark *timed(benchmark::internal::Benchmark *b, int repetitions)
{
    return b->UseManualTime()
            ->Unit(benchmark::kMillisecond)
            ->Iterations(1)
            ->Repetitions(repetitions)
            ->ComputeStatistics("max", maxOf)
            ->ReportAggregatesOnly(true);
}

} // namespace bench
