#include "platform/wavheader.h"

#include <QIODevice>
#include <QtEndian>

namespace {

quint32 le32(const char *p)
{
    return qFromLittleEndian<quint32>(p);
}

quint16 le16(const char *p)
{
    return qFromLittleEndian<quint16>(p);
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
            const QByteArray fmt = device->read(size + (size & 1));
            if (fmt.size() < 16)
                return header;
            header.channels = le16(fmt.constData() + 2);
            header.sampleRate = static_cast<int>(le32(fmt.constData() + 4));
            byteRate = le32(fmt.constData() + 8);
            haveFormat = header.channels > 0 && header.sampleRate > 0 && byteRate > 0;
            if (!haveFormat)
                return header;
        } else if (id == "data") {
            if (!haveFormat)
                return header;
            qint64 bytes = size;
            if (!device->isSequential()) {
                const qint64 left = device->size() - device->pos();
                if (bytes > left || bytes == 0)
                    bytes = left;
            }
            if (bytes <= 0)
                return header;
            header.durationMs = bytes * 1000 / byteRate;
            header.valid = true;
            return header;
        } else {
            const qint64 skip = qint64(size) + (size & 1);
            if (device->isSequential()) {
                if (device->skip(skip) != skip)
                    return header;
            } else if (!device->seek(device->pos() + skip)) {
                return header;
            }
        }
    }
    return header;
}
