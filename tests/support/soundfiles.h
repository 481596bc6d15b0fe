// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Sound files in the forms a user brings (FLAC, Ogg Vorbis, Opus, MP3, WAV
// of every sample form), made at test time: by sox, and Opus, which sox
// does not write, by libsndfile.

#include <QString>
#include <QStringList>

namespace TestSupport {

// Writes `seconds` of a `frequency` Hz sine at half scale (as toneWav's, so
// that toneRuns finds it) to `path`, at `rate` Hz in `channels` channels, in
// the form the extension names. `options` go before the output name, e.g.
// {"-b", "24"} or {"-e", "floating-point"}. An Opus file is always 48 kHz.
// Empty once the file is there; otherwise what went wrong.
QString makeTone(const QString &path, double seconds, double frequency = 440, int rate = 22050,
                 int channels = 1, const QStringList &options = {});

// Writes the first `percent` per cent of the file at `from` to `to`: a file
// whose download broke off.
bool writeCut(const QString &from, const QString &to, int percent);

} // namespace TestSupport
