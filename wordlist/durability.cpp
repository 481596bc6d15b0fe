// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "wordlist/durability.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace wordlist {

namespace {

int openNoBlock(const QString &path, int flags)
{
    int fd;
    do {
        fd = ::open(QFile::encodeName(path).constData(), flags | O_NONBLOCK | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

bool syncDescriptor(int fd)
{
    int r;
    do {
        r = ::fsync(fd);
    } while (r != 0 && errno == EINTR);
    return r == 0;
}

} // namespace

bool syncDirectory(const QString &dir)
{
    const int fd = openNoBlock(dir.isEmpty() ? QStringLiteral(".") : dir, O_RDONLY | O_DIRECTORY);
    if (fd < 0)
        return false;
    const bool ok = syncDescriptor(fd);
    ::close(fd);
    return ok;
}

bool syncDirectoryOf(const QString &path)
{
    return syncDirectory(QFileInfo(path).absolutePath());
}

bool syncFile(const QString &path)
{
    const int fd = openNoBlock(path, O_RDONLY);
    if (fd < 0)
        return false;
    struct stat st;
    const bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && syncDescriptor(fd);
    ::close(fd);
    return ok;
}

bool isRegularFile(const QString &path)
{
    struct stat st;
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 && S_ISREG(st.st_mode);
}

bool openRegularFile(QFile &file, QIODevice::OpenMode mode, qint64 maxSize)
{
    int flags = O_RDONLY;
    if (mode & QIODevice::WriteOnly)
        flags = (mode & QIODevice::ReadOnly) ? O_RDWR : O_WRONLY;
    // Never created here, never truncated before the checks.
    const int fd = openNoBlock(file.fileName(), flags);
    if (fd < 0)
        return false;
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || (maxSize >= 0 && st.st_size > maxSize)
        || ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) {
        ::close(fd);
        return false;
    }
    if (mode & QIODevice::Truncate) {
        if (::ftruncate(fd, 0) != 0) {
            ::close(fd);
            return false;
        }
    }
    if (!file.open(fd, mode, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return false;
    }
    return true;
}

bool copyToNewFile(const QString &source, const QString &target)
{
    QFile in(source);
    if (QFileInfo::exists(target) || !openRegularFile(in, QIODevice::ReadOnly))
        return false;
    QSaveFile out(target);
    // Unbuffered, so that a write that fails is seen at once.
    if (!out.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return false;
    QByteArray block;
    while (!(block = in.read(1 << 20)).isEmpty()) {
        if (out.write(block) != block.size()) {
            out.cancelWriting();
            return false;
        }
    }
    if (in.error() != QFileDevice::NoError || QFileInfo::exists(target)) {
        out.cancelWriting();
        return false;
    }
    // The data are synced before the copy gets its name.
    if (!out.commit())
        return false;
    QFile::setPermissions(target, in.permissions());
    syncDirectoryOf(target);
    return true;
}

} // namespace wordlist
