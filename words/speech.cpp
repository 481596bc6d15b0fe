// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "words/speech.h"

#include "words/spokensound.h"

#include <QtEndian>

#include <espeak-ng/speak_lib.h>

namespace words {

namespace {

// Turns a text into a trimmed WAV file with espeak-ng. The library delivers samples through a
// callback, so wav() points this variable at a local vector, collect() appends to it during
// synthesis, and the pointer is cleared before the vector goes. Both the pointer and the library's
// state belong to the whole process. A Speech must have started before setVoice() or wav() can do
// anything, and the voice chosen last is the one that speaks.
std::vector<short> *collecting = nullptr;

int collect(short *samples, int count, espeak_EVENT *)
{
    if (collecting && samples && count > 0)
        collecting->insert(collecting->end(), samples, samples + count);
    return 0; // go on
}

void put32(QByteArray &out, quint32 v)
{
    char b[4];
    qToLittleEndian(v, b);
    out.append(b, 4);
}

void put16(QByteArray &out, quint16 v)
{
    char b[2];
    qToLittleEndian(v, b);
    out.append(b, 2);
}

// Samples quieter than this at the ends are silence.
constexpr int silence = 64;

} // namespace

QByteArray wavFile(const std::vector<short> &samples, int sampleRate, const QByteArray &chunks)
{
    const quint32 dataBytes = quint32(samples.size() * 2);
    QByteArray out;
    // The 44 bytes are the RIFF header (12), the format chunk (24) and the header of the data
    // chunk (8).
    out.reserve(44 + int(chunks.size()) + int(dataBytes));
    out.append("RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes, hence 36 and not 44. One second at 22050 Hz
    // without extra chunks is 44100 bytes of samples and a size of 44136.
    put32(out, 36 + quint32(chunks.size()) + dataBytes);
    out.append("WAVEfmt ", 8);
    put32(out, 16);
    put16(out, 1); // PCM
    put16(out, 1); // mono
    put32(out, quint32(sampleRate));
    // Bytes per second, then bytes per sample frame, then bits per sample; all follow from one
    // channel of two bytes.
    put32(out, quint32(sampleRate) * 2);
    put16(out, 2);
    put16(out, 16);
    out.append(chunks);
    out.append("data", 4);
    put32(out, dataBytes);
    for (const short s : samples)
        put16(out, quint16(s));
    return out;
}

Speech::Speech()
{
    // Synchronous output passes the samples to the callback instead of playing them. Without the
    // DONT_EXIT flag the library would end the process when its data is missing, and no error
    // could be reported.
    const int rate =
            espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 0, nullptr, espeakINITIALIZE_DONT_EXIT);
    if (rate <= 0) {
        m_error = QStringLiteral("espeak-ng cannot start (are its voices, espeak-ng-data, "
                                 "installed?)");
        return;
    }
    m_sampleRate = rate;
    espeak_SetSynthCallback(collect);
}

Speech::~Speech()
{
    // A failed start leaves the rate at 0, and then there is nothing to shut down.
    if (m_sampleRate > 0)
        espeak_Terminate();
}

bool Speech::setVoice(const QString &name)
{
    if (!isReady())
        return false;
    const QByteArray wanted = name.toUtf8();
    if (espeak_SetVoiceByName(wanted.constData()) == EE_OK)
        return true;
    // Not a voice's name or file ("en-gb" is the language of the voice
    // "gmw/en"): the voice whose first language it is.
    for (const espeak_VOICE **voice = espeak_ListVoices(nullptr); voice && *voice; ++voice) {
        // The languages: a priority byte before each name, a zero byte at the end.
        const char *languages = (*voice)->languages;
        // `languages + 1` steps over the priority byte. Only the first language of each voice is
        // compared, without regard to case.
        if (languages && *languages && qstricmp(languages + 1, wanted.constData()) == 0
            && espeak_SetVoiceByName((*voice)->identifier) == EE_OK)
            return true;
    }
    m_error = QStringLiteral("espeak-ng has no voice \"%1\"").arg(name);
    return false;
}

QByteArray Speech::wav(const QString &text)
{
    if (!isReady())
        return QByteArray();
    std::vector<short> samples;
    collecting = &samples;
    const QByteArray utf8 = text.toUtf8();
    // The size counts the closing zero byte, which QByteArray keeps after its data.
    const espeak_ERROR result = espeak_Synth(utf8.constData(), size_t(utf8.size()) + 1, 0,
                                             POS_CHARACTER, 0, espeakCHARS_UTF8, nullptr, nullptr);
    espeak_Synchronize();
    collecting = nullptr;
    if (result != EE_OK) {
        m_error = QStringLiteral("espeak-ng could not speak \"%1\"").arg(text);
        return QByteArray();
    }
    // The silence at both ends goes, but for a short rest after the word.
    size_t first = 0;
    // The cast to int comes before abs, so that -32768 has a positive counterpart. For 3, 10, 500,
    // -64, 20 the loops leave `first` at 2 and `last` at 4, keeping 500 and -64.
    while (first < samples.size() && std::abs(int(samples[first])) < silence)
        ++first;
    size_t last = samples.size();
    while (last > first && std::abs(int(samples[last - 1])) < silence)
        --last;
    if (first == last) {
        m_error = QStringLiteral("espeak-ng gave no sound for \"%1\"").arg(text);
        return QByteArray();
    }
    // A tenth of a second, 2205 samples at 22050 Hz, taken from the quiet end just trimmed. Where
    // less than that was there, the sound ends with what there is.
    const size_t rest = size_t(m_sampleRate) / 10;
    last = std::min(samples.size(), last + rest);
    return wavFile(std::vector<short>(samples.begin() + std::ptrdiff_t(first),
                                      samples.begin() + std::ptrdiff_t(last)),
                   m_sampleRate, speakMarkChunk(text));
}

} // namespace words
