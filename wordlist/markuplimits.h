// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

#include "wordlist/wordlistfile.h"

// Qt's XML reader compares every attribute of an element with every other
// one, looks each prefix up among all namespace declarations in scope, and
// checks every element against every attribute the DTD defines: a file of
// one element with 100,000 attributes keeps it busy for minutes.
// Before the reader sees a file, its tags are counted in one pass; a file
// past these limits (which no list comes near) is refused as one that does
// not parse.
namespace wordlist {

// At most this many attributes on one element (and defined by the DTD's
// ATTLIST declarations in all), and namespace declarations in scope at any
// element.
constexpr int maxAttributes = 256;
constexpr int maxNamespaceDeclarations = 256;

// The refusal (message, line, column) of a text that goes past a limit;
// nullopt for one that does not, or where the text stops being markup that
// the count understands (the reader then reports that itself). `text` is
// what the reader will parse: the decoded text, or the bytes themselves.
std::optional<ReadResult> markupPastLimits(const QString &text);
std::optional<ReadResult> markupPastLimits(const QByteArray &bytes);

} // namespace wordlist
