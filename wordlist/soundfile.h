// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <QtGlobal>

// How a sound file comes into the sound directory.
namespace wordlist {

// A sound is at most this large: over six minutes of CD-quality stereo. The
// player leaves a larger file silent and the import leaves it out.
constexpr qint64 maxSoundBytes = 64 * 1024 * 1024;

// The name a sound cell records for the file at `sourcePath`: the name the
// file has where it lies, neither changed nor made unique.
QString soundNameFor(const QString &sourcePath);

// Copies the file into `soundDir` (ending in "/") under that name. A file of
// that name already there is never overwritten: it stays and the cell names
// it all the same. Only a regular file is copied, and the copy's data and
// name are synced. True when the file was copied.
bool copyIntoSoundDir(const QString &sourcePath, const QString &soundDir);

} // namespace wordlist
