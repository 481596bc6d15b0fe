// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "wordlist/soundfile.h"

#include <QFile>
#include <QFileInfo>

#include "wordlist/durability.h"

namespace wordlist {

QString soundNameFor(const QString &sourcePath)
{
    return QFileInfo(sourcePath).fileName();
}

bool copyIntoSoundDir(const QString &sourcePath, const QString &soundDir)
{
    // Never overwrites: fails when the target is there, which includes a file
    // picked inside the sound directory itself. Only a regular file is copied
    // (a FIFO or a device is one that cannot be read), and the copy is on the
    // disk, under its name, when this returns true.
    return copyToNewFile(sourcePath, soundDir + soundNameFor(sourcePath));
}

} // namespace wordlist
