// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

#include <functional>

// Plays sound files in the background: WAV, FLAC, Ogg Vorbis, Opus, MP3 and
// the other forms audio::decodeFile reads. play() returns at once, reports
// nothing and may be called from any thread; a missing file is silence, and
// one that does not decode is silence and a line on standard error.
namespace SoundPlayer {

void play(const QString &path);

// Tests put a recorder in place of the real output: while a recorder is set,
// play() hands it the path (on the calling thread) and plays nothing.
using Recorder = std::function<void(const QString &path)>;
void setRecorder(Recorder recorder);

} // namespace SoundPlayer
