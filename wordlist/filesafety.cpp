// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "wordlist/filesafety.h"

#include <QDateTime>
#include <QFile>
#include <QSaveFile>

namespace wordlist {

void keepDamagedFile(const QString &path)
{
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-hhmmss"));
    QFile::copy(path, path + QStringLiteral(".damaged-") + stamp);
}

bool writeListFile(const QString &path, const QByteArray &bytes)
{
    if (QFile::exists(path)) {
        QFile probe(path);
        if (!probe.open(QIODevice::ReadWrite))
            return false;
    }
    QSaveFile file(path);
    file.setDirectWriteFallback(true);
    // Unbuffered: a buffered write that fails only when commit() flushes it
    // (a full disk) is not noticed by Qt 6.4's QSaveFile, which then puts the
    // cut-off file in place of the list.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return false;
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

void replaceBackup(const QString &path, const QString &backup)
{
    QFile source(path);
    if (!source.open(QIODevice::ReadOnly))
        return;
    QSaveFile copy(backup);
    if (!copy.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) { // see writeListFile
        // e.g. a read-only backup in a writable directory: deleted and copied anew
        QFile::remove(backup);
        QFile::copy(path, backup);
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
    if (copy.commit())
        QFile::setPermissions(backup, source.permissions());
}

} // namespace wordlist
