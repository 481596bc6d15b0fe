// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QString>

#include <vector>

// Sound files decoded to samples: WAV of any PCM or float form, FLAC, Ogg
// Vorbis, Opus, MP3 and the other forms libsndfile reads. The player decodes
// every sound it plays here, and trenivo-words accepts a sound only when it
// decodes here, so that a sound the command lets in is one the window plays.
namespace audio {

// A file larger than this is not read.
inline constexpr qint64 maxFileBytes = 64 * 1024 * 1024;
// A sound is not decoded beyond as many samples as a 64 MiB file of 16-bit
// samples holds (over six minutes of CD-quality stereo) ...
inline constexpr qint64 maxSamples = maxFileBytes / 2;
// ... nor when it plays longer than this.
inline constexpr qint64 maxDurationMs = 10 * 60 * 1000;
inline constexpr int maxChannels = 8;
// What the output can be fed after a change of rate.
inline constexpr int minSampleRate = 1000;
inline constexpr int maxSampleRate = 384000;

struct DecodedSound
{
    int sampleRate = 0;
    int channels = 0;
    // interleaved, full scale at -1 and 1 (a float file may go beyond)
    std::vector<float> samples;

    qint64 frames() const { return channels > 0 ? qint64(samples.size()) / channels : 0; }
};

struct Decoding
{
    DecodedSound sound;
    // Why the file does not play, in words that follow its name ("is empty",
    // "is cut short", ...); empty when it decoded.
    QString problem;

    bool ok() const { return problem.isEmpty(); }
};

// Reads and decodes the file at `path`. Only a regular file is read, opened
// so that a FIFO or a device cannot hold the caller up.
Decoding decodeFile(const QString &path);

// Decodes the bytes of a whole file. `sampleLimit` bounds the samples decoded
// (the fuzz target keeps it small).
Decoding decodeBytes(const QByteArray &bytes, qint64 sampleLimit = maxSamples);

// Why the file at `path` does not play; empty when it does. Decodes it whole.
QString playProblem(const QString &path);

} // namespace audio
