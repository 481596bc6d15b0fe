// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "bench/xbench.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>

#include <chrono>
#include <cstdio>
#include <thread>

#include <signal.h>
#include <time.h>

#include "bench/benchcommon.h"
#include "bench/historybench.h"
#include "bench/listgen.h"

namespace bench {

namespace {

// A home of its own for each list, with the list in place as the words list.
QString homeWith(const QString &name, const QString &list)
{
    const QString home = workDir + QStringLiteral("/home-") + name;
    QDir().mkpath(home + QStringLiteral("/dictionary/sound"));
    QDir().mkpath(home + QStringLiteral("/work"));
    QFile::remove(home + QStringLiteral("/dictionary/words.xml"));
    QFile::copy(list, home + QStringLiteral("/dictionary/words.xml"));
    return home;
}

QProcessEnvironment xEnvironment(const QString &home)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), home);
    env.insert(QStringLiteral("DISPLAY"), xDisplay);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    return env;
}

// The processor time all threads of a process have used so far, in seconds;
// negative once the process is gone.
double processorSeconds(clockid_t clock)
{
    timespec ts{};
    if (clock_gettime(clock, &ts) != 0)
        return -1;
    return double(ts.tv_sec) + double(ts.tv_nsec) / 1e9;
}

qint64 peakKiBOf(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    return -1;
}

// Starts the program and watches its processor time: it is idle at the start
// of the first 200 ms in which all its threads together used less than 1 ms.
// Returns the seconds from the start until then (negative when it never got
// there within a minute) and the peak resident memory at that moment; the
// process is then killed, so that it does not save.
std::pair<double, double> timeToQuiet(const QString &program, const QString &home)
{
    QProcess process;
    process.setProcessEnvironment(xEnvironment(home));
    process.setWorkingDirectory(home + QStringLiteral("/work"));
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    const auto t0 = Clock::now();
    process.start(program, {});
    if (!process.waitForStarted(10000))
        return {-1, -1};
    const qint64 pid = process.processId();
    clockid_t clock;
    if (clock_getcpuclockid(pid_t(pid), &clock) != 0)
        return {-1, -1};
    struct Sample
    {
        double t;
        double cpu;
    };
    std::vector<Sample> samples;
    size_t windowStart = 0;
    double idle = -1;
    double peakMiB = -1;
    while (seconds(t0, Clock::now()) < 60) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        const double cpu = processorSeconds(clock);
        if (cpu < 0)
            break;
        const double t = seconds(t0, Clock::now());
        samples.push_back({t, cpu});
        while (samples[windowStart].t < t - 0.2)
            ++windowStart;
        if (t >= 0.2 && windowStart > 0 && cpu - samples[windowStart].cpu < 0.001) {
            idle = samples[windowStart].t;
            peakMiB = double(peakKiBOf(pid)) / 1024.0;
            break;
        }
    }
    ::kill(pid_t(pid), SIGKILL);
    process.waitForFinished(10000);
    return {idle, peakMiB};
}

QString programPath()
{
    return QStringLiteral(TRENIVO_PROGRAM);
}

// Each repetition: the program started under the X server in `home` until
// its processor is quiet.
void measureQuiet(benchmark::State &state, const QString &home)
{
    double peakMiB = 0;
    for (auto _ : state) {
        const auto [idle, peak] = timeToQuiet(programPath(), home);
        if (idle < 0) {
            state.SkipWithError("the program did not become idle");
            break;
        }
        state.SetIterationTime(idle);
        peakMiB = std::max(peakMiB, peak);
    }
    state.counters[std::string("peak_MiB")] = peakMiB;
}

// Runs the probe under the X server; its output lines, empty on failure.
QList<QByteArray> runProbe(const QString &home, const QStringList &args)
{
    QProcess process;
    process.setProcessEnvironment(xEnvironment(home));
    process.setWorkingDirectory(home + QStringLiteral("/work"));
    process.setStandardErrorFile(QProcess::nullDevice());
    process.start(QCoreApplication::applicationDirPath() + QStringLiteral("/trenivo_startup_probe"),
                  args);
    if (!process.waitForFinished(300000) || process.exitCode() != 0)
        return {};
    return process.readAllStandardOutput().split('\n');
}

double figureOf(const QByteArray &line, const QByteArray &name)
{
    const qsizetype at = line.indexOf(name + '=');
    return at < 0 ? -1 : line.mid(at + name.size() + 1).split(' ').value(0).toDouble();
}

} // namespace

// The program under the X server with a list in the written form or in a
// foreign form, until its processor is quiet.
void xStartBench(benchmark::State &state, int rows, bool foreign)
{
    if (xDisplay.isEmpty()) {
        state.SkipWithError("no X server (Xvfb)");
        return;
    }
    const QString home =
            homeWith(QStringLiteral("x%1-%2").arg(rows).arg(foreign ? QStringLiteral("foreign")
                                                                    : QStringLiteral("written")),
                     foreign ? foreignListPath(rows) : listPath(rows, encodingNames[0]));
    measureQuiet(state, home);
}

// The same with the written list and a review history of ten reviews a word
// beside it, which the program reads on its thread pool. The history is
// written once, so that the first start reads it whole and keeps its fold
// (the worst time), and the later ones begin with that fold, as every start
// but the first after a large change does.
void xHistoryBench(benchmark::State &state, int rows)
{
    if (xDisplay.isEmpty()) {
        state.SkipWithError("no X server (Xvfb)");
        return;
    }
    const QString home =
            homeWith(QStringLiteral("x%1-history").arg(rows), listPath(rows, encodingNames[0]));
    const QString history = home + QStringLiteral("/dictionary/words.reviews");
    if (!QFileInfo::exists(history))
        bench::writeHistory(history, bench::generateRows(rows, quint32(rows)), 10,
                            QDateTime::currentMSecsSinceEpoch());
    measureQuiet(state, home);
}

// Each repetition is one click of the alphabetical-order button (the first) or
// of a direction button while it is checked (the others), in one run of the
// program under the X server: from the click until the window has been
// painted and the program is idle.
void xSortBench(benchmark::State &state, int rows, int clicks)
{
    static std::map<int, std::vector<double>> times;
    static std::map<int, double> peaks;
    if (xDisplay.isEmpty()) {
        state.SkipWithError("no X server (Xvfb)");
        return;
    }
    if (!times.count(rows)) {
        const QString home =
                homeWith(QStringLiteral("xsort%1").arg(rows), listPath(rows, encodingNames[0]));
        std::vector<double> &t = times[rows];
        for (const QByteArray &line :
             runProbe(home, {QStringLiteral("--sort-button=%1").arg(clicks)})) {
            if (line.startsWith("step "))
                t.push_back(figureOf(line, "ms") / 1e3);
            else if (line.startsWith("done "))
                peaks[rows] = figureOf(line, "peak_kib") / 1024.0;
        }
    }
    static std::map<int, size_t> next;
    for (auto _ : state) {
        const std::vector<double> &t = times[rows];
        if (next[rows] >= t.size()) {
            state.SkipWithError("the program did not sort");
            break;
        }
        state.SetIterationTime(t[next[rows]++]);
    }
    state.counters[std::string("peak_MiB")] = peaks[rows];
}

// Load, three search keystrokes, a save, the alphabetical-order button and a
// reload with the sort indicator it set, in one run of the program under the
// X server; the peak resident memory is the figure.
void xSequenceBench(benchmark::State &state, int rows)
{
    if (xDisplay.isEmpty()) {
        state.SkipWithError("no X server (Xvfb)");
        return;
    }
    const QString home =
            homeWith(QStringLiteral("xseq%1").arg(rows), listPath(rows, encodingNames[0]));
    double peakMiB = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        const QList<QByteArray> lines = runProbe(home, {QStringLiteral("--sequence")});
        const auto t1 = Clock::now();
        double peak = -1;
        for (const QByteArray &line : lines)
            if (line.startsWith("done rows=" + QByteArray::number(rows) + ' '))
                peak = figureOf(line, "peak_kib") / 1024.0;
        if (peak < 0) {
            state.SkipWithError("the sequence did not end with the list loaded");
            break;
        }
        state.SetIterationTime(seconds(t0, t1));
        peakMiB = std::max(peakMiB, peak);
        // The list was saved; the next run starts from the same file.
        QFile::remove(home + QStringLiteral("/dictionary/words.xml"));
        QFile::copy(listPath(rows, encodingNames[0]),
                    home + QStringLiteral("/dictionary/words.xml"));
    }
    state.counters[std::string("peak_MiB")] = peakMiB;
}

// The display number the X server prints once it is ready, or empty.
QString startXServer(QProcess &server)
{
    server.start(QStringLiteral("Xvfb"),
                 {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                  QStringLiteral("0"), QStringLiteral("1280x1024x24"), QStringLiteral("-nolisten"),
                  QStringLiteral("tcp")});
    QByteArray out;
    while (!out.contains('\n') && server.waitForReadyRead(10000))
        out += server.readAllStandardOutput();
    return out.trimmed().isEmpty() ? QString()
                                   : QStringLiteral(":") + QString::fromLatin1(out.trimmed());
}

} // namespace bench
