// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "bench/historybench.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QTableWidget>

#include <chrono>
#include <map>
#include <memory>

#include <malloc.h>
#include <unistd.h>

#include "bench/listgen.h"
#include "training/drillmemory.h"
#include "training/keptfold.h"
#include "training/progresswindow.h"
#include "training/reviewlog.h"
#include "table/worditem.h"
#include "wordlist/userdir.h"

using namespace training;
using wordlist::WordRow;

namespace bench {

namespace {

using Clock = std::chrono::steady_clock;
constexpr int reviewsPerWord = 10;
constexpr qint64 dayMs = 86400000;

double seconds(Clock::time_point a, Clock::time_point b)
{
    return std::chrono::duration<double>(b - a).count();
}

double residentMiB()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> f = statm.readAll().split(' ');
    return f.value(1).toDouble() * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

QString text(const WordRow &row, int column)
{
    return row.cells[column].value_or(QString());
}

// A list of `words` rows in a table of its own, its history on disk, and the
// window's memory of it, ready.
struct Drill
{
    std::unique_ptr<QTableWidget> table;
    std::unique_ptr<DrillMemory> memory;
    QString listFile;
};

QString historyDir(const QString &workDir, int words, const char *use)
{
    return workDir + QStringLiteral("/history-%1-%2/").arg(words).arg(QLatin1String(use));
}

void waitUntilReady(DrillMemory &memory)
{
    QEventLoop loop;
    QObject::connect(&memory, &DrillMemory::historyReady, &loop, &QEventLoop::quit);
    if (!memory.isReady())
        loop.exec();
}

Drill &drillOf(const QString &workDir, int words, const char *use)
{
    static std::map<std::pair<int, std::string>, Drill> drills;
    Drill &d = drills[{words, use}];
    if (d.memory)
        return d;
    const QList<WordRow> rows = generateRows(words, quint32(words));
    const QString dir = historyDir(workDir, words, use);
    QDir().mkpath(dir);
    d.listFile = dir + QStringLiteral("words.xml");
    writeHistory(reviewFileFor(d.listFile), rows, reviewsPerWord,
                 QDateTime::currentMSecsSinceEpoch());
    d.table = std::make_unique<QTableWidget>(int(rows.size()), 4);
    for (int r = 0; r < rows.size(); ++r) {
        d.table->setItem(r, WordRow::Slovak, wordlist::newCell(text(rows[r], WordRow::Slovak)));
        d.table->setItem(r, WordRow::English, wordlist::newCell(text(rows[r], WordRow::English)));
    }
    d.memory = std::make_unique<DrillMemory>(d.table.get());
    d.memory->listShown(d.listFile);
    waitUntilReady(*d.memory);
    d.memory->pickDue(Direction::SkToEn, -1); // the due order built once
    return d;
}

// From the list shown until its history is ready, read on the thread pool;
// the memory the ready history holds. With `kept`, the read begins with the
// fold the one before kept, as every start but the first after a large
// change does; without, the fold is removed first and the whole file read.
void readyBench(benchmark::State &state, QString workDir, int words, bool kept)
{
    const QString dir = historyDir(workDir, words, kept ? "ready" : "ready-whole");
    QDir().mkpath(dir);
    const QString listFile = dir + QStringLiteral("words.xml");
    writeHistory(reviewFileFor(listFile), generateRows(words, quint32(words)), reviewsPerWord,
                 QDateTime::currentMSecsSinceEpoch());
    QTableWidget table;
    double held = 0;
    const QString fold = wordlist::stateDirectory() + keptFoldName(reviewFileFor(listFile));
    if (kept)
        readHistoryKeepingFold(reviewFileFor(listFile));
    for (auto _ : state) {
        if (!kept)
            QFile::remove(fold);
        malloc_trim(0);
        const double before = residentMiB();
        const auto t0 = Clock::now();
        DrillMemory memory(&table);
        memory.listShown(listFile);
        waitUntilReady(memory);
        state.SetIterationTime(seconds(t0, Clock::now()));
        memory.history();
        held = std::max(held, residentMiB() - before);
    }
    state.counters[std::string("peak_MiB")] = held;
}

// The → button's pick in the due order, most words due.
void pickBench(benchmark::State &state, QString workDir, int words)
{
    Drill &d = drillOf(workDir, words, "pick");
    int last = -1;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        last = d.memory->pickDue(Direction::SkToEn, last).value_or(-1);
        state.SetIterationTime(seconds(t0, Clock::now()));
    }
}

// A judged answer: its line appended to the file, folded into the history
// and into the due order.
void recordBench(benchmark::State &state, QString workDir, int words)
{
    Drill &d = drillOf(workDir, words, "record");
    int row = 0;
    for (auto _ : state) {
        row = (row + 7919) % words;
        const auto t0 = Clock::now();
        d.memory->wordShown(Direction::SkToEn, row, d.table->item(row, 0)->text(),
                            d.table->item(row, 1)->text());
        d.memory->answerJudged(row % 3 != 0);
        state.SetIterationTime(seconds(t0, Clock::now()));
    }
}

// The Progress window, from the button until it is shown.
void progressBench(benchmark::State &state, QString workDir, int words)
{
    Drill &d = drillOf(workDir, words, "pick");
    QWidget parent;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        ProgressWindow *window = openProgressWindow(&parent, d.table.get(), d.memory.get());
        QApplication::processEvents();
        state.SetIterationTime(seconds(t0, Clock::now()));
        delete window;
    }
}

} // namespace

void writeHistory(const QString &path, const QList<WordRow> &rows, int reviews, qint64 nowMs)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return;
    file.write(QByteArray(reviewFileHeader) + '\n');
    const qint64 first = nowMs - 200 * dayMs;
    QByteArray chunk;
    // review k of every word on day 2^k-ish, the words of a day in list order
    for (int k = 0; k < reviews; ++k) {
        const qint64 day = first + (200 - (200 >> k)) * dayMs;
        for (int r = 0; r < rows.size(); ++r) {
            const int grade = (r + k) % 7 == 0 ? Again : Good;
            chunk += reviewLine(day + r * 10, Direction::SkToEn, grade, 900 + r % 3000,
                                text(rows[r], WordRow::Slovak), text(rows[r], WordRow::English));
            if (chunk.size() > (1 << 20)) {
                file.write(chunk);
                chunk.clear();
            }
        }
    }
    file.write(chunk);
}

void registerHistoryBenchmarks(
        const QString &workDir, const QList<int> &sizes,
        const std::function<void(benchmark::internal::Benchmark *, int)> &timed)
{
    for (const int n : sizes) {
        if (n < 10000 || n > 100000)
            continue;
        const std::string lines = std::to_string(n * reviewsPerWord);
        const std::string words = std::to_string(n);
        timed(benchmark::RegisterBenchmark(("history-ready/" + lines).c_str(), readyBench, workDir,
                                           n, true),
              5);
        timed(benchmark::RegisterBenchmark(("history-ready-whole/" + lines).c_str(), readyBench,
                                           workDir, n, false),
              5);
        timed(benchmark::RegisterBenchmark(("due-pick/" + words).c_str(), pickBench, workDir, n),
              31);
        timed(benchmark::RegisterBenchmark(("record/" + words).c_str(), recordBench, workDir, n),
              31);
        timed(benchmark::RegisterBenchmark(("progress-open/" + words).c_str(), progressBench,
                                           workDir, n),
              5);
    }
}

} // namespace bench
