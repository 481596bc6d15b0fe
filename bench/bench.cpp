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
#include "bench/benchcommon.h"
#include "bench/historybench.h"
#include "bench/listgen.h"
#include "bench/startbench.h"
#include "bench/tablereporter.h"
#include "bench/wordsbench.h"
#include "bench/xbench.h"
#include "platform/freedmemory.h"
#include "wordlist/encodings.h"
#include "wordlist/wordlistfile.h"

namespace {

using bench::Clock;
using bench::encodingNames;
using bench::foreignListPath;
using bench::listPath;
using bench::seconds;
using bench::TableReporter;
using bench::timed;
using bench::workDir;
using bench::xDisplay;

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

// The list files of each size and encoding, and the foreign form of each size.
void generateLists(const QList<int> &sizes)
{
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
}

// The load, save, search, start-up and X server rows of each size.
void registerListBenchmarks(const QList<int> &sizes)
{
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
        timed(benchmark::RegisterBenchmark(("startup/" + rows).c_str(), bench::startupBench, n),
              n >= 1000000 ? 3 : 5);
        timed(benchmark::RegisterBenchmark(("search-first/" + rows).c_str(), searchFirstBench, n),
              n >= 1000000 ? 3 : 5);
        timed(benchmark::RegisterBenchmark(("x-idle-written/" + rows).c_str(), bench::xStartBench,
                                           n, false),
              n >= 1000000 ? 3 : 5);
        timed(benchmark::RegisterBenchmark(("x-idle-foreign/" + rows).c_str(), bench::xStartBench,
                                           n, true),
              n >= 1000000 ? 3 : 5);
        if (n == 100000)
            timed(benchmark::RegisterBenchmark(("x-idle-history/" + rows).c_str(),
                                               bench::xHistoryBench, n),
                  5);
        if (n >= 10000) {
            const int clicks = n >= 1000000 ? 5 : 9;
            timed(benchmark::RegisterBenchmark(("x-sort-button/" + rows).c_str(), bench::xSortBench,
                                               n, clicks),
                  clicks);
            timed(benchmark::RegisterBenchmark(("x-sequence/" + rows).c_str(),
                                               bench::xSequenceBench, n),
                  n >= 1000000 ? 2 : 3);
        }
    }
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
    // what the windows of this process keep for the user stays here too
    QDir().mkpath(workDir + QStringLiteral("/state"));
    qputenv("XDG_STATE_HOME", QFile::encodeName(workDir + QStringLiteral("/state")));

    generateLists(sizes);
    window();

    // The rows measured on a real X server: the offscreen platform hides
    // costs a user pays (fonts, the X connection, painting).
    QProcess xServer;
    xDisplay = bench::startXServer(xServer);
    if (xDisplay.isEmpty())
        std::fprintf(stderr, "no Xvfb: the rows under the X server are skipped\n");

    registerListBenchmarks(sizes);
    timed(benchmark::RegisterBenchmark("launcher/-", bench::launcherBench), 11);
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
