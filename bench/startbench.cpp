// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "bench/startbench.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>

#include <string>

#include "bench/benchcommon.h"

namespace bench {

// Measures how long separate processes take, using manual timing: each benchmark prepares a home
// directory under workDir, starts its process inside the loop and passes the measured span to
// SetIterationTime(). That value counts only if the benchmark is registered with UseManualTime().
// startupBench() stops the clock at a line the process prints, launcherBench() at the end of the
// process. A failure ends the loop with an error instead of a time.
void startupBench(benchmark::State &state, int rows)
{
    const QString home = workDir + QStringLiteral("/home-%1").arg(rows);
    QDir().mkpath(home + QStringLiteral("/dictionary/sound"));
    QDir().mkpath(home + QStringLiteral("/work"));
    // QFile::copy() does not overwrite, so a list left from an earlier call has to go first.
    QFile::remove(home + QStringLiteral("/dictionary/words.xml"));
    QFile::copy(listPath(rows, encodingNames[0]), home + QStringLiteral("/dictionary/words.xml"));
    const QString probe =
            QCoreApplication::applicationDirPath() + QStringLiteral("/trenivo_startup_probe");
    double peakMiB = 0;
    for (auto _ : state) {
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), home);
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        process.setProcessEnvironment(env);
        process.setWorkingDirectory(home + QStringLiteral("/work"));
        const auto t0 = Clock::now();
        process.start(probe, {});
        QByteArray line;
        // Output may arrive in pieces, so it is collected up to the first newline. The 60 s limit
        // applies to each wait; the loop also ends when the process exits.
        while (!line.contains('\n') && process.waitForReadyRead(60000))
            line += process.readAllStandardOutput();
        // Taken before waiting for the exit, which keeps the shutdown out of the measurement.
        const auto t1 = Clock::now();
        process.waitForFinished(10000);
        // The space after the number matters: without it, an expected 100 would also accept 1000.
        if (!line.startsWith("idle rows=" + QByteArray::number(rows) + ' ')) {
            state.SkipWithError("the program did not come up with the list");
            break;
        }
        state.SetIterationTime(seconds(t0, t1));
        // Skips the 9 characters of "peak_kib=" and converts KiB to MiB: 204800 gives 200. The
        // last iteration's value is the one reported.
        peakMiB = line.mid(line.indexOf("peak_kib=") + 9).trimmed().toDouble() / 1024.0;
    }
    state.counters[std::string("peak_MiB")] = peakMiB;
}

void launcherBench(benchmark::State &state)
{
    QFile launcher(QStringLiteral(TRENIVO_BUILD_LAUNCHER));
    if (!launcher.open(QIODevice::ReadOnly)) {
        state.SkipWithError("no launcher in the build tree");
        return;
    }
    QByteArray script = launcher.readAll();
    // Expects a line beginning with exe='. The search for its end starts at at + 1, because at is
    // itself a newline; the closing newline stays in place.
    const qsizetype at = script.indexOf("\nexe='");
    script.replace(at, script.indexOf('\n', at + 1) - at, "\nexe='/bin/true'");
    const QString path = workDir + QStringLiteral("/launcher");
    QFile out(path);
    out.open(QIODevice::WriteOnly);
    out.write(script);
    out.close();
    // A newly written file is not executable, and it is started directly by its path.
    out.setPermissions(out.permissions() | QFileDevice::ExeOwner);
    const QString home = workDir + QStringLiteral("/home-launcher");
    QDir().mkpath(home);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), home);
    // Without this variable the XDG default lies under HOME, so an inherited value cannot point
    // outside the benchmark's own home.
    env.remove(QStringLiteral("XDG_DATA_HOME"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // True only if the process ends within 30 s with exit code 0.
    auto run = [&] {
        QProcess process;
        process.setProcessEnvironment(env);
        process.start(path, {});
        return process.waitForFinished(30000) && process.exitCode() == 0;
    };
    run(); // the first start copies
    for (auto _ : state) {
        const auto t0 = Clock::now();
        if (!run()) {
            state.SkipWithError("the launcher failed");
            break;
        }
        state.SetIterationTime(seconds(t0, Clock::now()));
    }
}

} // namespace bench
