// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QAudioFormat>
#include <QByteArray>

#include "audio/sounddecoder.h"

// Decoded sounds made into what the audio output takes, so that the output
// gets its own rate, channels and sample format whatever the file had.
namespace SoundConvert {

// The device's preferred format; where it names none, the sound's own rate
// and channels (at most two) in 16-bit samples.
QAudioFormat outputFormat(const QAudioFormat &preferred, const audio::DecodedSound &sound);

// The sound resampled to the format's rate (libsamplerate), its channels
// mapped (a mono sound in every channel, several mixed down into one), and
// its samples written in the format, clipped to full scale. Empty when the
// rate cannot be changed.
QByteArray toFormat(const audio::DecodedSound &sound, const QAudioFormat &format);

} // namespace SoundConvert
