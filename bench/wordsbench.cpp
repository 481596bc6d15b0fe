// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "bench/wordsbench.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

#include "bench/listgen.h"
#include "words/delimited.h"
#include "words/kvtml.h"

namespace bench {

namespace {

// Runs trenivo-words with HOME set to `home` through the peak probe; false
// when it fails. `seconds` is how long it ran, `peakKiB` its peak resident
// memory.
bool runWords(const QStringList &arguments, const QString &home, double &seconds, long &peakKiB)
{
    QProcess process;
    // The environment starts empty instead of as a copy of the system's, so the command gets just
    // the two values set here.
    QProcessEnvironment env;
    env.insert(QStringLiteral("HOME"), home);
    env.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
    process.setProcessEnvironment(env);
    process.start(QCoreApplication::applicationDirPath() + QStringLiteral("/trenivo_peakrun"),
                  QStringList{QStringLiteral(TRENIVO_WORDS)} + arguments);
    // A program that cannot be started fails here too, as waitForFinished() then returns false.
    if (!process.waitForFinished(120000) || process.exitCode() != 0)
        return false;
    const QByteArray out = process.readAllStandardOutput();
    // The added 8 is the length of the label: "seconds=0.25 peak_kib=2048" gives 0.25. Text that
    // is not a number reads as 0, which the return reports as a failure.
    seconds = out.mid(out.indexOf("seconds=") + 8).split(' ').value(0).toDouble();
    // Everything behind the label is converted, so the peak has to be the last thing in the
    // output.
    peakKiB = out.mid(out.indexOf("peak_kib=") + 9).trimmed().toLong();
    return seconds > 0;
}

void importBench(benchmark::State &state, QString file, QString home)
{
    long peakKiB = 0;
    for (auto _ : state) {
        // an empty list each time
        QDir(home).removeRecursively();
        // removeRecursively() takes the directory itself away as well, so it is made again before
        // it serves as HOME.
        QDir().mkpath(home);
        double seconds = 0;
        if (!runWords({QStringLiteral("import"), file}, home, seconds, peakKiB)) {
            // SkipWithError() does not leave the loop by itself.
            state.SkipWithError("the import failed");
            break;
        }
        // The time is the one the probe reports, so clearing the home is not counted.
        state.SetIterationTime(seconds);
    }
    state.counters[std::string("peak_MiB")] = double(peakKiB) / 1024.0;
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

} // namespace

void registerImportBenchmarks(const QList<int> &sizes, const QString &workDir)
{
    for (const int n : sizes) {
        if (n > 100000)
            continue; // the goals are at 100,000 rows
        // A cell without a value becomes an empty text; the other fields stay empty in both files.
        QList<words::ExportRow> rows;
        for (const wordlist::WordRow &r : generateRows(n, quint32(n) + 7))
            rows << words::ExportRow{r.cells[0].value_or(QString()),
                                     r.cells[1].value_or(QString()),
                                     QString(),
                                     QString(),
                                     {}};
        // The files are read when the benchmarks run, after this function has returned. The row
        // count in the name keeps one size from overwriting another's.
        const QString kvtml = workDir + QStringLiteral("/import-%1.kvtml").arg(n);
        const QString csv = workDir + QStringLiteral("/import-%1.csv").arg(n);
        // A size whose files cannot both be written gets no benchmark at all.
        if (!writeFile(kvtml, words::writeKvtml(rows, QStringLiteral("bench")))
            || !writeFile(csv, words::writeCsv(rows, u',')))
            continue;
        const std::string size = std::to_string(n);
        const int reps = n >= 100000 ? 7 : 11;
        for (const auto &[name, file] : {std::pair{std::string("import-kvtml/"), kvtml},
                                         std::pair{std::string("import-csv/"), csv}}) {
            // Both formats share one home, which importBench empties before each import. It takes
            // its paths by value, since the strings here are gone by then.
            benchmark::RegisterBenchmark((name + size).c_str(), importBench, file,
                                         workDir + QStringLiteral("/home-import"))
                    ->UseManualTime()
                    ->Unit(benchmark::kMillisecond)
                    ->Iterations(1)
                    ->Repetitions(reps)
                    ->ComputeStatistics("max",
                                        [](const std::vector<double> &v) {
                                            return *std::max_element(v.begin(), v.end());
                                        })
                    ->ReportAggregatesOnly(true);
        }
    }
}

} // namespace bench
