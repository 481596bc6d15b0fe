// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// trenivo-words speak stopped part way, by a signal or killed outright: the
// list names only whole sounds, and the next run does the rest.

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTest>

#include <csignal>

#include <sys/types.h>

#include "speaksounds.h"
#include "wordscommand.h"

using wordlist::WordRow;

using namespace TestSupport;

namespace {

// Starts "speak --english" on a list of 600 words and returns once it has
// written `files` sounds (or has ended, or half a minute has passed).
void startLongSpeak(const WordsHome &home, QProcess &process, int files)
{
    QList<WordRow> rows;
    for (int i = 0; i < 600; ++i)
        rows << wordRow(QStringLiteral("slovo %1").arg(i), QStringLiteral("word number %1").arg(i));
    QVERIFY(home.writeList(rows));
    process.setProcessEnvironment(homeEnvironment(home.path()));
    process.start(QStringLiteral(TRENIVO_WORDS_EXE),
                  {QStringLiteral("speak"), QStringLiteral("--english")});
    QVERIFY(process.waitForStarted());
    QElapsedTimer timer;
    timer.start();
    while (QDir(home.soundDir()).entryList(QDir::Files).size() < files && timer.elapsed() < 30000
           && process.state() == QProcess::Running)
        QTest::qWait(5);
}

} // namespace

class TstWordsSpeakStopped : public QObject
{
    Q_OBJECT

private slots:
    void interruptedKeepsListConsistent_data();
    void interruptedKeepsListConsistent();
    void killedRunLeavesLockAndListUsable();
};

void TstWordsSpeakStopped::interruptedKeepsListConsistent_data()
{
    QTest::addColumn<int>("signal");
    QTest::newRow("SIGTERM") << int(SIGTERM);
    QTest::newRow("SIGINT") << int(SIGINT);
}

// Stopped part way, the list names only the sounds that were written whole.
void TstWordsSpeakStopped::interruptedKeepsListConsistent()
{
    QFETCH(int, signal);
    WordsHome home;
    QProcess process;
    startLongSpeak(home, process, 20);
    if (QTest::currentTestFailed())
        return;
    ::kill(pid_t(process.processId()), signal);
    QVERIFY(process.waitForFinished(30000));
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 130);
    QVERIFY(QString::fromUtf8(process.readAllStandardError())
                    .contains(QStringLiteral("interrupted")));
    const int files = int(QDir(home.soundDir()).entryList(QDir::Files).size());
    QVERIFY2(files >= 20 && files < 600, qPrintable(QString::number(files)));
    verifyNamedFilesAreWhole(home.rows(), home.soundDir());

    // a second run does the rest
    const WordsResult r = home.run({QStringLiteral("speak"), QStringLiteral("--english")}, 120000);
    QVERIFY2(r.status == 0, qPrintable(r.err));
    QCOMPARE(QDir(home.soundDir()).entryList(QDir::Files).size(), 600);
    verifyNamedFilesAreWhole(home.rows(), home.soundDir());
}

// Killed outright, the command leaves its lock behind; the lock of a process
// that is gone is taken over, and the list names only whole files.
void TstWordsSpeakStopped::killedRunLeavesLockAndListUsable()
{
    WordsHome home;
    QProcess process;
    startLongSpeak(home, process, 70);
    if (QTest::currentTestFailed())
        return;
    process.kill();
    QVERIFY(process.waitForFinished(30000));
    QCOMPARE(process.exitStatus(), QProcess::CrashExit);
    QVERIFY(QFile::exists(home.dir() + QStringLiteral("trenivo.lock")));
    for (const WordRow &row : home.rows()) {
        if (row.cells[WordRow::EnglishSound]) {
            const QString name = *row.cells[WordRow::EnglishSound];
            const Wav wav = readWav(home.soundDir() + name);
            QVERIFY2(wav.decoding.ok(), qPrintable(name));
        }
    }

    const WordsResult r = home.run({QStringLiteral("speak"), QStringLiteral("--english")}, 120000);
    QVERIFY2(r.status == 0, qPrintable(r.err));
    for (const WordRow &row : home.rows()) {
        QVERIFY(row.cells[WordRow::EnglishSound]);
        QVERIFY(readWav(home.soundDir() + *row.cells[WordRow::EnglishSound]).decoding.ok());
    }
}

QTEST_GUILESS_MAIN(TstWordsSpeakStopped)
#include "tst_words_speak_stopped.moc"
