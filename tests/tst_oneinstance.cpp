// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// One program per home: the program started again on the same home brings the
// running window to the front and ends without touching a file; the lock of a
// killed program does not hold up the next start, nor does an empty one or
// one written on another computer; a tool of the project sees the lock. The
// hand-over socket is in a directory of the user's own, listens to this
// user's programs only and reads little.
#include <QDeadlineTimer>
#include <QDirIterator>
#include <QFile>
#include <QLocalSocket>
#include <QProcess>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <csignal>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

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

void stop(QProcess &p)
{
    if (p.state() == QProcess::NotRunning)
        return;
    p.terminate();
    if (!p.waitForFinished(15000))
        p.kill();
    p.waitForFinished(5000);
}

// The hand-over socket under `dir`, found by its name; empty when none.
QString findSocket(const QString &dir)
{
    QDirIterator it(dir, {QStringLiteral("trenivo-*-*")}, QDir::System | QDir::Hidden,
                    QDirIterator::Subdirectories);
    return it.hasNext() ? it.next() : QString();
}

// Starts the program on `home` with `env` and waits until it holds its lock.
bool startHolding(QProcess &p, const QString &home, const QProcessEnvironment &env,
                  const QStringList &wrapper = {})
{
    p.setProcessEnvironment(env);
    if (wrapper.isEmpty())
        p.start(programPath());
    else
        p.start(wrapper.first(), wrapper.mid(1) + QStringList{programPath()});
    return p.waitForStarted(10000)
           && waitForLockHolder(home + QStringLiteral("/dictionary/"), p.processId(), 20000);
}

// A user other than this one to run the program as: made when missing. Only
// root can; 0 for anyone else.
uid_t otherUser()
{
    if (::geteuid() != 0)
        return 0;
    const char *name = "trenivo-test";
    if (!::getpwnam(name)) {
        QProcess::execute(QStringLiteral("useradd"),
                          {QStringLiteral("--system"), QStringLiteral("--no-create-home"),
                           QStringLiteral("--shell"), QStringLiteral("/usr/sbin/nologin"),
                           QString::fromLatin1(name)});
    }
    const struct passwd *entry = ::getpwnam(name);
    return entry ? entry->pw_uid : 0;
}

} // namespace

class TstOneInstance : public QObject
{
    Q_OBJECT

private slots:
    void secondStartHandsOver();
    void lockOfKilledProgramIsTakenOver();
    void staleLockIsTakenOver_data();
    void staleLockIsTakenOver();
    void socketIsInAPrivateDirectory();
    void requestsAreBounded();
    void otherUserIsNotListenedTo();
    void lockInADirectoryThatCannotBeWritten();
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
    QVERIFY2(later.exitCode() == 0,
             later.readAllStandardError() + "\n(the running one:) " + next.readAllStandardError());
    QCOMPARE(lockHolder(dict), next.processId());
    stop(next);
    QCOMPARE(next.exitCode(), 0);
}

void TstOneInstance::staleLockIsTakenOver_data()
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
void TstOneInstance::staleLockIsTakenOver()
{
    QFETCH(QByteArray, lock);
    QFETCH(QString, why);
    QTemporaryDir tmp;
    const QString home = tmp.path() + QStringLiteral("/home");
    const QString dict = home + QStringLiteral("/dictionary/");
    QVERIFY(writeFile(dict + QStringLiteral("words.xml"), oneRow));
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
    stop(next);
    QVERIFY2(said, qPrintable(err));
}

// Without a runtime directory the socket is not in the shared temporary
// directory itself, where another user could bind the name first, but in a
// directory of the user's own that no one else may enter; and it works.
void TstOneInstance::socketIsInAPrivateDirectory()
{
    QTemporaryDir tmp;
    const QString shared = tmp.path() + QStringLiteral("/shared-tmp");
    QVERIFY(QDir().mkpath(shared));
    QCOMPARE(::chmod(QFile::encodeName(shared).constData(), 01777), 0);
    const QString home = tmp.path() + QStringLiteral("/home");
    QVERIFY(writeFile(home + QStringLiteral("/dictionary/words.xml"), oneRow));
    QProcessEnvironment env = userEnvironment(home);
    env.remove(QStringLiteral("XDG_RUNTIME_DIR"));
    env.insert(QStringLiteral("TMPDIR"), shared);
    QProcess first;
    QVERIFY(startHolding(first, home, env));
    QString socket;
    QTRY_VERIFY_WITH_TIMEOUT(!(socket = findSocket(shared)).isEmpty(), 10000);
    const QString dir = QFileInfo(socket).absolutePath();
    QVERIFY2(dir != shared, qPrintable(socket));
    struct stat st;
    QCOMPARE(::lstat(QFile::encodeName(dir).constData(), &st), 0);
    QVERIFY(S_ISDIR(st.st_mode));
    QCOMPARE(st.st_uid, ::getuid());
    QCOMPARE(st.st_mode & 0777, 0700u);

    QProcess second;
    second.setProcessEnvironment(env);
    second.start(programPath());
    QVERIFY(second.waitForFinished(15000));
    QCOMPARE(second.exitCode(), 0);
    stop(first);
}

// A connection that sends more than a request without its line end, or
// nothing at all, is cut off.
void TstOneInstance::requestsAreBounded()
{
    QTemporaryDir tmp;
    const QString home = tmp.path() + QStringLiteral("/home");
    QVERIFY(writeFile(home + QStringLiteral("/dictionary/words.xml"), oneRow));
    QProcess first;
    QVERIFY(startHolding(first, home, userEnvironment(home)));
    QString name;
    QTRY_VERIFY_WITH_TIMEOUT(!(name = findSocket(home + QStringLiteral("/run"))).isEmpty(), 10000);

    QLocalSocket flood;
    flood.connectToServer(name);
    QVERIFY(flood.waitForConnected(5000));
    const QByteArray block(64 * 1024, 'x');
    for (int i = 0; i < 16 && flood.state() == QLocalSocket::ConnectedState; ++i) {
        flood.write(block);
        flood.waitForBytesWritten(200);
    }
    QTRY_COMPARE_WITH_TIMEOUT(flood.state(), QLocalSocket::UnconnectedState, 10000);

    QLocalSocket silent;
    silent.connectToServer(name);
    QVERIFY(silent.waitForConnected(5000));
    QTRY_COMPARE_WITH_TIMEOUT(silent.state(), QLocalSocket::UnconnectedState, 10000);
    QCOMPARE(first.state(), QProcess::Running);
    stop(first);
    QCOMPARE(first.exitCode(), 0);
}

// The program runs as another user; this one (root, who may enter any
// directory) asks it to come to the front and is not answered.
void TstOneInstance::otherUserIsNotListenedTo()
{
    const uid_t other = otherUser();
    if (other == 0)
        QSKIP("needs root, to run the program as a second user");
    const QString setpriv = QStandardPaths::findExecutable(QStringLiteral("setpriv"));
    QVERIFY(!setpriv.isEmpty());
    QTemporaryDir tmp;
    const QString home = tmp.path() + QStringLiteral("/home");
    QVERIFY(writeFile(home + QStringLiteral("/dictionary/words.xml"), oneRow));
    QProcessEnvironment env = userEnvironment(home);
    env.remove(QStringLiteral("XDG_RUNTIME_DIR"));
    env.insert(QStringLiteral("TMPDIR"), tmp.path() + QStringLiteral("/shared-tmp"));
    QVERIFY(QDir().mkpath(tmp.path() + QStringLiteral("/shared-tmp")));
    QCOMPARE(::chmod(QFile::encodeName(tmp.path() + QStringLiteral("/shared-tmp")).constData(),
                     01777),
             0);
    QCOMPARE(::chmod(QFile::encodeName(tmp.path()).constData(), 0755), 0);
    QCOMPARE(QProcess::execute(QStringLiteral("chown"),
                               {QStringLiteral("-R"), QString::number(other), home}),
             0);
    QProcess program;
    const QString id = QString::number(other);
    QVERIFY(startHolding(program, home, env,
                         {setpriv, QStringLiteral("--reuid=") + id, QStringLiteral("--regid=") + id,
                          QStringLiteral("--clear-groups")}));
    QString name;
    QTRY_VERIFY_WITH_TIMEOUT(
            !(name = findSocket(tmp.path() + QStringLiteral("/shared-tmp"))).isEmpty(), 10000);
    QLocalSocket socket;
    socket.connectToServer(name);
    QVERIFY(socket.waitForConnected(5000));
    socket.write("raise\n");
    socket.waitForBytesWritten(1000);
    QTRY_COMPARE_WITH_TIMEOUT(socket.state(), QLocalSocket::UnconnectedState, 10000);
    QCOMPARE(socket.readAll(), QByteArray());
    stop(program);
}

// A per-user directory that its user may not create files in (root may
// create files anywhere, so this means something only for another user):
// the lock is made in the state directory instead, where a tool of the
// project and a second start find it; nothing is made in the directory.
void TstOneInstance::lockInADirectoryThatCannotBeWritten()
{
    if (::geteuid() == 0)
        QSKIP("root may create files in a read-only directory: run as another user (the CI's "
              "pass as a user that is not root does)");
    QTemporaryDir tmp;
    const QString home = tmp.path() + QStringLiteral("/home");
    const QString dict = home + QStringLiteral("/dictionary/");
    QVERIFY(writeFile(dict + QStringLiteral("words.xml"), oneRow));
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
    QCOMPARE(readFile(dict + QStringLiteral("words.xml")), oneRow);

    // a second start hands over to the first
    QProcess second;
    second.setProcessEnvironment(userEnvironment(home));
    second.start(programPath());
    QVERIFY(second.waitForFinished(15000));
    QCOMPARE(second.exitCode(), 0);
    QCOMPARE(first.state(), QProcess::Running);
    QCOMPARE(QDir(dict).entryList(QDir::AllEntries | QDir::Hidden), before);
    stop(first);
    QCOMPARE(first.exitCode(), 0);
}

QTEST_GUILESS_MAIN(TstOneInstance)
#include "tst_oneinstance.moc"
