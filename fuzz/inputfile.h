// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The readers that take a path get the fuzzer's bytes as a file: one file in
// a directory of this process's own, written again for every input.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QTemporaryDir>

#include <cstdlib>

namespace fuzzinput {

// Where memory holds the files (/dev/shm), the readers' own temporary files
// go there too: a run writes several files for every input.
inline QString temporaryPath()
{
    const QString memory = QStringLiteral("/dev/shm");
    if (QFileInfo(memory).isDir() && QFileInfo(memory).isWritable())
        qputenv("TMPDIR", QFile::encodeName(memory));
    return QDir::tempPath();
}

inline const QTemporaryDir &directory()
{
    static const QTemporaryDir dir(temporaryPath() + QStringLiteral("/trenivo-fuzz-XXXXXX"));
    if (!dir.isValid())
        std::abort();
    return dir;
}

// The path of a file `name` in that directory that holds `bytes`.
inline QString file(const QString &name, const QByteArray &bytes)
{
    const QString path = directory().filePath(name);
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(bytes) != bytes.size())
        std::abort();
    return path;
}

} // namespace fuzzinput
