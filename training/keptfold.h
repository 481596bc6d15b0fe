// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

#include "training/reviewhistory.h"

// The fold of a long history kept between runs, so that a start reads only
// the lines added since the last one: "<history file name>.fold" in the state
// directory (0600). It names the history file it folds, by path and identity,
// how many of its bytes, and a hash of them; a history file that is no
// longer the one it folded (replaced, cut short, changed), another time zone,
// a line added before the latest folded one (another computer's, merged) or a
// rename that joins two histories make the read fold the whole file again.
// Beside it "<...>.fold.seen" may note that the file, as it stood at a time
// no write has changed since (its inode, size, mtime and ctime), began with
// those bytes, which spares the next read their hash. Removing either at any
// time loses nothing.
namespace training {

// Shorter histories are read whole every time: that takes a few milliseconds.
constexpr int keptFoldLines = 20000;

struct KeptFoldRead
{
    ReviewHistory history;
    bool fromKept = false; // the read began with the kept fold
    bool keptAgain = false; // this read kept a new fold
    bool hashed = false; // the file's bytes were hashed to check the kept fold
};

// The history file at `path`, as ReviewHistory::readFile reads it. A new fold
// is kept when the file ends with a whole line and holds at least `minLines`
// lines of which this read folded at least `minLines` itself.
KeptFoldRead readHistoryKeepingFold(const QString &path, int minLines = keptFoldLines);

// Notes beside the kept fold of the history at `path` that the file, as it
// stands now, still begins with the bytes the fold folded (checked by their
// hash here), so that the next read, while the file is not written to,
// need not hash them: for the window's close, where that hash is in no one's
// way. False when there is no such fold or the file no longer begins so.
bool vouchForKeptFold(const QString &path);

// The name, in the state directory, of the fold kept for the history at `path`.
QString keptFoldName(const QString &path);

} // namespace training
