// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <QStringList>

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
// An XDG_STATE_HOME that is not the user's own, or that the group or others
// may write, is not trusted: the default is used then, and standard error
// says so once. Ends with "/"; not created here.
QString stateDirectory();

// Creates the state directory (and its parents) when it is missing and makes
// it 0700; false when that fails or when it is not the user's own directory
// (another owner, a symbolic link).
bool makeStateDirectory();

// Whether `path` is a directory of this user that no one else may write to
// (group and others without write permission). Symbolic links are followed
// only when `followLink`.
bool isOwnUnsharedDirectory(const QString &path, bool followLink);

// Opens `name` in the state directory with the open(2) `flags` (and `mode`
// when it creates the file), never through a symbolic link and never
// blocking; -1 when that fails.
int openInStateDirectory(const QString &name, int flags, unsigned mode = 0600);

// A note in the state directory: `line` added to the file `name` (made 0600),
// and all its lines taken, which removes it.
void appendStateNote(const QString &name, const QString &line);
QStringList takeStateNote(const QString &name);

} // namespace wordlist
