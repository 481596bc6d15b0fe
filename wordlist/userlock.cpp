// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "wordlist/userlock.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>

#include <cerrno>
#include <csignal>
#include <cstdio>

#include "wordlist/durability.h"
#include "wordlist/userdir.h"

namespace wordlist {

namespace {

std::unique_ptr<QLockFile> makeLock(const QString &dir)
{
    auto lock = std::make_unique<QLockFile>(dir + QStringLiteral("trenivo.lock"));
    // 0: never stale by age; a lock whose owner process is gone is stale at once.
    lock->setStaleLockTime(0);
    return lock;
}

// Why the lock file `path`, which another holds, no longer stands for a
// program running on this computer: empty, without a process id, written on
// another computer (a synced folder), or by a process that is gone. Empty
// while it stands.
QString whyStale(const QString &path)
{
    QFile file(path);
    if (!openRegularFile(file, QIODevice::ReadOnly, 4096, false))
        return QString();
    const QList<QByteArray> lines = file.readAll().split('\n');
    bool number = false;
    const qint64 pid = lines.value(0).trimmed().toLongLong(&number);
    if (lines.value(0).trimmed().isEmpty())
        return QStringLiteral("it is empty");
    if (!number || pid <= 0)
        return QStringLiteral("it names no process");
    const QByteArray host = lines.value(2).trimmed();
    if (!host.isEmpty() && host != QSysInfo::machineHostName().toUtf8())
        return QStringLiteral("it was written on the computer %1").arg(QString::fromUtf8(host));
    if (::kill(pid_t(pid), 0) != 0 && errno == ESRCH)
        return QStringLiteral("its process %1 is gone").arg(pid);
    return QString();
}

} // namespace

UserLock::UserLock(const QString &userDirectory)
    : m_dir(userDirectory.isEmpty() ? wordlist::userDirectory() : userDirectory),
      m_lock(makeLock(m_dir))
{ }

bool UserLock::tryLock()
{
    m_lock = makeLock(m_dir);
    if (takeOverIfStale() || m_lock->tryLock(0))
        return true;
    if (m_lock->error() != QLockFile::PermissionError || !QDir(m_dir).exists())
        return false;
    // A directory we may not create files in: the same lock in the state directory.
    makeStateDirectory();
    m_lock = makeLock(stateDirectory());
    return takeOverIfStale() || m_lock->tryLock(0);
}

bool UserLock::takeOverIfStale()
{
    const QString path = m_lock->fileName();
    if (!QFileInfo::exists(path))
        return false;
    const QString why = whyStale(path);
    if (why.isEmpty())
        return false;
    // One taker at a time; and a lock that a live process here still holds
    // (its file locked) is not removed, whatever it says.
    QLockFile taking(path + QStringLiteral(".rmlock"));
    if (!taking.tryLock(0) || whyStale(path) != why || !m_lock->removeStaleLockFile())
        return false;
    if (!m_lock->tryLock(0))
        return false;
    std::fprintf(stderr, "%s: took over the lock %s: %s\n",
                 qPrintable(QCoreApplication::applicationName().isEmpty()
                                    ? QStringLiteral("trenivo")
                                    : QCoreApplication::applicationName()),
                 qPrintable(QDir::toNativeSeparators(path)), qPrintable(why));
    return true;
}

qint64 UserLock::holderPid() const
{
    qint64 pid = 0;
    if (!heldByOther() || !m_lock->getLockInfo(&pid, nullptr, nullptr))
        return 0;
    return pid;
}

} // namespace wordlist
