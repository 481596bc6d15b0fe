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

#include <cstdio>
#include <unistd.h>

namespace {

constexpr char raiseRequest[] = "raise\n";
constexpr char raisedReply[] = "raised\n";

// Waits this long for a program that holds the lock but cannot be reached.
constexpr int claimWaitMs = 10000;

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
    QString dir = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (dir.isEmpty() || !QDir::isAbsolutePath(dir) || !QDir(dir).exists())
        dir = QDir::tempPath();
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
        if (socket.waitForConnected(500)) {
            socket.write(raiseRequest);
            socket.waitForBytesWritten(1000);
            while (socket.bytesAvailable() < qint64(sizeof raisedReply - 1)
                   && socket.waitForReadyRead(qMax<qint64>(deadline.remainingTime(), 500)))
                ;
            if (socket.readAll().startsWith(raisedReply))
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
            connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
                if (!socket->canReadLine())
                    return;
                if (socket->readLine() == raiseRequest) {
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
