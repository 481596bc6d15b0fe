// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QList>
#include <QString>

#include "audio/sounddecoder.h"
#include "wordlist/wordrow.h"

// What the tests of trenivo-words speak read of the WAV files it makes.
namespace TestSupport {

// What the player decodes of a WAV file, and the form its header names.
struct Wav
{
    audio::Decoding decoding;
    int format = 0;
    int bits = 0;
    qint64 durationMs() const
    {
        return decoding.ok() ? decoding.sound.frames() * 1000 / decoding.sound.sampleRate : 0;
    }
};

Wav readWav(const QString &path);

// The text a sound made by speak says, from the mark inside the file.
QString spokenText(const QString &path);

// The sound cells of `rows` name exactly the files of `soundDir`, and each
// is a whole WAV file.
void verifyNamedFilesAreWhole(const QList<wordlist::WordRow> &rows, const QString &soundDir);

} // namespace TestSupport
