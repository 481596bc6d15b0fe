// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

#include <functional>

// Plays WAV files in the background. play() returns at once, reports nothing
// and may be called from any thread; a missing or unreadable file is silence.
namespace SoundPlayer {

void play(const QString &path);

// Tests put a recorder in place of the real output: while a recorder is set,
// play() hands it the path (on the calling thread) and plays nothing.
using Recorder = std::function<void(const QString &path)>;
void setRecorder(Recorder recorder);

} // namespace SoundPlayer
