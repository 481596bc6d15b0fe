// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QList>

#include "wordlist/wordlistfile.h"

namespace bench {

// A list that looks like a learner's: Slovak words with their diacritics,
// English words, short phrases now and then, and about half of the word
// cells with a sound file named after the word. The same seed gives the
// same list.
QList<wordlist::WordRow> generateRows(int count, quint32 seed = 1);

// The same rows as another program writes them: well-formed XML in UTF-8, but
// with double quotes in the declaration, a DOCTYPE line, no stylesheet line
// and an indentation of two spaces.
QByteArray writeForeignList(const QList<wordlist::WordRow> &rows);

// Lists built to hurt, which the readers refuse: "attributes", one row
// element with `count` attributes; "namespaces", `count` namespace
// declarations and as many prefixed attributes on one element; "nesting",
// rows nested `count` deep around 100 KiB of text.
QByteArray hostileList(const QString &kind, int count);

} // namespace bench
