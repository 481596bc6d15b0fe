// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "wordlist/userlock.h"

#include <QDir>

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

} // namespace

UserLock::UserLock(const QString &userDirectory)
    : m_dir(userDirectory.isEmpty() ? wordlist::userDirectory() : userDirectory),
      m_lock(makeLock(m_dir))
{ }

bool UserLock::tryLock()
{
    m_lock = makeLock(m_dir);
    if (m_lock->tryLock(0))
        return true;
    if (m_lock->error() != QLockFile::PermissionError || !QDir(m_dir).exists())
        return false;
    // A directory we may not create files in: the same lock in the state directory.
    makeStateDirectory();
    m_lock = makeLock(stateDirectory());
    return m_lock->tryLock(0);
}

qint64 UserLock::holderPid() const
{
    qint64 pid = 0;
    if (!heldByOther() || !m_lock->getLockInfo(&pid, nullptr, nullptr))
        return 0;
    return pid;
}

} // namespace wordlist
