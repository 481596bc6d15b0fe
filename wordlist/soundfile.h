// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

// How a sound file comes into the sound directory.
namespace wordlist {

// The name a sound cell records for the file at `sourcePath`: the name the
// file has where it lies, neither changed nor made unique.
QString soundNameFor(const QString &sourcePath);

// Copies the file into `soundDir` (ending in "/") under that name. A file of
// that name already there is never overwritten: it stays and the cell names
// it all the same. Only a regular file is copied, and the copy's data and
// name are synced. True when the file was copied.
bool copyIntoSoundDir(const QString &sourcePath, const QString &soundDir);

} // namespace wordlist
