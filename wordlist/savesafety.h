// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// What a save does besides the described steps so that nothing of the user's
// is lost: a list file that another program changed is kept, a list in a
// directory that cannot be written is copied out before it is written in
// place, and the table of a closing save that fails goes to a recovery file.
namespace wordlist {

// The time in the name of every copy kept for the user (".changed-",
// ".damaged-", "-recovered-"): local time as "yyyyMMdd-hhmmss". Names with
// it are never replaced; a second copy of the same second takes "-2".
QString keptCopyTime();

// Records what this program read from or wrote to the list file `path`. The
// hash of `bytes` is made on the thread pool; the caller does not wait.
void rememberListFile(const QString &path, const QByteArray &bytes);

// Before a save replaces `path`: when the file is no longer what this program
// last read or wrote (by its size, time and identity, and then by its
// contents), keeps it beside the list as `path` + ".changed-<time>", a name
// that no save replaces (in the state directory when the list's directory
// cannot be written), with the list's permissions or fewer. Returns that
// name, or an empty string. A file where there was none counts as changed.
QString keepIfChangedElsewhere(const QString &path);

// After the new list swapped places with what was at `path`, now named
// `swappedOut`: when that is not what this program last read or wrote (its
// device, inode, size and modification time, and its contents when those
// agree), it is what another program put there since the check above, and it
// is kept as `path` + ".changed-<time>"; else it is removed. Returns the
// kept copy's name, or an empty string.
QString keepIfReplacedElsewhere(const QString &path, const QString &swappedOut);

// The ".changed-" copies kept since the last call, for the caller to name.
QStringList takeCopiesKeptNow();

// Notes `copies` in the state directory for the window to announce at its
// next start, when no window could name them now.
void noteKeptCopiesForNextStart(const QStringList &copies);

// The copies noted so since the note was last taken (the note is removed).
QStringList takeKeptCopyNotes();

// Every ".changed-" copy of the list `listPath` that is there: beside it and
// in the state directory.
QStringList keptCopiesOf(const QString &listPath);

// Where a list written in place is copied first: "<name>.before-save" in the
// state directory.
QString outsideCopyPath(const QString &path);

// Writes `bytes` over the existing file `path` in place, for a directory that
// cannot be written: first a synced copy of the file in the state directory,
// then the new contents, synced. The copy has the list's permissions. False (and the file
// untouched) when the copy cannot be made or the file cannot be written; `error` then says why.
bool writeInPlaceWithCopy(const QString &path, const QByteArray &bytes, QString *error);

// Keeps the table of a closing save that failed: `bytes` as a new file
// "<list base name>-recovered-<time>.xml" in the state directory, noted for
// the next start. Its path, or an empty string when it could not be written.
QString writeRecoveryFile(const QString &listPath, const QByteArray &bytes);

// The recovery files written since the last call (of any run); the note of
// them is removed.
QStringList takeRecoveryNotes();

// While one lives, a save that fails is the closing save: its table goes to
// a recovery file.
class ClosingSave
{
public:
    ClosingSave();
    ~ClosingSave();
    ClosingSave(const ClosingSave &) = delete;
    ClosingSave &operator=(const ClosingSave &) = delete;
    static bool active();
};

} // namespace wordlist
