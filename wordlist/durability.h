// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QString>

#include <functional>

class QCryptographicHash;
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
// `followLinks` false: a symbolic link at the last step of the name is not
// opened either.
bool openRegularFile(QFile &file, QIODevice::OpenMode mode, qint64 maxSize = -1,
                     bool followLinks = true);

// The process's umask.
unsigned currentUmask();

// The permission bits (rwx of user, group and others) of the file at `path`,
// or `otherwise` when there is none.
unsigned permissionsOf(const QString &path, unsigned otherwise);

// Makes a new file `path` (which must not exist) with the permissions `mode`
// from the first byte on: `fill` writes its contents to the descriptor it is
// given; the file takes its name only when its data are on the disk, and the
// directory is synced afterwards. With `replace` an existing file of that
// name is replaced instead. False, with nothing left behind, when a step
// fails.
bool writeNewFile(const QString &path, unsigned mode, const std::function<bool(int fd)> &fill,
                  bool replace = false);

// Writes all of `bytes` to `fd`; false when that fails.
bool writeAll(int fd, QByteArrayView bytes);

// A new file beside `path` under a free temporary name with the permissions
// `mode`, open for writing; its descriptor (or -1, errno set) and its name.
int createBeside(const QString &path, unsigned mode, QString *name);

// How `placeOver` put a new file in the place of another.
enum class Placed {
    Failed, // errno says why; the new file is still under its own name
    Renamed, // there was nothing to swap, or the file system cannot swap
    Exchanged // the two names were swapped: `from` now names the old file
};

// Gives the file `from` the name `to` in one step. Where there is a file at
// `to` and the file system can, the two are swapped (renameat2 with
// RENAME_EXCHANGE), so that what was there is never lost, even when another
// program put it there a moment ago; elsewhere a plain rename.
Placed placeOver(const QString &from, const QString &to);

// Copies what is left of the open `source` to `target` so that the copy
// survives a crash: a new file beside it with the permissions `mode` from the
// first byte, its data synced before it takes the name `target` (replacing a
// file of that name only with `replace`), the directory synced after. `hash`,
// when given, is fed what is copied. False, with nothing left behind, when a
// step fails.
bool copyDurably(QFile &source, const QString &target, unsigned mode, bool replace = false,
                 QCryptographicHash *hash = nullptr);

// Copies the regular file `source` to `target`, which must not exist yet: the
// copy takes its name only when its data are on the disk, and the directory is
// synced afterwards. False, with nothing left at `target`, when `source` is no
// regular file, `target` exists or a step fails.
bool copyToNewFile(const QString &source, const QString &target);

} // namespace wordlist
