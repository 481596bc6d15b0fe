// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QStringList>

#include "words/sourcerow.h"

// Which sound files an imported file may bring in. A shared deck names its
// sounds as it likes: "/etc/passwd", "../../x.wav", a link that leads out of
// its directory. Only the files inside the directories the deck's sounds
// belong in are read.
namespace words {

// Takes out of `source`'s rows every sound that lies (its links followed)
// outside all of `directories` or in a hidden folder below them (or is
// hidden itself), that is no regular file, or that is larger than a sound
// may be, each with a warning that names it; the rows stay,
// without that sound. A sound that is not there at all is left for the
// import to report. Empty entries of `directories` are ignored.
void keepReadableSounds(SourceFile &source, const QStringList &directories);

} // namespace words
