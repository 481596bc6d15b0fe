// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Bytes of a sound file -> what the player reads of its header before it
// hands the file to the audio output.
#include <QBuffer>
#include <QByteArray>

#include <cstdint>
#include <cstdlib>

#include "platform/wavheader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    QBuffer file(&bytes);
    file.open(QIODevice::ReadOnly);
    const WavHeader header = readWavHeader(&file);
    if (header.valid
        && (header.channels <= 0 || header.sampleRate <= 0 || header.durationMs < 0
            || header.dataOffset < 12 || header.dataBytes <= 0))
        std::abort();
    return 0;
}
