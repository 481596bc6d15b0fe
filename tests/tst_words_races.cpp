// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// trenivo-words and other programs at the same time: a list that another
// program replaces while the command saves is kept, a lock that no program
// of this computer holds any longer is taken over, and check names the kept
// copies.

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSysInfo>
#include <QTest>
#include <QThread>

#include <cstdio>
#include <sys/stat.h>

#include "testsupport.h"
#include "wordscommand.h"

using wordlist::WordRow;

namespace {

// Polls every 2 ms for a file that another process is to create. The file is looked for before the
// deadline is, so one that appears during the last sleep still counts.
bool waitFor(const QString &path, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!QFile::exists(path)) {
        if (deadline.hasExpired())
            return false;
        QThread::msleep(2);
    }
    return true;
}

// Gives bare file names, without the directory: the caller puts home.dir() in front where it needs
// a path.
QStringList changedCopies(const WordsHome &home)
{
    return QDir(home.dir()).entryList({QStringLiteral("words.xml.changed-*")}, QDir::Files);
}

} // namespace

class TstWordsRaces : public QObject
{
    Q_OBJECT

private slots:
    void changeDuringSaveIsKept();
    void staleLockIsTakenOver_data();
    void staleLockIsTakenOver();
    void checkNamesKeptCopies();
};

// A sync client renames its version over the list after the command read it
// and before its own file takes the list's name.
void TstWordsRaces::changeDuringSaveIsKept()
{
    WordsHome home;
    QVERIFY(home.writeList({wordRow(QStringLiteral("pes"), QStringLiteral("dog"))}));
    // The list is 0600 when the command reads it. The end of the test asks the same mode of the
    // kept copy, although that copy holds the contents of the file renamed over the list.
    QVERIFY(QFile::setPermissions(home.listFile(), QFile::ReadOwner | QFile::WriteOwner));
    QVERIFY(TestSupport::writeFile(home.file(QStringLiteral("in.csv")), "mačka,cat\n"));
    const QString pause = home.file(QStringLiteral("pause"));
    QProcess command;
    QProcessEnvironment env = homeEnvironment(home.path());
    // The variable hands the command the path of a pause file. The test waits for that file to
    // appear, swaps the list, and then removes it to let the command go on.
    env.insert(QStringLiteral("TRENIVO_TEST_PLACING_PAUSE"), pause);
    command.setProcessEnvironment(env);
    command.setWorkingDirectory(home.path());
    command.start(QStringLiteral(TRENIVO_WORDS_EXE),
                  {QStringLiteral("import"), QStringLiteral("in.csv")});
    // The result is only checked once the command has ended. A failing QVERIFY returns at once,
    // which here would leave the pause file in place and the command still waiting.
    const bool paused = waitFor(pause, 10000);
    const QList<WordRow> theirs{wordRow(QStringLiteral("pes"), QStringLiteral("dog")),
                                wordRow(QStringLiteral("vták"), QStringLiteral("bird"))};
    // Written in full under another name first, so that the list changes in one step and the
    // command cannot meet a half-written file.
    QVERIFY(home.writeList(theirs, QStringLiteral("utf8"), QStringLiteral("synced.xml")));
    // rename(2) replaces an existing target atomically, while QFile::rename refuses when the
    // target exists.
    QCOMPARE(::rename(QFile::encodeName(home.listFile(QStringLiteral("synced.xml"))).constData(),
                      QFile::encodeName(home.listFile()).constData()),
             0);
    // This has to follow the rename: were the command let go earlier, it could place its own list
    // first and find no foreign version to keep.
    QFile::remove(pause);
    QVERIFY(command.waitForFinished(30000));
    const QString err = QString::fromUtf8(command.readAllStandardError());
    QVERIFY2(paused, "the command did not wait before it put its file in place");
    QCOMPARE(command.exitCode(), 0);

    // The list gets what the command read (pes) plus what it imported (mačka). The row vták, which
    // only the other program wrote, is not merged in; it survives in the kept copy.
    COMPARE_ROWS(home.rows(),
                 QList<WordRow>({wordRow(QStringLiteral("pes"), QStringLiteral("dog")),
                                 wordRow(QStringLiteral("mačka"), QStringLiteral("cat"))}));
    const QStringList copies = changedCopies(home);
    QCOMPARE(copies.size(), 1);
    COMPARE_ROWS(home.rows(copies.first()), theirs);
    QVERIFY2(err.contains(QStringLiteral("kept as %1").arg(home.dir() + copies.first())),
             qPrintable(err));
    struct stat st;
    QCOMPARE(::stat(QFile::encodeName(home.dir() + copies.first()).constData(), &st), 0);
    // The mask drops the file type bits of st_mode. The expected value is unsigned because
    // QCOMPARE wants both sides of one type.
    QCOMPARE(st.st_mode & 0777, 0600u);
}

void TstWordsRaces::staleLockIsTakenOver_data()
{
    // Each row gives the raw bytes of the lock file and the reason the command must print after
    // the lock's path.
    QTest::addColumn<QByteArray>("lock");
    QTest::addColumn<QString>("why");
    // The test's own process id, which is sure to be running while the command looks at the lock.
    const QByteArray live = QByteArray::number(QCoreApplication::applicationPid());
    QTest::newRow("empty") << QByteArray() << QStringLiteral("it is empty");
    QTest::newRow("no process id") << QByteArray("\n\n\n") << QStringLiteral("it is empty");
    QTest::newRow("not a number") << QByteArray("x1\ntrenivo\n")
                                  << QStringLiteral("it names no process");
    // the process id is one that runs here, of a program of that name
    QTest::newRow("another computer")
            << QByteArray(live + "\ntst_words_races\nsomewhere-else\n")
            << QStringLiteral("it was written on the computer somewhere-else");
    // The computer is this one, so only the process id can make the lock stale. Linux gives out no
    // ids as high as 2147483646.
    QTest::newRow("process gone") << QByteArray("2147483646\ntrenivo\n"
                                                + QSysInfo::machineHostName().toUtf8() + "\n")
                                  << QStringLiteral("its process 2147483646 is gone");
}

void TstWordsRaces::staleLockIsTakenOver()
{
    QFETCH(QByteArray, lock);
    QFETCH(QString, why);
    WordsHome home;
    QVERIFY(home.writeList({wordRow(QStringLiteral("pes"), QStringLiteral("dog"))}));
    QVERIFY(TestSupport::writeFile(home.file(QStringLiteral("in.csv")), "mačka,cat\n"));
    const QString lockFile = home.dir() + QStringLiteral("trenivo.lock");
    QVERIFY(TestSupport::writeFile(lockFile, lock));
    QElapsedTimer took;
    took.start();
    const WordsResult r = home.run({QStringLiteral("import"), QStringLiteral("in.csv")});
    QVERIFY2(r.status == 0, qPrintable(r.err));
    // The takeover has to be prompt: a command that first waited five seconds for the lock would
    // fail here even though it succeeded in the end.
    QVERIFY(took.elapsed() < 5000);
    // Both values go into one arg() call, so a percent sign in the path is not taken for a
    // placeholder.
    QVERIFY2(r.err.contains(QStringLiteral("took over the lock %1: %2").arg(lockFile, why)),
             qPrintable(r.err));
    // One row was there and one came from in.csv.
    QCOMPARE(home.rows().size(), 2);
    // and it is free again
    QVERIFY(!QFile::exists(lockFile));
}

// Kept copies, beside the list and in the state directory, are named by
// check, and stay.
void TstWordsRaces::checkNamesKeptCopies()
{
    WordsHome home;
    QVERIFY(home.writeList({wordRow(QStringLiteral("pes"), QStringLiteral("dog"))}));
    const QString beside = home.listFile(QStringLiteral("words.xml.changed-20260101-120000"));
    const QString outside =
            home.path() + QStringLiteral("/.local/state/trenivo/words.xml.changed-20260102-120000");
    // Named by the same pattern but after a different file, so a check of words.xml must not
    // report it.
    const QString other = home.listFile(QStringLiteral("grammer.xml.changed-20260101-120000"));
    for (const QString &path : {beside, outside, other})
        QVERIFY(TestSupport::writeFile(path, "theirs"));

    const WordsResult json = home.run({QStringLiteral("check"), QStringLiteral("--json")});
    QCOMPARE(json.status, 1);
    const QJsonObject report = QJsonDocument::fromJson(json.out.toUtf8()).object();
    // The comparison includes the order: the copy beside the list comes first, then the one in the
    // state directory.
    QCOMPARE(report.value(QStringLiteral("keptCopies")).toArray(), QJsonArray({beside, outside}));
    // The default is true, so a report that lacks the key fails here just as one that says true.
    QCOMPARE(report.value(QStringLiteral("clean")).toBool(true), false);
    const WordsResult text = home.run({QStringLiteral("check")});
    QCOMPARE(text.status, 1);
    QVERIFY2(text.out.contains(beside) && text.out.contains(outside), qPrintable(text.out));
    QVERIFY(!text.out.contains(other));
    for (const QString &path : {beside, outside, other})
        QCOMPARE(TestSupport::readFile(path), QByteArray("theirs"));
}

QTEST_GUILESS_MAIN(TstWordsRaces)
#include "tst_words_races.moc"
