// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

// A sound cell names a bare file inside the sound directory. A name with a
// directory separator (a slash; a backslash is an ordinary character of a
// file name), or "." or "..", would reach outside it (or name the directory
// itself), so it is not a usable sound name; nor is one that holds a control
// character (a line break, an escape, ...), which would garble every message
// and listing that shows it. Attaching copies only names that
// pass, so every attached sound can be played.
bool isBareSoundName(const QString &name);

// The path of the sound that a cell names: the sound directory followed by
// the cell's text. Empty for a name that is not bare, so that nothing is
// played for it. An empty text gives the directory itself, which the player
// leaves silent.
QString soundPathForCell(const QString &soundDir, const QString &cellText);
