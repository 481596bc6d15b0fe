// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Bytes of a sound file -> what the decoder makes of them before the player
// or trenivo-words sees them: samples within the bounds, or a reason.
#include <QByteArray>

#include <cstdint>
#include <cstdlib>

#include "audio/sounddecoder.h"

// libsndfile 1.2 leaves behind the codec set-up libvorbis made for an Ogg
// file it then fails to open (a cut one, say): a leak of the library's, not
// ours, that the leak check would otherwise stop at.
extern "C" const char *__lsan_default_suppressions()
{
    return "leak:vorbis_info_init\n";
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // A small bound keeps every run short: a few bytes may announce hours.
    constexpr qint64 sampleLimit = 1 << 20;
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const audio::Decoding decoding = audio::decodeBytes(bytes, sampleLimit);
    const audio::DecodedSound &sound = decoding.sound;
    if (decoding.ok()
        && (sound.channels < 1 || sound.channels > audio::maxChannels
            || sound.sampleRate < audio::minSampleRate || sound.sampleRate > audio::maxSampleRate
            || sound.frames() <= 0 || qint64(sound.samples.size()) > sampleLimit
            || qint64(sound.samples.size()) % sound.channels != 0))
        std::abort();
    if (!decoding.ok() && decoding.problem.isEmpty())
        std::abort();
    return 0;
}
