// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

// The steps that keep a list file whole while it is saved over, and a
// damaged one for the user.
namespace wordlist {

// A list file is a regular file of at most this size; anything else (a FIFO,
// a device, a directory, a file past the size) is a file that cannot be opened.
constexpr qint64 maxListBytes = qint64(1) << 30;

// A list file that cannot be parsed would be replaced by the (empty) table at
// the next save and its backup by the save after that; a copy under a name of
// its own (".damaged-" and the time) keeps it for the user.
void keepDamagedFile(const QString &path);

// Writes `bytes` over `path` so that the file holds either its old or its new
// contents, never a part: the data are synced before the rename, the directory
// after it. A list file that cannot be opened for writing keeps its old
// contents, as it would with a plain write; only a directory we cannot create
// files in makes the save write in place, after a copy of the list has been
// kept outside it (see savesafety.h). `error` says why a write failed.
bool writeListFile(const QString &path, const QByteArray &bytes, QString *error = nullptr);

// Replaces the backup by a copy of the list file in one step: deleting the
// old backup first and then copying would leave no backup at all when the
// program dies in between. A failure leaves the old backup and is ignored.
void replaceBackup(const QString &path, const QString &backup);

} // namespace wordlist
