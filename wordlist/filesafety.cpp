// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "wordlist/filesafety.h"

#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

#include "wordlist/durability.h"
#include "wordlist/savesafety.h"

namespace wordlist {

void keepDamagedFile(const QString &path)
{
    QFile source(path);
    if (!openRegularFile(source, QIODevice::ReadOnly))
        return;
    // never over an earlier copy, and with the list's permissions
    copyDurably(source, path + QStringLiteral(".damaged-") + keptCopyTime(),
                permissionsOf(path, 0600));
}

namespace {

// Why the existing list file `path` cannot be written over; `error` is the
// errno of the attempt.
QString whyNotWritable(const QString &path, int error)
{
    if (!isRegularFile(path))
        return QStringLiteral("It is not a regular file.");
    if (QFileInfo(path).size() > maxListBytes)
        return QStringLiteral("It is larger than 1 GiB.");
    return QString::fromLocal8Bit(strerror(error));
}

} // namespace

namespace {

// A test seam: with TRENIVO_TEST_PLACING_PAUSE naming a file, the save makes
// that file just before it puts the new list in place and waits (10 s at
// most) until it is removed, so that a test can change the list in between.
void pauseBeforePlacing()
{
    const QString marker = qEnvironmentVariable("TRENIVO_TEST_PLACING_PAUSE");
    if (marker.isEmpty())
        return;
    QFile flag(marker);
    if (!flag.open(QIODevice::WriteOnly))
        return;
    flag.close();
    for (int i = 0; i < 2000 && QFileInfo::exists(marker); ++i)
        QThread::msleep(5);
}

} // namespace

bool writeListFile(const QString &path, const QByteArray &bytes, QString *error)
{
    const auto fail = [error](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    const bool exists = QFile::exists(path);
    if (exists) {
        QFile probe(path);
        if (!openRegularFile(probe, QIODevice::ReadWrite, maxListBytes))
            return fail(whyNotWritable(path, errno));
    }
    // The new list keeps the old one's permissions; a new one gets the umask's.
    QString temporary;
    const int fd = createBeside(path, permissionsOf(path, 0666 & ~currentUmask()), &temporary);
    if (fd < 0) {
        // a directory we may not create files in
        if (exists)
            return writeInPlaceWithCopy(path, bytes, error);
        return fail(QString::fromLocal8Bit(strerror(errno)));
    }
    const QByteArray temporaryName = QFile::encodeName(temporary);
    // The data are synced before the new file takes the list's name.
    const bool written = writeAll(fd, bytes) && ::fsync(fd) == 0;
    const int writeError = errno;
    if (::close(fd) != 0 || !written) {
        ::unlink(temporaryName.constData());
        return fail(QString::fromLocal8Bit(strerror(written ? errno : writeError)));
    }
    pauseBeforePlacing();
    const Placed placed = placeOver(temporary, path);
    if (placed == Placed::Failed) {
        const QString why = QString::fromLocal8Bit(strerror(errno));
        ::unlink(temporaryName.constData());
        return fail(why);
    }
    // and the directory after the rename
    syncDirectoryOf(path);
    // What the swap took out of the list's place is the user's only when it
    // is not what this program last read or wrote.
    if (placed == Placed::Exchanged)
        keepIfReplacedElsewhere(path, temporary);
    return true;
}

void replaceBackup(const QString &path, const QString &backup)
{
    QFile source(path);
    if (!openRegularFile(source, QIODevice::ReadOnly, maxListBytes))
        return;
    // with the list's permissions from its first byte, never wider for a moment
    // A failure (a full disk) leaves the old backup; a read-only one in a
    // writable directory is replaced all the same.
    copyDurably(source, backup, permissionsOf(path, 0600), true);
}

} // namespace wordlist
