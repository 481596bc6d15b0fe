// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "playback/mythread.h"

#include "platform/debuglog.h"
#include "platform/soundplayer.h"
#include "playback/playsteps.h"

// Each run plays playFile, or the fallback sound when no such file exists, then rests before the
// thread finishes.
MyThread::~MyThread() = default;

void MyThread::run()
{
    LogLine() << "Thread start ";
    if (PlaySteps::playableFileExists(playFile)) {
        SoundPlayer::play(playFile);
        LogLine() << "play: " << LogLine::quoted(playFile);
    } else {
        SoundPlayer::play(PlaySteps::fallbackFile());
    }
    // play() does not wait for the sound, so this rest delays the thread's end.
    msleep(static_cast<unsigned long>(PlayTiming::workerRestMs()));
}
