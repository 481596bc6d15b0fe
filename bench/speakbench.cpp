// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// trenivo-words speak on a list of English words, with one speaker and with
// one for each core: the wall time of each, best of a few runs, and their
// ratio. Not part of the tests.

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>

#include <unistd.h>

#include "wordlist/wordlistfile.h"

namespace {

// Times an external program on a generated word list and prints a Markdown table with the speedup.
// main() builds the rows once through englishWords() and hands the same rows to speakSeconds() for
// each run, so the runs differ only in the number of jobs. speakSeconds() sets up a home
// directory, starts the program there and returns the elapsed time, from which main() keeps the
// shortest.
QList<wordlist::WordRow> englishWords(int count)
{
    static const QStringList parts{QStringLiteral("apple"),   QStringLiteral("river"),
                                   QStringLiteral("window"),  QStringLiteral("garden"),
                                   QStringLiteral("yellow"),  QStringLiteral("teacher"),
                                   QStringLiteral("morning"), QStringLiteral("bridge"),
                                   QStringLiteral("winter"),  QStringLiteral("kitchen")};
    QList<wordlist::WordRow> rows;
    for (int i = 0; i < count; ++i) {
        wordlist::WordRow row;
        row.cells[wordlist::WordRow::Slovak] = QStringLiteral("slovo %1").arg(i);
        // The index is split into its last digit, its tens digit and the rest, as there are ten
        // parts, so no two rows get the same text: 123 gives "garden window 1".
        row.cells[wordlist::WordRow::English] =
                parts[i % parts.size()] + u' ' + parts[(i / parts.size()) % parts.size()] + u' '
                + QString::number(i / (parts.size() * parts.size()));
        rows << row;
    }
    return rows;
}

// Seconds one run takes from a list without sounds; negative when it fails.
double speakSeconds(const QList<wordlist::WordRow> &rows, int jobs)
{
    // A new home for each run, deleted with its contents on return, so files one run leaves there
    // cannot shorten the next.
    QTemporaryDir home;
    const QString dir = home.path() + QStringLiteral("/dictionary/");
    // Creates the dictionary directory on the way, which the list needs before it can be opened.
    QDir().mkpath(dir + QStringLiteral("sound"));
    QFile list(dir + QStringLiteral("words.xml"));
    if (!list.open(QIODevice::WriteOnly)
        || list.write(
                   wordlist::writeWordList(rows, QStringLiteral("utf8"), QStringLiteral("words")))
                   < 0)
        return -1;
    // Flushes the buffered list to disk before the other process is started.
    list.close();
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), home.path());
    process.setProcessEnvironment(env);
    // Started only now, so that writing the list is not counted; starting the process is.
    QElapsedTimer timer;
    timer.start();
    process.start(QStringLiteral(TRENIVO_WORDS_EXE),
                  {QStringLiteral("speak"), QStringLiteral("--english"), QStringLiteral("--jobs"),
                   QString::number(jobs)});
    // -1 means waiting without a time limit. A program that cannot be started makes the wait
    // return false.
    if (!process.waitForFinished(-1) || process.exitCode() != 0)
        return -1;
    return double(timer.nsecsElapsed()) / 1e9;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const int words = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 6000;
    const int cores = int(sysconf(_SC_NPROCESSORS_ONLN));
    const QList<wordlist::WordRow> rows = englishWords(words);
    QTextStream out(stdout);
    out << "| step | words | speakers | best s | words/s |\n|---|---|---|---|---|\n";
    double one = 0;
    double last = 0;
    // On a machine with one core both passes use one job; the second then overwrites `one` as
    // well, and the ratio comes out as 1.0.
    for (const int jobs : {1, cores}) {
        double best = -1;
        for (int run = 0; run < 3; ++run) {
            const double s = speakSeconds(rows, jobs);
            // Failed runs are negative and skipped; best < 0 means that no run has succeeded yet.
            if (s > 0 && (best < 0 || s < best))
                best = s;
        }
        if (jobs == 1)
            one = best;
        last = best;
        out << "| speak | " << words << " | " << jobs << " | " << QString::number(best, 'f', 2)
            << " | " << QString::number(words / best, 'f', 0) << " |\n";
        // Shows this row before the next, possibly long, set of runs.
        out.flush();
    }
    // With 12 s for one speaker and 3 s for all cores this prints 4.0x.
    out << "\none speaker / " << cores << " speakers: " << QString::number(one / last, 'f', 1)
        << "x\n";
    return 0;
}
