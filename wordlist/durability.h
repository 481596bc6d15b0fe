// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QIODevice>
#include <QString>

class QFile;

// Files that are what they should be, and writes that survive a power cut.
namespace wordlist {

// Syncs the directory `dir` itself, so that a file created or renamed in it
// keeps its name after a power cut. False when it cannot be synced.
bool syncDirectory(const QString &dir);
// The same for the directory that holds `path`.
bool syncDirectoryOf(const QString &path);

// Writes the data of the file at `path` to the disk (fsync).
bool syncFile(const QString &path);

// Whether `path` names a regular file, following symbolic links: not a
// directory, a FIFO, a socket or a device.
bool isRegularFile(const QString &path);

// Opens `file` (its file name set) with `mode` only when it names a regular
// file of at most `maxSize` bytes (-1: any size). The open never blocks, not
// even on a FIFO, and what was checked is what is opened. False, with nothing
// open, for anything else.
bool openRegularFile(QFile &file, QIODevice::OpenMode mode, qint64 maxSize = -1);

// Copies the regular file `source` to `target`, which must not exist yet: the
// copy takes its name only when its data are on the disk, and the directory is
// synced afterwards. False, with nothing left at `target`, when `source` is no
// regular file, `target` exists or a step fails.
bool copyToNewFile(const QString &source, const QString &target);

} // namespace wordlist
