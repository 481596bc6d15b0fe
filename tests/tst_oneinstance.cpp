// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// One program per home: the program started again on the same home brings the
// running window to the front and ends without touching a file; the lock of a
// killed program does not hold up the next start; a tool of the project sees
// the lock.
#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <csignal>

#include "realprogram.h"
#include "domreference.h"
#include "testsupport.h"
#include "wordlist/userlock.h"

using namespace TestSupport;

namespace {

const QByteArray oneRow = listFile("utf8", "<words>\n <sk>dom</sk>\n <en>house</en>\n</words>\n");

// The process id in the lock file of `dir`, 0 when there is none.
qint64 lockHolder(const QString &dir)
{
    const QList<QByteArray> lines = readFile(dir + QStringLiteral("trenivo.lock")).split('\n');
    return lines.isEmpty() ? 0 : lines.first().toLongLong();
}

bool waitForLockHolder(const QString &dir, qint64 pid, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    while (lockHolder(dir) != pid) {
        if (deadline.hasExpired())
            return false;
        QThread::msleep(50);
    }
    return true;
}

void stop(QProcess &p)
{
    if (p.state() == QProcess::NotRunning)
        return;
    p.terminate();
    if (!p.waitForFinished(15000))
        p.kill();
    p.waitForFinished(5000);
}

} // namespace

class TstOneInstance : public QObject
{
    Q_OBJECT

private slots:
    void secondStartHandsOver();
    void lockOfKilledProgramIsTakenOver();
};

void TstOneInstance::secondStartHandsOver()
{
    VirtualDisplay x;
    QVERIFY2(x.isValid(), "Xvfb did not start");
    QTemporaryDir tmp;
    const QString home = tmp.path() + QStringLiteral("/home");
    const QString dict = home + QStringLiteral("/dictionary/");
    QVERIFY(writeFile(dict + QStringLiteral("words.xml"), oneRow));

    QProcess first;
    first.setProcessEnvironment(x.on(userEnvironment(home)));
    first.start(programPath());
    const QString wid = x.waitForWindow(first.processId());
    QVERIFY2(!wid.isEmpty(), "the program's window did not appear");
    QVERIFY(x.editWord(wid, QStringLiteral("house"), QStringLiteral("mouse")));

    // The program of another home covers the first window, and may run beside it.
    QProcess other;
    other.setProcessEnvironment(x.on(userEnvironment(tmp.path() + QStringLiteral("/other"))));
    other.start(programPath());
    const QString otherWid = x.waitForWindow(other.processId());
    QVERIFY(!otherWid.isEmpty());
    QCOMPARE(x.stacking().value(0), otherWid);

    // A tool of the project cannot take the lock while the program runs.
    wordlist::UserLock tool(dict);
    QVERIFY(!tool.tryLock());
    QVERIFY(tool.heldByOther());
    QCOMPARE(tool.holderPid(), first.processId());

    const QMap<QString, QString> before = treeState(home);
    QProcess second;
    second.setProcessEnvironment(x.on(userEnvironment(home)));
    second.start(programPath());
    QVERIFY(second.waitForFinished(15000));
    QCOMPARE(second.exitStatus(), QProcess::NormalExit);
    QCOMPARE(second.exitCode(), 0);
    QCOMPARE(treeState(home), before);
    // still the two windows, the first one now on top
    QTRY_COMPARE(x.stacking(), QStringList({wid, otherWid}));

    first.terminate();
    QVERIFY(first.waitForFinished(15000));
    QCOMPARE(first.exitStatus(), QProcess::NormalExit);
    QCOMPARE(first.exitCode(), 0);
    QVERIFY(readFile(dict + QStringLiteral("words.xml")).contains(" <en>mouse</en>\n"));
    // and the lock is free again
    QVERIFY(tool.tryLock());
    tool.unlock();
    stop(other);
}

// The lock of a killed program names a process that is gone: the next start
// takes it at once, not after a time-out.
void TstOneInstance::lockOfKilledProgramIsTakenOver()
{
    QTemporaryDir tmp;
    const QString home = tmp.path() + QStringLiteral("/home");
    const QString dict = home + QStringLiteral("/dictionary/");
    QVERIFY(writeFile(dict + QStringLiteral("words.xml"), oneRow));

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
    QCOMPARE(later.exitCode(), 0);
    QCOMPARE(lockHolder(dict), next.processId());
    stop(next);
    QCOMPARE(next.exitCode(), 0);
}

QTEST_GUILESS_MAIN(TstOneInstance)
#include "tst_oneinstance.moc"
