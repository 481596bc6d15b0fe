// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "wordlist/durability.h"

#include <QDir>
#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>

#include <QRandomGenerator>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace wordlist {

namespace {

// O_NONBLOCK keeps the open of a FIFO from waiting for its other end, and O_CLOEXEC keeps the
// descriptor out of programs started later. Only an interrupted call is repeated; any other
// failure returns a negative descriptor with errno set.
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
    // An empty name stands for the current directory. O_DIRECTORY makes the open fail when the
    // name is something else.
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
    // The type is read from the open descriptor, not from the name, so the file that is checked is
    // the file that is synced.
    const bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && syncDescriptor(fd);
    ::close(fd);
    return ok;
}

bool isRegularFile(const QString &path)
{
    struct stat st;
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 && S_ISREG(st.st_mode);
}

// The name is used once, for the open; type and size are then read from the descriptor, so a file
// swapped in under the name cannot slip past them. A refusal for type or size sets no errno of its
// own.
bool openRegularFile(QFile &file, QIODevice::OpenMode mode, qint64 maxSize, bool followLinks)
{
    int flags = O_RDONLY;
    if (mode & QIODevice::WriteOnly)
        flags = (mode & QIODevice::ReadOnly) ? O_RDWR : O_WRONLY;
    if (!followLinks)
        flags |= O_NOFOLLOW;
    // Never created here, never truncated before the checks.
    const int fd = openNoBlock(file.fileName(), flags);
    if (fd < 0)
        return false;
    struct stat st;
    // fstat has to succeed before `st` is read. A size equal to `maxSize` passes, and a negative
    // `maxSize` skips the test. O_NONBLOCK was wanted for the open only and is cleared before the
    // descriptor is handed on.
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
    // AutoCloseHandle gives the descriptor to `file`, which closes it from then on. When this open
    // fails it is still ours to close.
    if (!file.open(fd, mode, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return false;
    }
    return true;
}

unsigned currentUmask()
{
    // read, not set and set back: another thread may be making a file meanwhile
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly)) {
        // The value is octal: "Umask:\t0022" leaves "0022" after the cut and the trim, which is
        // read as 022.
        for (const QByteArray &line : status.readAll().split('\n')) {
            if (line.startsWith("Umask:"))
                return line.mid(6).trimmed().toUInt(nullptr, 8) & 0777;
        }
    }
    // Used when the status file cannot be opened or has no such line.
    return 022;
}

unsigned permissionsOf(const QString &path, unsigned otherwise)
{
    struct stat st;
    // Any failure of stat gives `otherwise`, not only a missing file.
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return otherwise;
    return unsigned(st.st_mode) & 0777;
}

// One write may take fewer bytes than asked: of 10 bytes it may take 6, and the next round offers
// the 4 from offset 6. A result of 0 counts as failure, so the loop cannot spin. Empty `bytes`
// succeed without a write.
bool writeAll(int fd, QByteArrayView bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
}

// The temporary name extends `path`, so both lie in one directory and a rename can later move the
// file into place. O_EXCL guarantees that the file is new; a taken name costs one attempt, any
// other error ends the search. `name` is set only on success, and the caller then has to close the
// descriptor and rename or unlink the file.
int createBeside(const QString &path, unsigned mode, QString *name)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString candidate = path + QStringLiteral(".new-")
                                  + QString::number(QRandomGenerator::global()->generate(), 36);
        // 0600 at first, then exactly `mode` whatever the umask, before any data
        const int fd = ::open(QFile::encodeName(candidate).constData(),
                              O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0 && errno == EEXIST)
            continue;
        if (fd < 0)
            return -1;
        // fchmod ignores the umask: with umask 077, asking open for 0644 would give only 0600.
        if (::fchmod(fd, mode_t(mode)) != 0) {
            // close and unlink may overwrite errno, which callers read for the reason.
            const int saved = errno;
            ::close(fd);
            ::unlink(QFile::encodeName(candidate).constData());
            errno = saved;
            return -1;
        }
        *name = candidate;
        return fd;
    }
    errno = EEXIST;
    return -1;
}

namespace {

// Errors that mean the kernel or the file system does not know the requested rename flag; the
// callers then take another way instead of giving up.
bool unsupported(int error)
{
    return error == EINVAL || error == ENOSYS || error == ENOTSUP;
}

// `from` to `to` only when nothing is at `to`; EEXIST when something is.
bool renameNoReplace(const QByteArray &from, const QByteArray &to)
{
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0)
        return true;
    if (!unsupported(errno))
        return false;
    // a file system without it: a link fails on an existing name as well
    if (::link(from.constData(), to.constData()) != 0)
        return false;
    ::unlink(from.constData());
    return true;
}

} // namespace

// errno steers the loop: ENOENT from the swap leads to a rename onto the free name, and EEXIST
// from that rename means a file has just appeared, so the swap is tried again. After three such
// rounds, or without support for swapping, the plain rename decides.
Placed placeOver(const QString &from, const QString &to)
{
    const QByteArray source = QFile::encodeName(from);
    const QByteArray target = QFile::encodeName(to);
    for (int attempt = 0; attempt < 3; ++attempt) {
        if (::renameat2(AT_FDCWD, source.constData(), AT_FDCWD, target.constData(), RENAME_EXCHANGE)
            == 0)
            return Placed::Exchanged;
        if (unsupported(errno))
            break;
        if (errno != ENOENT)
            return Placed::Failed;
        // nothing at `to` yet; something that appears meanwhile is swapped next time
        if (renameNoReplace(source, target))
            return Placed::Renamed;
        if (errno != EEXIST)
            return Placed::Failed;
    }
    return ::rename(source.constData(), target.constData()) == 0 ? Placed::Renamed : Placed::Failed;
}

bool writeNewFile(const QString &path, unsigned mode, const std::function<bool(int fd)> &fill,
                  bool replace)
{
    QString temporary;
    const int fd = createBeside(path, mode, &temporary);
    if (fd < 0)
        return false;
    const QByteArray name = QFile::encodeName(temporary);
    bool ok = fill(fd) && syncDescriptor(fd);
    // close stands first so that it runs even after a failed fill or sync; its own failure counts
    // too, as some file systems report write errors only there.
    ok = ::close(fd) == 0 && ok;
    if (ok) {
        // Until this step `path` is untouched, so any earlier failure leaves an existing file as
        // it was.
        ok = replace ? ::rename(name.constData(), QFile::encodeName(path).constData()) == 0
                     : renameNoReplace(name, QFile::encodeName(path));
    }
    if (!ok) {
        ::unlink(name.constData());
        return false;
    }
    syncDirectoryOf(path);
    return true;
}

// Copying starts at the current position of `source` and goes in blocks of 1 MiB. `hash` is fed
// each block before it is written, so after a failure it may hold part of the data.
bool copyDurably(QFile &source, const QString &target, unsigned mode, bool replace,
                 QCryptographicHash *hash)
{
    return writeNewFile(
            target, mode,
            [&](int fd) {
                QByteArray block;
                while (!(block = source.read(1 << 20)).isEmpty()) {
                    if (hash)
                        hash->addData(block);
                    if (!writeAll(fd, block))
                        return false;
                }
                // An empty block ends the loop both at the end of the file and on a read error;
                // only the error state tells them apart.
                return source.error() == QFileDevice::NoError;
            },
            replace);
}

bool copyToNewFile(const QString &source, const QString &target)
{
    QFile in(source);
    // The test for `target` merely saves work. The copy runs without `replace`, so a file that
    // appears later still makes the final rename fail.
    if (QFileInfo::exists(target) || !openRegularFile(in, QIODevice::ReadOnly))
        return false;
    // the source's permissions, whatever the umask
    return copyDurably(in, target, permissionsOf(source, 0600));
}

} // namespace wordlist
