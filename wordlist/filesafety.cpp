// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "wordlist/filesafety.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <cstring>

#include "wordlist/durability.h"
#include "wordlist/savesafety.h"

namespace wordlist {

void keepDamagedFile(const QString &path)
{
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-hhmmss"));
    QFile::copy(path, path + QStringLiteral(".damaged-") + stamp);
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

bool writeListFile(const QString &path, const QByteArray &bytes, QString *error)
{
    const auto fail = [error](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    if (QFile::exists(path)) {
        QFile probe(path);
        if (!openRegularFile(probe, QIODevice::ReadWrite, maxListBytes))
            return fail(whyNotWritable(path, errno));
    }
    QSaveFile file(path);
    file.setDirectWriteFallback(false);
    // Unbuffered: a buffered write that fails only when commit() flushes it
    // (a full disk) is not noticed by Qt 6.4's QSaveFile, which then puts the
    // cut-off file in place of the list.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        if (QFile::exists(path))
            return writeInPlaceWithCopy(path, bytes, error);
        return fail(file.errorString());
    }
    if (file.write(bytes) != bytes.size()) {
        const QString why = file.errorString();
        file.cancelWriting();
        return fail(why);
    }
    // The data are synced before the rename, the directory after it.
    if (!file.commit())
        return fail(file.errorString());
    syncDirectoryOf(path);
    return true;
}

void replaceBackup(const QString &path, const QString &backup)
{
    QFile source(path);
    if (!openRegularFile(source, QIODevice::ReadOnly, maxListBytes))
        return;
    QSaveFile copy(backup);
    if (!copy.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) { // see writeListFile
        // e.g. a read-only backup in a writable directory: deleted and copied anew
        QFile::remove(backup);
        if (QFile::copy(path, backup))
            syncDirectoryOf(backup);
        return;
    }
    QByteArray chunk;
    while (!(chunk = source.read(1 << 20)).isEmpty()) {
        if (copy.write(chunk) != chunk.size()) {
            copy.cancelWriting();
            return;
        }
    }
    if (source.error() != QFileDevice::NoError)
        return;
    if (copy.commit()) {
        QFile::setPermissions(backup, source.permissions());
        syncDirectoryOf(backup);
    }
}

} // namespace wordlist
