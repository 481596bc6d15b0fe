// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The hand-over socket of the running program is in a directory of the
// user's own, listens to this user's programs only and reads little.

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include "realprogram.h"
#include "testsupport.h"

using namespace TestSupport;

namespace {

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

class TstOneInstanceSocket : public QObject
{
    Q_OBJECT

private slots:
    void socketIsInAPrivateDirectory();
    void requestsAreBounded();
    void otherUserIsNotListenedTo();
};

// Without a runtime directory the socket is not in the shared temporary
// directory itself, where another user could bind the name first, but in a
// directory of the user's own that no one else may enter; and it works.
void TstOneInstanceSocket::socketIsInAPrivateDirectory()
{
    QTemporaryDir tmp;
    const QString shared = tmp.path() + QStringLiteral("/shared-tmp");
    QVERIFY(QDir().mkpath(shared));
    QCOMPARE(::chmod(QFile::encodeName(shared).constData(), 01777), 0);
    const QString home = tmp.path() + QStringLiteral("/home");
    QVERIFY(writeFile(home + QStringLiteral("/dictionary/words.xml"), oneRowList()));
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
    stopProgram(first);
}

// A connection that sends more than a request without its line end, or
// nothing at all, is cut off.
void TstOneInstanceSocket::requestsAreBounded()
{
    QTemporaryDir tmp;
    const QString home = tmp.path() + QStringLiteral("/home");
    QVERIFY(writeFile(home + QStringLiteral("/dictionary/words.xml"), oneRowList()));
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
    stopProgram(first);
    QCOMPARE(first.exitCode(), 0);
}

// The program runs as another user; this one (root, who may enter any
// directory) asks it to come to the front and is not answered.
void TstOneInstanceSocket::otherUserIsNotListenedTo()
{
    const uid_t other = otherUser();
    if (other == 0)
        QSKIP("needs root, to run the program as a second user");
    const QString setpriv = QStandardPaths::findExecutable(QStringLiteral("setpriv"));
    QVERIFY(!setpriv.isEmpty());
    QTemporaryDir tmp;
    const QString home = tmp.path() + QStringLiteral("/home");
    QVERIFY(writeFile(home + QStringLiteral("/dictionary/words.xml"), oneRowList()));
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
    stopProgram(program);
}

QTEST_GUILESS_MAIN(TstOneInstanceSocket)
#include "tst_oneinstance_socket.moc"
