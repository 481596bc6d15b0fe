// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The lock of a killed program does not hold up the next start, nor does an
// empty one or one written on another computer; where the per-user directory
// cannot be written the lock is in the state directory, and still seen.

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <unistd.h>

#include "realprogram.h"
#include "testsupport.h"

using namespace TestSupport;

namespace {

// Waits up to `timeoutMs` for `text` on the standard error of `p`, which
// goes to `err` as it comes.
bool waitForError(QProcess &p, const QString &text, QString *err, int timeoutMs = 5000)
{
    p.setReadChannel(QProcess::StandardError);
    QDeadlineTimer deadline(timeoutMs);
    for (;;) {
        *err += QString::fromLocal8Bit(p.readAllStandardError());
        if (err->contains(text))
            return true;
        if (deadline.hasExpired() || p.state() == QProcess::NotRunning)
            return false;
        p.waitForReadyRead(int(qMax<qint64>(deadline.remainingTime(), 1)));
    }
}

} // namespace

class TstOneInstanceLock : public QObject
{
    Q_OBJECT

private slots:
    void lockOfKilledProgramIsTakenOver();
    void staleLockIsTakenOver_data();
    void staleLockIsTakenOver();
    void lockInADirectoryThatCannotBeWritten();
};

// The lock of a killed program names a process that is gone: the next start
// takes it at once, not after a time-out.
void TstOneInstanceLock::lockOfKilledProgramIsTakenOver()
{
    QTemporaryDir tmp;
    const QString home = tmp.path() + QStringLiteral("/home");
    const QString dict = home + QStringLiteral("/dictionary/");
    QVERIFY(writeFile(dict + QStringLiteral("words.xml"), oneRowList()));

    QProcess killed;
    killed.setProcessEnvironment(userEnvironment(home));
    killed.start(programPath());
    QVERIFY(killed.waitForStarted(10000));
    QVERIFY(waitForLockHolder(dict, killed.processId(), 20000));
    ::kill(pid_t(killed.processId()), SIGKILL);
    QVERIFY(killed.waitForFinished(10000));
    QVERIFY(QFile::exists(dict + QStringLiteral("trenivo.lock")));

    QProcess next;
    next.setProcessEnvironment(userEnvironment(home));
    next.start(programPath());
    QVERIFY(next.waitForStarted(10000));
    // well before the 30 s after which an unknown lock would count as stale
    QVERIFY2(waitForLockHolder(dict, next.processId(), 10000),
             "the next start did not take over the lock");
    QCOMPARE(next.state(), QProcess::Running);

    // the program that took it over is the one later starts hand over to
    QProcess later;
    later.setProcessEnvironment(userEnvironment(home));
    later.start(programPath());
    QVERIFY(later.waitForFinished(15000));
    QVERIFY2(later.exitCode() == 0,
             later.readAllStandardError() + "\n(the running one:) " + next.readAllStandardError());
    QCOMPARE(lockHolder(dict), next.processId());
    stopProgram(next);
    QCOMPARE(next.exitCode(), 0);
}

void TstOneInstanceLock::staleLockIsTakenOver_data()
{
    QTest::addColumn<QByteArray>("lock");
    QTest::addColumn<QString>("why");
    QTest::newRow("empty") << QByteArray() << QStringLiteral("it is empty");
    // a process that runs here, but the lock says it ran elsewhere (a synced folder)
    QTest::newRow("another computer")
            << QByteArray::number(QCoreApplication::applicationPid()) + "\ntrenivo\nsomewhere\n"
            << QStringLiteral("it was written on the computer somewhere");
    QTest::newRow("process gone") << QByteArray("2147483646\ntrenivo\n")
                                  << QStringLiteral("its process 2147483646 is gone");
}

// Such a lock stands for no program of this computer: the start takes it at
// once and says so, in place of waiting and giving up.
void TstOneInstanceLock::staleLockIsTakenOver()
{
    QFETCH(QByteArray, lock);
    QFETCH(QString, why);
    QTemporaryDir tmp;
    const QString home = tmp.path() + QStringLiteral("/home");
    const QString dict = home + QStringLiteral("/dictionary/");
    QVERIFY(writeFile(dict + QStringLiteral("words.xml"), oneRowList()));
    QVERIFY(writeFile(dict + QStringLiteral("trenivo.lock"), lock));
    QProcess next;
    next.setProcessEnvironment(userEnvironment(home));
    next.start(programPath());
    QVERIFY(next.waitForStarted(10000));
    // well before the 10 s a start waits for a holder that does not answer
    QVERIFY2(waitForLockHolder(dict, next.processId(), 6000),
             "the start did not take over the lock");
    // The line follows the taking of the lock: a stop before it is written
    // would end the program before it could say it.
    QString err;
    const bool said = waitForError(
            next, QStringLiteral("took over the lock %1trenivo.lock: %2").arg(dict, why), &err);
    stopProgram(next);
    QVERIFY2(said, qPrintable(err));
}

// A per-user directory that its user may not create files in (root may
// create files anywhere, so this means something only for another user):
// the lock is made in the state directory instead, where a tool of the
// project and a second start find it; nothing is made in the directory.
void TstOneInstanceLock::lockInADirectoryThatCannotBeWritten()
{
    if (::geteuid() == 0)
        QSKIP("root may create files in a read-only directory: run as another user (the CI's "
              "pass as a user that is not root does)");
    QTemporaryDir tmp;
    const QString home = tmp.path() + QStringLiteral("/home");
    const QString dict = home + QStringLiteral("/dictionary/");
    QVERIFY(writeFile(dict + QStringLiteral("words.xml"), oneRowList()));
    QVERIFY(QFile::setPermissions(dict, QFile::ReadOwner | QFile::ExeOwner));
    const auto writable = qScopeGuard([&] {
        QFile::setPermissions(dict, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    });
    const QStringList before = QDir(dict).entryList(QDir::AllEntries | QDir::Hidden);
    const QString state = home + QStringLiteral("/.local/state/trenivo/");

    QProcess first;
    first.setProcessEnvironment(userEnvironment(home));
    first.start(programPath());
    QVERIFY(first.waitForStarted(10000));
    QVERIFY2(waitForLockHolder(state, first.processId(), 20000),
             "the program holds no lock in the state directory");

    // the companion command, run on this home, sees the lock and writes nothing
    const QString csv = tmp.path() + QStringLiteral("/in.csv");
    QVERIFY(writeFile(csv, "sk,en\nmačka,cat\n"));
    QProcess tool;
    tool.setProcessEnvironment(userEnvironment(home));
    tool.start(QStringLiteral(TRENIVO_WORDS_EXE), {QStringLiteral("import"), csv});
    QVERIFY(tool.waitForFinished(30000));
    const QString said = QString::fromLocal8Bit(tool.readAllStandardError());
    QCOMPARE(tool.exitCode(), 2);
    QVERIFY2(said.contains(QStringLiteral("process %1 holds").arg(first.processId())),
             qPrintable(said));
    QCOMPARE(readFile(dict + QStringLiteral("words.xml")), oneRowList());

    // a second start hands over to the first
    QProcess second;
    second.setProcessEnvironment(userEnvironment(home));
    second.start(programPath());
    QVERIFY(second.waitForFinished(15000));
    QCOMPARE(second.exitCode(), 0);
    QCOMPARE(first.state(), QProcess::Running);
    QCOMPARE(QDir(dict).entryList(QDir::AllEntries | QDir::Hidden), before);
    stopProgram(first);
    QCOMPARE(first.exitCode(), 0);
}

QTEST_GUILESS_MAIN(TstOneInstanceLock)
#include "tst_oneinstance_lock.moc"
