// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <ctime>

// A list file that another program changes while the window or the command
// has it open, and the copies of that version the save keeps.
namespace ChangedList {

// A list of one word, "dom", whose English is `english`.
QByteArray listOf(const QByteArray &english);

// The copies kept beside the list in `dir`, by name.
QStringList changedCopies(const QString &dir);

// Sets the modification time of `path` to `seconds` since the epoch.
bool setTime(const QString &path, time_t seconds);

// Another program's change of the list `words` to `theirs`: "in place"
// (truncated and written), "rename" (a new file put in its place), "same
// size and time" (written in place, the time set back to 1700000000) or
// "touch" (only the time changed). A failed step fails the test.
void changeElsewhere(const QString &words, const QByteArray &theirs, const QString &how);

// Permission bits of `path`.
unsigned modeOf(const QString &path);

} // namespace ChangedList
