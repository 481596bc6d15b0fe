// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Measures, in one run and for each list size, what a large word list costs:
// the floor (reading the file and decoding it), loading it into the real
// table with and without a sort indicator, saving it, search keystrokes
// through the real slot, and the start-up of the program as a process.
// Prints Google Benchmark's lines and then one table of medians with each
// figure's ratio to the floor of the same size and encoding.

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHeaderView>
#include <QProcess>
#include <QRandomGenerator>
#include <QTableWidget>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include <signal.h>
#include <time.h>

#include "app/dictionary.h"
#include "bench/historybench.h"
#include "bench/listgen.h"
#include "bench/wordsbench.h"
#include "platform/freedmemory.h"
#include "wordlist/encodings.h"
#include "wordlist/wordlistfile.h"

namespace {

using Clock = std::chrono::steady_clock;

const QStringList encodingNames = {QStringLiteral("windows-1250"), QStringLiteral("iso8859-2"),
                                   QStringLiteral("utf8")};

QString workDir;

QString listPath(int rows, const QString &encoding)
{
    return workDir + QStringLiteral("/lists/%1-%2.xml").arg(rows).arg(encoding);
}

// The same rows as another program writes them (see writeForeignList).
QString foreignListPath(int rows)
{
    return workDir + QStringLiteral("/lists/%1-foreign.xml").arg(rows);
}

// The display of the X server the window-system rows run on; empty without one.
QString xDisplay;

double seconds(Clock::time_point a, Clock::time_point b)
{
    return std::chrono::duration<double>(b - a).count();
}

dictionary *window()
{
    return dictionary::instance();
}

QTableWidget *table()
{
    return window()->ui.tableWords;
}

// Puts the list in place as the window's words list and makes the window
// show it, with the sort indicator given (-1: none).
void loadList(int rows, const QString &encoding, int sortColumn)
{
    window()->ui.radioSlovicka->setChecked(true);
    QFile::remove(window()->fileNameSlovicka);
    QFile::copy(listPath(rows, encoding), window()->fileNameSlovicka);
    table()->setRowCount(0);
    table()->horizontalHeader()->setSortIndicator(sortColumn, Qt::AscendingOrder);
    window()->loadWords();
}

void floorBench(benchmark::State &state, int rows, QString encoding)
{
    const wordlist::Encoding e = *wordlist::encodingForName(encoding);
    for (auto _ : state) {
        const auto t0 = Clock::now();
        QFile file(listPath(rows, encoding));
        file.open(QIODevice::ReadOnly);
        const QByteArray bytes = file.readAll();
        const QString text = wordlist::decode(bytes, e);
        benchmark::DoNotOptimize(text.constData());
        state.SetIterationTime(seconds(t0, Clock::now()));
    }
}

void loadBench(benchmark::State &state, int rows, QString encoding, int sortColumn)
{
    for (auto _ : state) {
        state.PauseTiming();
        window()->ui.radioSlovicka->setChecked(true);
        QFile::remove(window()->fileNameSlovicka);
        QFile::copy(listPath(rows, encoding), window()->fileNameSlovicka);
        table()->setRowCount(0);
        table()->horizontalHeader()->setSortIndicator(sortColumn, Qt::AscendingOrder);
        state.ResumeTiming();
        const auto t0 = Clock::now();
        window()->loadWords();
        state.SetIterationTime(seconds(t0, Clock::now()));
        if (table()->rowCount() != rows)
            state.SkipWithError("the list did not load");
    }
}

void saveBench(benchmark::State &state, int rows)
{
    loadList(rows, encodingNames[0], -1);
    window()->ui.coding->setCurrentIndex(0);
    for (auto _ : state) {
        const auto t0 = Clock::now();
        window()->saveWords();
        state.SetIterationTime(seconds(t0, Clock::now()));
    }
    if (QFileInfo(window()->fileNameSlovicka).size()
        != QFileInfo(listPath(rows, encodingNames[0])).size())
        state.SkipWithError("the saved list differs in size from the loaded one");
}

// The first cell in column order whose text starts with `text`.
QPoint firstHit(const QString &text)
{
    for (int c = 0; c < table()->columnCount(); ++c)
        for (int r = 0; r < table()->rowCount(); ++r)
            if (const QTableWidgetItem *item = table()->item(r, c))
                if (item->text().startsWith(text, Qt::CaseInsensitive))
                    return {c, r};
    return {-1, -1};
}

// A text whose first hit lies in the English column near its end.
QString nearEndText()
{
    const int rows = table()->rowCount();
    int tries = 0;
    // Long texts (phrases) are the likely unique ones.
    for (int r = rows - 1 - rows / 100; r >= 0 && tries < 50; --r) {
        const QTableWidgetItem *item = table()->item(r, 1);
        if (!item || item->text().size() < 14)
            continue;
        ++tries;
        const QPoint hit = firstHit(item->text());
        if (hit.x() == 1 && hit.y() >= rows * 9 / 10)
            return item->text();
    }
    return table()->item(rows - 1, 1)->text();
}

QString longWordLetter()
{
    QString longest;
    for (int r = 0; r < table()->rowCount(); ++r)
        if (const QTableWidgetItem *item = table()->item(r, 0))
            if (item->text().size() > longest.size())
                longest = item->text();
    return longest.left(1);
}

enum class Before { Nothing, Edit, Sort };

void searchBench(benchmark::State &state, int rows, QString kind, Before before)
{
    // Each repetition is one keystroke; the list is loaded once for all.
    static int loadedRows = -1;
    if (loadedRows != rows || table()->rowCount() != rows) {
        loadList(rows, encodingNames[0], 0);
        loadedRows = rows;
        // The first keystroke after the load is measured below, with those
        // after an edit.
        window()->on_searchLine_textChanged(QStringLiteral("a"));
    }
    QString text;
    if (kind == u"near-end")
        text = nearEndText();
    else if (kind == u"no-hit")
        text = QStringLiteral("qxq");
    else
        text = longWordLetter();
    QRandomGenerator rng(7);
    int sorts = 0;
    for (auto _ : state) {
        if (before == Before::Edit) {
            const int r = rng.bounded(table()->rowCount());
            const int c = rng.bounded(2);
            if (QTableWidgetItem *item = table()->item(r, c))
                item->setText(item->text() + QLatin1Char('e'));
        } else if (before == Before::Sort) {
            ++sorts;
            table()->sortItems(sorts % 2, sorts % 4 < 2 ? Qt::AscendingOrder : Qt::DescendingOrder);
        }
        // A different cell is current before each keystroke, so that each one
        // really moves it.
        table()->setCurrentCell(0, 0);
        const auto t0 = Clock::now();
        window()->on_searchLine_textChanged(text);
        state.SetIterationTime(seconds(t0, Clock::now()));
    }
    if (kind != u"no-hit" && table()->currentItem()
        && !table()->currentItem()->text().startsWith(text, Qt::CaseInsensitive))
        state.SkipWithError("the search made a wrong cell current");
}

void startupBench(benchmark::State &state, int rows)
{
    const QString home = workDir + QStringLiteral("/home-%1").arg(rows);
    QDir().mkpath(home + QStringLiteral("/dictionary/sound"));
    QDir().mkpath(home + QStringLiteral("/work"));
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
        while (!line.contains('\n') && process.waitForReadyRead(60000))
            line += process.readAllStandardOutput();
        const auto t1 = Clock::now();
        process.waitForFinished(10000);
        if (!line.startsWith("idle rows=" + QByteArray::number(rows) + ' ')) {
            state.SkipWithError("the program did not come up with the list");
            break;
        }
        state.SetIterationTime(seconds(t0, t1));
        peakMiB = line.mid(line.indexOf("peak_kib=") + 9).trimmed().toDouble() / 1024.0;
    }
    state.counters[std::string("peak_MiB")] = peakMiB;
}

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
// beside it, which the program reads on its thread pool.
void xHistoryBench(benchmark::State &state, int rows)
{
    if (xDisplay.isEmpty()) {
        state.SkipWithError("no X server (Xvfb)");
        return;
    }
    const QString home =
            homeWith(QStringLiteral("x%1-history").arg(rows), listPath(rows, encodingNames[0]));
    bench::writeHistory(home + QStringLiteral("/dictionary/words.reviews"),
                        bench::generateRows(rows, quint32(rows)), 10,
                        QDateTime::currentMSecsSinceEpoch());
    measureQuiet(state, home);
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

// The first search keystroke after a load, in a shown window once the
// events the load left are handled (as when the user starts typing).
void searchFirstBench(benchmark::State &state, int rows)
{
    window()->show();
    for (auto _ : state) {
        state.PauseTiming();
        loadList(rows, encodingNames[0], -1);
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        table()->setCurrentCell(0, 0);
        state.ResumeTiming();
        const auto t0 = Clock::now();
        window()->on_searchLine_textChanged(QStringLiteral("k"));
        state.SetIterationTime(seconds(t0, Clock::now()));
    }
    window()->hide();
}

// The installed launcher's own cost when nothing needs copying: the launcher
// of the build tree with a program that does nothing.
// A list built to hurt, read by the readers the window and trenivo-words
// load with, which must refuse it: the time until they say so.
void refuseBench(benchmark::State &state, QString kind, int count)
{
    const QByteArray file = bench::hostileList(kind, count);
    for (auto _ : state) {
        const auto t0 = Clock::now();
        const wordlist::ReadResult result = wordlist::readWordList(file);
        state.SetIterationTime(seconds(t0, Clock::now()));
        if (result.ok)
            state.SkipWithError("the list was not refused");
    }
}

void launcherBench(benchmark::State &state)
{
    QFile launcher(QStringLiteral(TRENIVO_BUILD_LAUNCHER));
    if (!launcher.open(QIODevice::ReadOnly)) {
        state.SkipWithError("no launcher in the build tree");
        return;
    }
    QByteArray script = launcher.readAll();
    const qsizetype at = script.indexOf("\nexe='");
    script.replace(at, script.indexOf('\n', at + 1) - at, "\nexe='/bin/true'");
    const QString path = workDir + QStringLiteral("/launcher");
    QFile out(path);
    out.open(QIODevice::WriteOnly);
    out.write(script);
    out.close();
    out.setPermissions(out.permissions() | QFileDevice::ExeOwner);
    const QString home = workDir + QStringLiteral("/home-launcher");
    QDir().mkpath(home);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), home);
    env.remove(QStringLiteral("XDG_DATA_HOME"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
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

// Collects the medians and worst cases and prints them as one table at the end.
class TableReporter : public benchmark::ConsoleReporter
{
public:
    struct Figures
    {
        double median = -1;
        double max = -1;
        double peakMiB = -1;
    };

    TableReporter()
        : ConsoleReporter(OO_None)
    { }

    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &run : runs) {
            if (run.run_type != Run::RT_Aggregate)
                continue;
            const std::string name = run.run_name.function_name;
            if (std::find(order.begin(), order.end(), name) == order.end())
                order.push_back(name);
            Figures &f = figures[name];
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

    void Finalize() override
    {
        ConsoleReporter::Finalize();
        std::printf("\n| step | rows | encoding | median ms | worst ms | x floor | peak MiB |\n");
        std::printf("|---|---:|---|---:|---:|---:|---:|\n");
        for (const std::string &name : order) {
            // name: step/rows/encoding
            const QStringList parts = QString::fromStdString(name).split(QLatin1Char('/'));
            const QString step = parts.value(0);
            const QString rows = parts.value(1);
            const QString encoding = parts.value(2, encodingNames[0]);
            const Figures &f = figures[name];
            const auto floorIt =
                    figures.find(QStringLiteral("floor/%1/%2").arg(rows, encoding).toStdString());
            QString ratio = QStringLiteral("-");
            if (floorIt != figures.end() && floorIt->second.median > 0 && step != u"floor")
                ratio = QString::number(f.median / floorIt->second.median, 'f', 1);
            std::printf("| %s | %s | %s | %.3f | %.3f | %s | %s |\n", qPrintable(step),
                        qPrintable(rows), qPrintable(encoding), f.median, f.max, qPrintable(ratio),
                        f.peakMiB >= 0 ? qPrintable(QString::number(f.peakMiB, 'f', 0)) : "-");
        }
        std::fflush(stdout);
    }

private:
    static double msPerUnit(benchmark::TimeUnit unit)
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

    std::vector<std::string> order;
    std::map<std::string, Figures> figures;
};

double maxOf(const std::vector<double> &v)
{
    return v.empty() ? 0 : *std::max_element(v.begin(), v.end());
}

benchmark::internal::Benchmark *timed(benchmark::internal::Benchmark *b, int repetitions)
{
    return b->UseManualTime()
            ->Unit(benchmark::kMillisecond)
            ->Iterations(1)
            ->Repetitions(repetitions)
            ->ComputeStatistics("max", maxOf)
            ->ReportAggregatesOnly(true);
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // As the program does, so that the rows measured in this process pay
    // what the program pays.
    prepareAllocator();
    QApplication app(argc, argv);

    // --sizes=1000,10000 limits the run to those sizes.
    QList<int> sizes = {1000, 10000, 100000, 1000000};
    std::vector<char *> args;
    for (int i = 0; i < argc; ++i) {
        const QByteArray a(argv[i]);
        if (a.startsWith("--sizes=")) {
            sizes.clear();
            for (const QByteArray &s : a.mid(8).split(','))
                sizes.append(s.toInt());
        } else {
            args.push_back(argv[i]);
        }
    }
    int benchArgc = int(args.size());
    benchmark::Initialize(&benchArgc, args.data());

    QTemporaryDir tmp;
    workDir = tmp.path();
    configDir = workDir + QStringLiteral("/dictionary/");
    configFile = configDir + QStringLiteral("config.ini");
    QDir().mkpath(configDir);
    QDir().mkpath(workDir + QStringLiteral("/lists"));

    std::fprintf(stderr, "generating lists ...\n");
    for (const int n : sizes) {
        const QList<wordlist::WordRow> rows = bench::generateRows(n, quint32(n));
        for (const QString &e : encodingNames) {
            QFile f(listPath(n, e));
            f.open(QIODevice::WriteOnly);
            f.write(wordlist::writeWordList(rows, e, QStringLiteral("words")));
        }
        QFile f(foreignListPath(n));
        f.open(QIODevice::WriteOnly);
        f.write(bench::writeForeignList(rows));
    }
    window();

    // The rows measured on a real X server: the offscreen platform hides
    // costs a user pays (fonts, the X connection, painting).
    QProcess xServer;
    xDisplay = startXServer(xServer);
    if (xDisplay.isEmpty())
        std::fprintf(stderr, "no Xvfb: the rows under the X server are skipped\n");

    for (const int n : sizes) {
        const int reps = n >= 1000000 ? 3 : n >= 100000 ? 5 : 9;
        const std::string rows = std::to_string(n);
        for (const QString &e : encodingNames) {
            const std::string enc = e.toStdString();
            timed(benchmark::RegisterBenchmark(("floor/" + rows + "/" + enc).c_str(), floorBench, n,
                                               e),
                  reps);
            timed(benchmark::RegisterBenchmark(("load/" + rows + "/" + enc).c_str(), loadBench, n,
                                               e, -1),
                  reps);
        }
        timed(benchmark::RegisterBenchmark(("load-sorted/" + rows).c_str(), loadBench, n,
                                           encodingNames[0], 0),
              reps);
        timed(benchmark::RegisterBenchmark(("save/" + rows).c_str(), saveBench, n), reps);
        const int keys = n >= 1000000 ? 9 : 31;
        timed(benchmark::RegisterBenchmark(("search-near-end/" + rows).c_str(), searchBench, n,
                                           QStringLiteral("near-end"), Before::Nothing),
              keys);
        timed(benchmark::RegisterBenchmark(("search-no-hit/" + rows).c_str(), searchBench, n,
                                           QStringLiteral("no-hit"), Before::Nothing),
              keys);
        timed(benchmark::RegisterBenchmark(("search-first-letter/" + rows).c_str(), searchBench, n,
                                           QStringLiteral("first-letter"), Before::Nothing),
              keys);
        timed(benchmark::RegisterBenchmark(("search-after-edit/" + rows).c_str(), searchBench, n,
                                           QStringLiteral("near-end"), Before::Edit),
              keys);
        timed(benchmark::RegisterBenchmark(("search-after-sort/" + rows).c_str(), searchBench, n,
                                           QStringLiteral("near-end"), Before::Sort),
              n >= 1000000 ? 5 : 11);
        timed(benchmark::RegisterBenchmark(("startup/" + rows).c_str(), startupBench, n),
              n >= 1000000 ? 3 : 5);
        timed(benchmark::RegisterBenchmark(("search-first/" + rows).c_str(), searchFirstBench, n),
              n >= 1000000 ? 3 : 5);
        timed(benchmark::RegisterBenchmark(("x-idle-written/" + rows).c_str(), xStartBench, n,
                                           false),
              n >= 1000000 ? 3 : 5);
        timed(benchmark::RegisterBenchmark(("x-idle-foreign/" + rows).c_str(), xStartBench, n,
                                           true),
              n >= 1000000 ? 3 : 5);
        if (n == 100000)
            timed(benchmark::RegisterBenchmark(("x-idle-history/" + rows).c_str(), xHistoryBench,
                                               n),
                  5);
        if (n >= 10000) {
            const int clicks = n >= 1000000 ? 5 : 9;
            timed(benchmark::RegisterBenchmark(("x-sort-button/" + rows).c_str(), xSortBench, n,
                                               clicks),
                  clicks);
            timed(benchmark::RegisterBenchmark(("x-sequence/" + rows).c_str(), xSequenceBench, n),
                  n >= 1000000 ? 2 : 3);
        }
    }
    timed(benchmark::RegisterBenchmark("launcher/-", launcherBench), 11);
    timed(benchmark::RegisterBenchmark("refuse-attributes/100000/utf8", refuseBench,
                                       QStringLiteral("attributes"), 100000),
          5);
    timed(benchmark::RegisterBenchmark("refuse-namespaces/64000/utf8", refuseBench,
                                       QStringLiteral("namespaces"), 64000),
          5);
    timed(benchmark::RegisterBenchmark("refuse-nesting/16000/utf8", refuseBench,
                                       QStringLiteral("nesting"), 16000),
          5);
    bench::registerHistoryBenchmarks(workDir, sizes, timed);
    bench::registerImportBenchmarks(sizes, workDir);

    TableReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    if (xServer.state() != QProcess::NotRunning) {
        xServer.terminate();
        xServer.waitForFinished(5000);
    }
    // The window is left alone: closing it would save the last list.
    return 0;
}
