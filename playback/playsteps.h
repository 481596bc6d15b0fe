// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

#include <functional>

// The decisions of play-all that need no window and no thread, so that they
// can be checked on their own.
namespace PlaySteps {

// The sound played instead of any file that is missing.
QString fallbackFile();

// The text spelled for a row: the first two comma-separated parts of the
// Slovak cell, empty parts included ("dom,budova,stavba" -> "dom,budova").
QString spellTextOf(const QString &cellText);

// One letter step at `pos` of `text`.
struct Letter
{
    QString logName; // "<character>.wav", what the log shows
    QString fileName; // the letter file asked for ("ch.wav" for c followed by h)
    int used; // characters consumed: 2 for ch, else 1
};
Letter letterAt(const QString &text, int pos);

// Which file in the working directory spells `fileName` when file names are
// case-sensitive: the name itself when it exists, else its lower-case form
// when that exists ("C.wav" -> "c.wav"), else the name itself (the worker then
// plays the fallback). A name that would leave the working directory ("/.wav")
// becomes the fallback.
using FileExists = std::function<bool(const QString &path)>;
QString letterFile(const QString &fileName, const FileExists &exists);

// True when something that can be played exists at `path` (a directory is not).
bool playableFileExists(const QString &path);

} // namespace PlaySteps

// How long the worker rests after each file and how long the window waits for
// the English sound. The program uses 500 ms and 2000 ms; tests shorten them.
namespace PlayTiming {

int workerRestMs();
int englishWaitMs();
void setForTests(int workerRestMs, int englishWaitMs);
void restoreDefaults();

} // namespace PlayTiming
