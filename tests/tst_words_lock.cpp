// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// trenivo-words: the lock it shares with the program, and a list it cannot
// read.

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QProcess>
#include <QScopeGuard>
#include <QTest>
#include <QThread>

#include "realprogram.h"
#include "testsupport.h"
#include "wordscommand.h"

namespace {

// Waits up to `timeoutMs` for the lock file of `dir` to name process `pid`.
bool waitForLockHolder(const QString &dir, qint64 pid, int timeoutMs)
{
    // The folder in `dir` must end with a slash, since the file name is simply appended to it.
    const QString lockFile = dir + QStringLiteral("trenivo.lock");
    QDeadlineTimer deadline(timeoutMs);
    // QLockFile writes its owner's process id on the first line. Text that is no number converts
    // to 0, which no started process has as its id, so a half-written file only means another
    // round.
    while (TestSupport::readFile(lockFile).split('\n').value(0).toLongLong() != pid) {
        if (deadline.hasExpired())
            return false;
        QThread::msleep(50);
    }
    return true;
}

} // namespace

// Status 2 is the refusal because of the lock, status 1 the list that cannot be read. Each test
// builds its own WordsHome, so no row sees files of another.
class TstWordsLock : public QObject
{
    Q_OBJECT

private slots:
    void lockRefusesWrites_data();
    void lockRefusesWrites();
    void unreadableListIsLeftAlone();
};

void TstWordsLock::lockRefusesWrites_data()
{
    QTest::addColumn<QStringList>("arguments");
    // true: the program itself runs on the home and holds the lock
    QTest::addColumn<bool>("programRuns");
    const QStringList import{QStringLiteral("import"), QStringLiteral("in.csv")};
    const QStringList speak{QStringLiteral("speak"), QStringLiteral("--english")};
    QTest::newRow("import") << import << false;
    // The grammar list is a file of its own but falls under the same lock.
    QTest::newRow("import grammar")
            << QStringList{QStringLiteral("--list"), QStringLiteral("grammar"),
                           QStringLiteral("import"), QStringLiteral("in.csv")}
            << false;
    QTest::newRow("speak") << speak << false;
    QTest::newRow("import, the program runs") << import << true;
}

// While the program holds its lock, nothing is written.
void TstWordsLock::lockRefusesWrites()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, programRuns);
    WordsHome home;
    QVERIFY(home.writeList({wordRow(QStringLiteral("pes"), QStringLiteral("dog"))}));
    QVERIFY(TestSupport::writeFile(home.file(QStringLiteral("in.csv")),
                                   "sk,en,sk sound\nmačka,cat,cat.wav\n"));
    QVERIFY(TestSupport::writeFile(home.file(QStringLiteral("cat.wav")),
                                   soundBytes(QStringLiteral("cat"))));
    const QByteArray before = TestSupport::readFile(home.listFile());
    {
        // Lock and program live in this block only: at its end both are gone, which the second
        // import below relies on.
        QLockFile lock(home.dir() + QStringLiteral("trenivo.lock"));
        lock.setStaleLockTime(0);
        QProcess program;
        // Declared after the program, the guard runs before the QProcess is destroyed, also when a
        // failed check returns early. It asks the program to end, waits 15 seconds and only then
        // kills it; in rows that start nothing it returns at once.
        const auto stopProgram = qScopeGuard([&program] {
            if (program.state() == QProcess::NotRunning)
                return;
            program.terminate();
            if (!program.waitForFinished(15000))
                program.kill();
            program.waitForFinished(5000);
        });
        if (programRuns) {
            program.setProcessEnvironment(TestSupport::userEnvironment(home.path()));
            program.start(TestSupport::programPath());
            QVERIFY(program.waitForStarted(10000));
            // A started process does not hold its lock yet. Without this wait the command could
            // come first and write.
            QVERIFY2(waitForLockHolder(home.dir(), program.processId(), 30000),
                     "the program did not take its lock");
        } else {
            // Here the test process is the holder, so the message must name its own id.
            QVERIFY(lock.tryLock(0));
        }
        const WordsResult r = home.run(arguments);
        QCOMPARE(r.status, 2);
        QVERIFY2(r.err.contains(QStringLiteral("Trenivo is running")), qPrintable(r.err));
        // and it names the holder
        const qint64 holder =
                programRuns ? program.processId() : QCoreApplication::applicationPid();
        QVERIFY2(r.err.contains(QStringLiteral("process %1 holds").arg(holder)), qPrintable(r.err));
        QCOMPARE(TestSupport::readFile(home.listFile()), before);
        // In the grammar row the refusal has to come before the list file is created.
        QVERIFY(!QFile::exists(home.listFile(QStringLiteral("grammer.xml"))));
        // An import copies sounds as well; one copied ahead of the lock check would show up here.
        QCOMPARE(QDir(home.soundDir()).entryList(QDir::Files), QStringList());
        QVERIFY(!QFile::exists(home.dir() + QStringLiteral("backup_words.xml")));
        // reading is still allowed
        QCOMPARE(home.run({QStringLiteral("check")}).status, 0);
    }
    // once the program is gone, the command writes and leaves the lock free
    if (arguments.contains(QStringLiteral("import"))) {
        // The same arguments now succeed, which shows that it was the lock that stopped them.
        const WordsResult r = home.run(arguments);
        QVERIFY2(r.status == 0, qPrintable(r.err));
        QVERIFY(QFile::exists(home.soundDir() + QStringLiteral("cat.wav")));
        QLockFile lock(home.dir() + QStringLiteral("trenivo.lock"));
        // With a timeout of 0 this does not wait, so the command must already have let go.
        QVERIFY(lock.tryLock(0));
    }
}

void TstWordsLock::unreadableListIsLeftAlone()
{
    WordsHome home;
    // Neither the words nor the dictionary element is closed, so the XML breaks off in the middle.
    const QByteArray broken = "<?xml version='1.0'?>\n<dictionary><words><sk>a</sk>";
    QVERIFY(TestSupport::writeFile(home.listFile(), broken));
    QVERIFY(TestSupport::writeFile(home.file(QStringLiteral("in.csv")), "pes,dog\n"));
    const WordsResult r = home.run({QStringLiteral("import"), home.file(QStringLiteral("in.csv"))});
    QCOMPARE(r.status, 1);
    QVERIFY2(r.err.contains(QStringLiteral("left as it is")), qPrintable(r.err));
    QCOMPARE(TestSupport::readFile(home.listFile()), broken);
    // The default of true makes a report without this key fail the test too.
    QCOMPARE(checkReport(home, 1).value(QStringLiteral("clean")).toBool(true), false);
}

QTEST_MAIN(TstWordsLock)
#include "tst_words_lock.moc"
