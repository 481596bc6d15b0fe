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

// Permission bits of `path`.
unsigned modeOf(const QString &path);

} // namespace ChangedList
