// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QLockFile>
#include <QString>

#include <memory>

namespace wordlist {

// The lock that lets one program at a time write the lists of a per-user
// directory: the file "trenivo.lock" in it. The program holds it for its whole
// run; any other tool takes it for as long as it writes a list, and refuses to
// write when it cannot have it.
//
// A lock is judged by its owner's process only, never by its age: the lock of
// a program that crashed or was killed is taken over at once, and that of a
// program that has run for days is not. The lock is for this computer's
// programs: an empty one and one written on another computer (a synced
// folder) are taken over as well, with a line on standard error; two
// computers are reconciled by the ".changed-" copies of a save.
//
// In a per-user directory that cannot be written the lock is "trenivo.lock" in
// the state directory instead (see userdir.h), for every program alike.
class UserLock
{
public:
    // `userDirectory` ends with "/"; by default the one of this user.
    explicit UserLock(const QString &userDirectory = QString());

    // The lock file's path: where the lock was taken or found held, else
    // where it is taken first.
    QString path() const { return m_lock->fileName(); }

    // Takes the lock without waiting. False when another process holds it
    // (heldByOther() then tells so) or when the lock file cannot be made.
    bool tryLock();
    bool isLocked() const { return m_lock->isLocked(); }
    bool heldByOther() const { return m_lock->error() == QLockFile::LockFailedError; }
    // The holder's process id when heldByOther(), else 0.
    qint64 holderPid() const;

    void unlock() { m_lock->unlock(); }

private:
    bool takeOverIfStale();

    QString m_dir;
    std::unique_ptr<QLockFile> m_lock;
};

} // namespace wordlist
