// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <optional>

#include "wordlist/encodings.h"

// What the reader of other programs' lists checks before it trusts pugixml: that
// a file holds only what it decides exactly as the general reader does.
namespace wordlist {

// What the general reader would make of the file's encoding: UTF-8 without a
// declaration or under its usual names, else one of the single-byte
// encodings by the same rule the general reader decodes them with; nullopt
// for a byte-order mark, a declaration other than the plain ones, or any
// other encoding.
std::optional<Encoding> plainEncoding(const QByteArray &bytes);

// False when the bytes hold what only the general reader decides: characters
// XML does not allow (control characters; in UTF-8 also malformed sequences,
// surrogates and U+FFFE, U+FFFF), CDATA sections or "]]>".
// The bytes from `from` up to `to` are checked; a character that starts
// before `to` may reach past it.
bool plainBytes(const QByteArray &bytes, Encoding encoding, size_t from, size_t to);

// The same check of all bytes, in up to `parts` runs at the same time. Each
// run starts at an ASCII byte: no character reaches over it, so the scan of
// the whole file would start a character there too.
bool plainBytes(const QByteArray &bytes, Encoding encoding, int parts);

// An ASCII name without a colon: the names whose reading does not depend on
// namespaces or on the tables of letters outside ASCII.
bool plainName(const char *name);

// True when every "&" in the text starts a reference the general reader
// resolves by itself.
bool plainReferences(const char *text);

// The text of a node's bytes, references resolved.
QString textOf(const char *bytes, Encoding encoding);

// Text of white space only, as the general reader counts it: no node.
bool whiteSpaceOnly(const char *bytes, Encoding encoding);

// A comment the general reader accepts: no "--" inside and no "-" at its end.
bool plainComment(const char *text);

// A DOCTYPE of a name and at most a system or a public identifier, no
// declarations.
bool plainDoctype(const char *text);

// True when nothing but white space, comments, processing instructions and
// the DOCTYPE stands around the element `root` of the file: the parser keeps
// no text outside the document element, which the general reader refuses.
bool plainOutside(const QByteArray &bytes, const char *root);

} // namespace wordlist
