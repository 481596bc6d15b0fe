// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/soundconvert.h"

#include <samplerate.h>

#include <cmath>
#include <cstring>

namespace SoundConvert {

namespace {

// The samples at `rate`, with the sound's own channels.
bool resample(const audio::DecodedSound &sound, int rate, std::vector<float> &out)
{
    // Turns a decoded sound into raw samples an audio output can play. outputFormat() settles the
    // target, filling what the device leaves open from the sound; toFormat() changes the rate
    // through resample() when it differs, then lets mapped() choose each output sample and
    // writeSample() encode it. Samples are interleaved floats, frame after frame, until that last
    // step.
    const qint64 frames = sound.frames();
    const double ratio = double(rate) / sound.sampleRate;
    // 1000 frames going from 22050 to 44100 Hz have ratio 2 and get room for 2016 frames; the 16
    // spare ones leave space for rounding.
    const qint64 capacity = qint64(std::ceil(double(frames) * ratio)) + 16;
    out.assign(size_t(capacity * sound.channels), 0.0f);
    SRC_DATA data{};
    data.data_in = sound.samples.data();
    data.data_out = out.data();
    data.input_frames = long(frames);
    data.output_frames = long(capacity);
    data.src_ratio = ratio;
    data.end_of_input = 1;
    if (src_simple(&data, SRC_SINC_FASTEST, sound.channels) != 0)
        return false;
    // Cuts off the unused room, which would otherwise play as silence at the end.
    out.resize(size_t(data.output_frames_gen * sound.channels));
    return true;
}

// Sample `channel` of `frame` for an output of `outChannels`.
float mapped(const float *frame, int inChannels, int channel, int outChannels)
{
    if (inChannels == 1)
        return frame[0];
    if (outChannels == 1) {
        float sum = 0;
        for (int c = 0; c < inChannels; ++c)
            sum += frame[c];
        return sum / float(inChannels);
    }
    // Stereo into six channels leaves the last four silent; six into stereo keeps the first two
    // and drops the rest.
    return channel < inChannels ? frame[channel] : 0.0f;
}

template<typename T>
void store(T value, char *to)
{
    std::memcpy(to, &value, sizeof value);
}

// Qt's audio formats are in the machine's own byte order.
void writeSample(float value, QAudioFormat::SampleFormat format, char *to)
{
    // Rounding NaN or infinity to an integer has no defined result, so these become silence.
    const double v = std::isfinite(value) ? qBound(-1.0, double(value), 1.0) : 0.0;
    switch (format) {
    case QAudioFormat::UInt8:
        // Unsigned samples rest at 128: -1 gives 1, 0 gives 128 and 1 gives 255.
        store(quint8(std::lround(128.0 + v * 127.0)), to);
        break;
    case QAudioFormat::Int16:
        store(qint16(std::lround(v * 32767.0)), to);
        break;
    case QAudioFormat::Int32:
        store(qint32(std::llround(v * 2147483647.0)), to);
        break;
    default:
        store(float(v), to);
        break;
    }
}

} // namespace

QAudioFormat outputFormat(const QAudioFormat &preferred, const audio::DecodedSound &sound)
{
    QAudioFormat format;
    format.setSampleRate(preferred.sampleRate() > 0 ? preferred.sampleRate() : sound.sampleRate);
    format.setChannelCount(preferred.channelCount() > 0 ? preferred.channelCount()
                                                        : qMin(sound.channels, 2));
    format.setSampleFormat(preferred.sampleFormat() != QAudioFormat::Unknown
                                   ? preferred.sampleFormat()
                                   : QAudioFormat::Int16);
    return format;
}

QByteArray toFormat(const audio::DecodedSound &sound, const QAudioFormat &format)
{
    // The sound's rate and channel count are divisors further on, so neither may be zero.
    if (sound.channels < 1 || sound.sampleRate < 1 || !format.isValid())
        return {};
    std::vector<float> resampled;
    const std::vector<float> *samples = &sound.samples;
    if (format.sampleRate() != sound.sampleRate) {
        if (!resample(sound, format.sampleRate(), resampled))
            return {};
        samples = &resampled;
    }
    const int inChannels = sound.channels;
    const int outChannels = format.channelCount();
    const int bytes = format.bytesPerSample();
    const qsizetype frames = qsizetype(samples->size()) / inChannels;
    // Left unfilled because the loop writes each byte: 1000 stereo frames of 16-bit samples take
    // 4000 bytes.
    QByteArray pcm(frames * outChannels * bytes, Qt::Uninitialized);
    char *to = pcm.data();
    for (qsizetype f = 0; f < frames; ++f) {
        const float *frame = samples->data() + f * inChannels;
        for (int c = 0; c < outChannels; ++c, to += bytes)
            writeSample(mapped(frame, inChannels, c, outChannels), format.sampleFormat(), to);
    }
    return pcm;
}

} // namespace SoundConvert
