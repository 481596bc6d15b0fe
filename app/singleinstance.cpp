// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/singleinstance.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QThread>
#include <QWidget>

#include <QTimer>

#include <cerrno>
#include <cstdio>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include "wordlist/userdir.h"

namespace {

constexpr char raiseRequest[] = "raise\n";
constexpr char raisedReply[] = "raised\n";

// Waits this long for a program that holds the lock but cannot be reached.
constexpr int claimWaitMs = 10000;

// What one connection may send, and how long it may take to send it.
constexpr qint64 maxRequestBytes = 64;
constexpr int requestWaitMs = 2000;

// Whether the other end of the connected local socket `fd` is a process of
// this user (SO_PEERCRED).
bool peerIsThisUser(qintptr fd)
{
    struct ucred peer = {};
    socklen_t size = sizeof peer;
    return fd >= 0 && ::getsockopt(int(fd), SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0
           && size == sizeof peer && peer.uid == ::getuid();
}

// A directory of this user's own that only this user may enter: `dir`
// itself when it is one, made so when it is missing; else false.
bool privateDirectory(const QString &dir)
{
    const QByteArray name = QFile::encodeName(dir);
    if (::mkdir(name.constData(), 0700) != 0 && errno != EEXIST)
        return false;
    struct stat st;
    if (::lstat(name.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid())
        return false;
    return (st.st_mode & 077) == 0 || ::chmod(name.constData(), 0700) == 0;
}

// Where the hand-over socket lives: the user's runtime directory when it is
// the user's own and closed to others, else a directory "trenivo-<uid>" of
// the user's own in the temporary directory, else the state directory.
QString socketDirectory()
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QDir::isAbsolutePath(runtime)) {
        struct stat st;
        if (::stat(QFile::encodeName(runtime).constData(), &st) == 0 && S_ISDIR(st.st_mode)
            && st.st_uid == ::getuid() && (st.st_mode & 077) == 0)
            return QDir::cleanPath(runtime);
    }
    const QString own =
            QDir(QDir::tempPath()).filePath(QStringLiteral("trenivo-%1").arg(::getuid()));
    if (privateDirectory(own))
        return own;
    if (wordlist::makeStateDirectory())
        return QDir::cleanPath(wordlist::stateDirectory());
    return QString();
}

} // namespace

SingleInstance::SingleInstance(const QString &userDirectory, QObject *parent)
    : QObject(parent),
      m_dir(userDirectory),
      m_lock(userDirectory)
{ }

SingleInstance::~SingleInstance() = default;

QString SingleInstance::serverName() const
{
    // One name per per-user directory, in the user's runtime directory where
    // there is one.
    const QByteArray hash =
            QCryptographicHash::hash(QDir::cleanPath(m_dir).toUtf8(), QCryptographicHash::Sha256)
                    .toHex()
                    .left(24);
    const QString dir = socketDirectory();
    if (dir.isEmpty())
        return QString();
    return QDir(dir).filePath(QStringLiteral("trenivo-%1-%2")
                                      .arg(QString::number(getuid()), QString::fromLatin1(hash)));
}

SingleInstance::Start SingleInstance::claim()
{
    // The lock lives in the per-user directory, which the first start of a
    // new user thus creates.
    QDir().mkpath(m_dir);
    QDeadlineTimer deadline(claimWaitMs);
    for (;;) {
        if (m_lock.tryLock()) {
            listen();
            return Start::First;
        }
        if (!m_lock.heldByOther()) {
            // No lock can be made at all: run as the program always did.
            std::fprintf(stderr, "trenivo: cannot create the lock file %s\n",
                         qPrintable(QDir::toNativeSeparators(m_lock.path())));
            return Start::First;
        }
        QLocalSocket socket;
        socket.connectToServer(serverName());
        // only a program of this user is asked
        if (socket.waitForConnected(500) && peerIsThisUser(socket.socketDescriptor())) {
            socket.write(raiseRequest);
            socket.waitForBytesWritten(1000);
            while (socket.bytesAvailable() < qint64(sizeof raisedReply - 1)
                   && socket.waitForReadyRead(qMax<qint64>(deadline.remainingTime(), 500)))
                ;
            if (socket.read(maxRequestBytes).startsWith(raisedReply))
                return Start::HandedOver;
        }
        if (deadline.hasExpired())
            break;
        QThread::msleep(100);
    }
    std::fprintf(stderr, "trenivo: the lists in %s are in use by another program (process %lld)\n",
                 qPrintable(QDir::toNativeSeparators(m_dir)), m_lock.holderPid());
    return Start::Blocked;
}

void SingleInstance::listen()
{
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    const QString name = serverName();
    if (name.isEmpty()) {
        std::fprintf(stderr, "trenivo: later starts cannot reach this one: no directory of "
                             "this user's own for its socket\n");
        return;
    }
    // What a program that held the lock before left behind: it is gone.
    QLocalServer::removeServer(name);
    if (!m_server->listen(name)) {
        std::fprintf(stderr, "trenivo: later starts cannot reach this one: %s\n",
                     qPrintable(m_server->errorString()));
        return;
    }
    connect(m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket *socket = m_server->nextPendingConnection()) {
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            // another user's process is not listened to at all
            if (!peerIsThisUser(socket->socketDescriptor())) {
                socket->abort();
                socket->deleteLater();
                continue;
            }
            socket->setReadBufferSize(maxRequestBytes);
            // one that says nothing, or too much, is cut off
            QTimer::singleShot(requestWaitMs, socket, [socket] { socket->abort(); });
            connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
                if (!socket->canReadLine()) {
                    if (socket->bytesAvailable() >= maxRequestBytes)
                        socket->abort();
                    return;
                }
                if (socket->readLine(maxRequestBytes) == raiseRequest) {
                    bringToFront();
                    socket->write(raisedReply);
                }
                socket->disconnectFromServer();
            });
        }
    });
}

void SingleInstance::bringToFront()
{
    if (!m_window)
        return;
    m_window->setWindowState((m_window->windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    m_window->show();
    m_window->raise();
    m_window->activateWindow();
    // A dialog the window has open stays in front of it.
    if (QWidget *modal = QApplication::activeModalWidget()) {
        modal->raise();
        modal->activateWindow();
    }
}
