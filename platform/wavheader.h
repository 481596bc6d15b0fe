// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QtGlobal>

class QIODevice;

// What the player needs to know about a WAV file before it hands it to the
// audio output: whether it is a RIFF/WAVE file with a format and a data chunk
// at all, and roughly how long it plays.
struct WavHeader
{
    bool valid = false;
    int channels = 0;
    int sampleRate = 0;
    // 1 integer PCM, 3 IEEE float; the sub-format of an extensible file
    int formatTag = 0;
    int bitsPerSample = 0;
    int blockAlign = 0;
    qint64 durationMs = 0;
    // where the samples start and how many bytes of them the file holds
    qint64 dataOffset = 0;
    qint64 dataBytes = 0;
    // the data chunk announces more bytes than the file holds
    bool cutShort = false;
};

// Reads the header from the device's current position. Nothing beyond the
// chunk headers is read; a truncated data chunk counts up to the end of the
// device.
WavHeader readWavHeader(QIODevice *device);
