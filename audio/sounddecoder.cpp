// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "audio/sounddecoder.h"

#include <QFile>
#include <QScopeGuard>

#include <sndfile.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace audio {

namespace {

Decoding failure(const QString &problem)
{
    Decoding decoding;
    decoding.problem = problem;
    return decoding;
}

// libsndfile reads the file's bytes from memory: the file is read whole
// first, so that nothing it does waits on the file system.
struct Memory
{
    const QByteArray *bytes = nullptr;
    sf_count_t position = 0;
};

sf_count_t memoryLength(void *user)
{
    return static_cast<Memory *>(user)->bytes->size();
}

sf_count_t memorySeek(sf_count_t offset, int whence, void *user)
{
    auto *memory = static_cast<Memory *>(user);
    sf_count_t base = 0;
    if (whence == SEEK_CUR)
        base = memory->position;
    else if (whence == SEEK_END)
        base = memory->bytes->size();
    else if (whence != SEEK_SET)
        return -1;
    if (offset < -base)
        return -1;
    memory->position = base + offset;
    return memory->position;
}

sf_count_t memoryRead(void *destination, sf_count_t count, void *user)
{
    auto *memory = static_cast<Memory *>(user);
    // a seek may have gone past the end
    const sf_count_t left = std::max<sf_count_t>(0, memory->bytes->size() - memory->position);
    const sf_count_t n = std::min(count, left);
    if (n <= 0)
        return 0;
    std::memcpy(destination, memory->bytes->constData() + memory->position, size_t(n));
    memory->position += n;
    return n;
}

sf_count_t memoryTell(void *user)
{
    return static_cast<Memory *>(user)->position;
}

struct CloseSoundFile
{
    void operator()(SNDFILE *file) const { sf_close(file); }
};
using SoundFile = std::unique_ptr<SNDFILE, CloseSoundFile>;

QString openProblem(int error)
{
    switch (error) {
    case SF_ERR_UNRECOGNISED_FORMAT:
        return QStringLiteral("is not a sound file");
    case SF_ERR_UNSUPPORTED_ENCODING:
        return QStringLiteral("is in a form that cannot be decoded");
    default:
        return QStringLiteral("is damaged");
    }
}

// The frames that the data chunk of a WAV file announces, which libsndfile
// cuts down to what the file holds; -1 when the samples have no fixed size or
// the chunk gives no length (a file written to a pipe says 0 or all ones).
qint64 announcedWavFrames(SNDFILE *file, const SF_INFO &info)
{
    const int container = info.format & SF_FORMAT_TYPEMASK;
    if (container != SF_FORMAT_WAV && container != SF_FORMAT_WAVEX)
        return -1;
    int bytesPerSample = 0;
    switch (info.format & SF_FORMAT_SUBMASK) {
    case SF_FORMAT_PCM_S8:
    case SF_FORMAT_PCM_U8:
    case SF_FORMAT_ULAW:
    case SF_FORMAT_ALAW:
        bytesPerSample = 1;
        break;
    case SF_FORMAT_PCM_16:
        bytesPerSample = 2;
        break;
    case SF_FORMAT_PCM_24:
        bytesPerSample = 3;
        break;
    case SF_FORMAT_PCM_32:
    case SF_FORMAT_FLOAT:
        bytesPerSample = 4;
        break;
    case SF_FORMAT_DOUBLE:
        bytesPerSample = 8;
        break;
    default:
        return -1;
    }
    SF_CHUNK_INFO chunk{};
    std::memcpy(chunk.id, "data", 4);
    chunk.id_size = 4;
    SF_CHUNK_ITERATOR *it = sf_get_chunk_iterator(file, &chunk);
    if (!it || sf_get_chunk_size(it, &chunk) != SF_ERR_NO_ERROR)
        return -1;
    if (chunk.datalen == 0 || chunk.datalen == 0xffffffffu)
        return -1;
    return qint64(chunk.datalen) / (qint64(bytesPerSample) * info.channels);
}

// The frames the file says it holds, where that is exact: libsndfile's count
// for FLAC and Ogg, the data chunk's for WAV; -1 where it is not known or
// only estimated (MP3).
qint64 announcedFrames(SNDFILE *file, const SF_INFO &info)
{
    const int container = info.format & SF_FORMAT_TYPEMASK;
    if (container == SF_FORMAT_FLAC || container == SF_FORMAT_OGG)
        return info.frames == SF_COUNT_MAX ? -1 : qint64(info.frames);
    return announcedWavFrames(file, info);
}

QString sizeProblem(qint64 frames, const SF_INFO &info, qint64 sampleLimit)
{
    if (frames > maxDurationMs * info.samplerate / 1000)
        return QStringLiteral("plays longer than %1 minutes").arg(maxDurationMs / 60000);
    if (frames * info.channels > sampleLimit)
        return QStringLiteral("is too large to play");
    return {};
}

// Reads every frame, within the bounds; the problem when it ran past them.
QString readFrames(SNDFILE *file, const SF_INFO &info, qint64 sampleLimit, DecodedSound &sound)
{
    constexpr sf_count_t blockFrames = 4096;
    std::vector<float> block(size_t(blockFrames * info.channels));
    if (info.frames > 0 && info.frames != SF_COUNT_MAX)
        sound.samples.reserve(size_t(info.frames * info.channels));
    for (;;) {
        const sf_count_t got = sf_readf_float(file, block.data(), blockFrames);
        if (got <= 0)
            return {};
        const QString problem = sizeProblem(sound.frames() + got, info, sampleLimit);
        if (!problem.isEmpty())
            return problem;
        sound.samples.insert(sound.samples.end(), block.cbegin(),
                             block.cbegin() + got * info.channels);
    }
}

} // namespace

Decoding decodeBytes(const QByteArray &bytes, qint64 sampleLimit)
{
    if (bytes.isEmpty())
        return failure(QStringLiteral("is empty"));
    Memory memory{&bytes, 0};
    SF_VIRTUAL_IO io{memoryLength, memorySeek, memoryRead, nullptr, memoryTell};
    SF_INFO info{};
    const SoundFile file(sf_open_virtual(&io, SFM_READ, &info, &memory));
    if (!file)
        return failure(openProblem(sf_error(nullptr)));
    if (info.channels < 1 || info.channels > maxChannels)
        return failure(QStringLiteral("has %1 channels").arg(info.channels));
    if (info.samplerate < minSampleRate || info.samplerate > maxSampleRate)
        return failure(QStringLiteral("has a sample rate of %1 Hz").arg(info.samplerate));
    const qint64 announced = announcedFrames(file.get(), info);
    // A length known before decoding refuses a long sound at once.
    if (info.frames >= 0 && info.frames != SF_COUNT_MAX) {
        const QString problem = sizeProblem(info.frames, info, sampleLimit);
        if (!problem.isEmpty())
            return failure(problem);
    }

    Decoding decoding;
    decoding.sound.sampleRate = info.samplerate;
    decoding.sound.channels = info.channels;
    decoding.problem = readFrames(file.get(), info, sampleLimit, decoding.sound);
    if (!decoding.ok())
        return failure(decoding.problem);
    const qint64 frames = decoding.sound.frames();
    // An Ogg file cut off before its end gives no length and no samples.
    if ((announced >= 0 && frames < announced) || (frames == 0 && info.frames == SF_COUNT_MAX))
        return failure(QStringLiteral("is cut short"));
    if (sf_error(file.get()) != SF_ERR_NO_ERROR)
        return failure(QStringLiteral("is damaged"));
    if (frames == 0)
        return failure(QStringLiteral("holds no sound"));
    return decoding;
}

Decoding decodeFile(const QString &path)
{
    // Non-blocking, so that opening a FIFO with no writer returns at once;
    // only a regular file is read.
    const int fd = ::open(QFile::encodeName(path).constData(),
                          O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return failure(errno == ENOENT ? QStringLiteral("is not there")
                                       : QStringLiteral("cannot be read"));
    const auto closeFd = qScopeGuard([fd] { ::close(fd); });
    struct stat status
    {
    };
    if (::fstat(fd, &status) != 0)
        return failure(QStringLiteral("cannot be read"));
    if (S_ISDIR(status.st_mode))
        return failure(QStringLiteral("is a directory"));
    if (!S_ISREG(status.st_mode))
        return failure(QStringLiteral("is not a regular file"));
    if (status.st_size > maxFileBytes)
        return failure(QStringLiteral("is larger than %1 MiB").arg(maxFileBytes >> 20));

    QByteArray bytes(qsizetype(status.st_size), Qt::Uninitialized);
    qsizetype have = 0;
    while (have < bytes.size()) {
        const ssize_t got = ::read(fd, bytes.data() + have, size_t(bytes.size() - have));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return failure(QStringLiteral("cannot be read"));
        if (got == 0)
            break; // it shrank since
        have += got;
    }
    bytes.truncate(have);
    return decodeBytes(bytes);
}

QString playProblem(const QString &path)
{
    return decodeFile(path).problem;
}

} // namespace audio
