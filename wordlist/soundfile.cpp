// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "wordlist/soundfile.h"

#include <QFile>
#include <QFileInfo>

namespace wordlist {

QString soundNameFor(const QString &sourcePath)
{
    return QFileInfo(sourcePath).fileName();
}

bool copyIntoSoundDir(const QString &sourcePath, const QString &soundDir)
{
    // QFile::copy never overwrites: it fails when the target is there, which
    // includes a file picked inside the sound directory itself.
    return QFile::copy(sourcePath, soundDir + soundNameFor(sourcePath));
}

} // namespace wordlist
