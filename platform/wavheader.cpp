// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/wavheader.h"

#include <QIODevice>
#include <QtEndian>

namespace {

// Walks the chunks of a RIFF/WAVE stream from the device's current position up to the data chunk
// and fills a WavHeader on the way. readWavHeader passes over bodies it does not need with skip
// and decodes the little-endian fields with le32 and le16. The valid flag is set last, so an early
// return may hand back a partly filled header, but one still marked invalid.
quint32 le32(const char *p)
{
    return qFromLittleEndian<quint32>(p);
}

quint16 le16(const char *p)
{
    return qFromLittleEndian<quint16>(p);
}

// A sequential device cannot seek, so its bytes are read away and a short count is a failure.
bool skip(QIODevice *device, qint64 bytes)
{
    if (bytes <= 0)
        return true;
    if (device->isSequential())
        return device->skip(bytes) == bytes;
    return device->seek(device->pos() + bytes);
}

} // namespace

WavHeader readWavHeader(QIODevice *device)
{
    WavHeader header;
    if (!device || !device->isReadable())
        return header;

    const QByteArray riff = device->read(12);
    if (riff.size() != 12 || !riff.startsWith("RIFF") || riff.mid(8, 4) != "WAVE")
        return header;

    quint32 byteRate = 0;
    bool haveFormat = false;
    // A handful of chunks (LIST, fact, ...) may come before the data.
    for (int chunk = 0; chunk < 64; ++chunk) {
        const QByteArray head = device->read(8);
        if (head.size() != 8)
            return header;
        const QByteArray id = head.left(4);
        const quint32 size = le32(head.constData() + 4);
        if (id == "fmt ") {
            if (size < 16)
                return header;
            // At most the 40 bytes of an extensible format are used; reading
            // the chunk whole would let a size field of up to 4 GB decide the
            // allocation.
            const qint64 padded = qint64(size) + (size & 1);
            // A size of 41 is padded to 42: 40 bytes are read and 2 skipped, which lands on the
            // next chunk's head.
            const qint64 wanted = qMin<qint64>(size, 40);
            const QByteArray fmt = device->read(wanted);
            if (fmt.size() < wanted || !skip(device, padded - wanted))
                return header;
            header.formatTag = le16(fmt.constData());
            header.channels = le16(fmt.constData() + 2);
            header.sampleRate = static_cast<int>(le32(fmt.constData() + 4));
            byteRate = le32(fmt.constData() + 8);
            header.blockAlign = le16(fmt.constData() + 12);
            header.bitsPerSample = le16(fmt.constData() + 14);
            // WAVE_FORMAT_EXTENSIBLE names the real format in the first two
            // bytes of its sub-format GUID.
            if (header.formatTag == 0xFFFE && fmt.size() >= 40)
                header.formatTag = le16(fmt.constData() + 24);
            // byteRate divides the data length below, so a zero has to end the reading here. A
            // rate too large for int turns negative and is refused as well.
            haveFormat = header.channels > 0 && header.sampleRate > 0 && byteRate > 0;
            if (!haveFormat)
                return header;
        } else if (id == "data") {
            if (!haveFormat)
                return header;
            qint64 bytes = size;
            if (!device->isSequential()) {
                // With a known device size, a chunk size of 0 also means everything up to the end,
                // without counting as cut short.
                const qint64 left = device->size() - device->pos();
                header.cutShort = bytes > left;
                if (bytes > left || bytes == 0)
                    bytes = left;
            }
            if (bytes <= 0)
                return header;
            header.dataOffset = device->pos();
            header.dataBytes = bytes;
            // Multiplying first keeps the fraction of a second: 44100 bytes at 88200 a second give
            // 500, not 0.
            header.durationMs = bytes * 1000 / byteRate;
            header.valid = true;
            return header;
        } else if (!skip(device, qint64(size) + (size & 1))) {
            return header;
        }
    }
    return header;
}
