// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "playback/playsteps.h"

#include "wordlist/soundname.h"

#include <QFileInfo>
#include <QStringList>

#include <atomic>

namespace PlaySteps {

// Turns a cell's text into the letter files that spell it, and holds the two play-all delays.
// spellTextOf cuts the text, letterAt takes one step through it, and letterFile settles that
// step's name against the files that exist.
QString fallbackFile()
{
    return QStringLiteral(",.wav");
}

QString spellTextOf(const QString &cellText)
{
    const QStringList parts = cellText.split(QLatin1Char(','));
    return parts.mid(0, 2).join(QLatin1Char(','));
}

Letter letterAt(const QString &text, int pos)
{
    const QChar ch = text.at(pos);
    const QString name = QString(ch) + QStringLiteral(".wav");
    // Only a lower-case pair joins: "Ch" gives C.wav, then h.wav. The size check keeps a final c
    // from reading past the end; pos itself must lie inside the text.
    if (ch == QLatin1Char('c') && pos + 1 < text.size() && text.at(pos + 1) == QLatin1Char('h'))
        return {name, QStringLiteral("ch.wav"), 2};
    return {name, name, 1};
}

QString letterFile(const QString &fileName, const FileExists &exists)
{
    // Checked first, so that a refused name never reaches exists.
    if (!safeMediaName(fileName))
        return fallbackFile();
    if (exists(fileName))
        return fileName;
    const QString lower = fileName.toLower();
    if (lower != fileName && exists(lower))
        return lower;
    return fileName;
}

bool playableFileExists(const QString &path)
{
    return !path.isEmpty() && QFileInfo(path).isFile();
}

} // namespace PlaySteps

namespace PlayTiming {

namespace {
constexpr int defaultRestMs = 500;
constexpr int defaultWaitMs = 2000;
// read by the worker thread
std::atomic<int> restMs{defaultRestMs};
std::atomic<int> waitMs{defaultWaitMs};
} // namespace

int workerRestMs()
{
    return restMs.load();
}

int englishWaitMs()
{
    return waitMs.load();
}

void setForTests(int workerRest, int englishWait)
{
    // Two separate stores: a reader in between can see the new rest with the old wait.
    restMs.store(workerRest);
    waitMs.store(englishWait);
}

void restoreDefaults()
{
    setForTests(defaultRestMs, defaultWaitMs);
}

} // namespace PlayTiming
