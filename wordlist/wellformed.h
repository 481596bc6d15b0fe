// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>

#include <QList>

#include <functional>
#include <optional>

#include "wordlist/wordrow.h"

namespace wordlist {

// The rows of a list file in any well-formed form (quotes of either kind, a
// DOCTYPE line without declarations, any indentation, comments, elements of
// other names around the rows), read with pugixml: the general reader's rows
// of the same file. nullopt for whatever only the general reader can decide
// in the same way: a file it would refuse (its message, line and column go
// into the warning), a DTD with declarations, CDATA sections, namespaces, an
// encoding other than UTF-8 and the two single-byte ones, a byte-order mark,
// names outside ASCII.
std::optional<QList<WordRow>> readWellFormed(const QByteArray &bytes);

// The same, with the texts of the rows decoded in up to `parts` consecutive
// runs at the same time, each on a thread of its own (the first on the
// calling one): `onRow(part, row)` is called on the part's thread for each of
// its rows in order, the rows of the first part first in the file. False, with
// no row handed over, where readWellFormed gives nullopt.
bool scanWellFormed(const QByteArray &bytes, int parts,
                    const std::function<void(int part, WordRow &&row)> &onRow);

} // namespace wordlist
