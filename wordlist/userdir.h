// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

// Where the program keeps the user's files.
namespace wordlist {

// The user's home directory, absolute and without a trailing slash: $HOME, or
// the password database's entry for this user when HOME is unset or empty. A
// relative HOME is taken relative to the working directory at the first call.
QString homeDirectory();

// "<home>/dictionary/": the lists, their backup, the settings and the sounds.
QString userDirectory();

// What the program keeps for the user outside the per-user directory (backup
// copies of a list that is written in place, recovery files): the "trenivo"
// directory under $XDG_STATE_HOME, by default "<home>/.local/state/trenivo/".
// Ends with "/"; not created here.
QString stateDirectory();

// Creates the state directory (and its parents) when it is missing; false when
// that fails.
bool makeStateDirectory();

} // namespace wordlist
