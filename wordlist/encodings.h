// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <optional>

// The three text encodings a word-list file can be written in. Code page 1250
// and ISO 8859-2 are converted by tables of our own, so that a character the
// encoding cannot represent becomes "?" whatever the platform's converters do.
namespace wordlist {

enum class Encoding { Cp1250, Iso8859_2, Utf8 };

// "windows-1250", "iso8859-2", "utf8" (and the common spellings "cp1250",
// "iso-8859-2", "utf-8"), case-insensitive.
std::optional<Encoding> encodingForName(QStringView name);

// The name the encoding box beside Save gives the encoding: "windows-1250",
// "iso8859-2" or "utf8".
QString encodingName(Encoding encoding);

// The box's name of the encoding a list file's XML declaration names; "utf8"
// for a file without a declaration or one naming an encoding of another name.
QString declaredEncodingName(QByteArrayView bytes);

// Every character the encoding cannot represent is written as one "?".
QByteArray encode(QStringView text, Encoding encoding);

QString decode(QByteArrayView bytes, Encoding encoding);

// The byte of a single-byte encoding for a character other than a surrogate
// pair, "?" where it has none.
char encodeSingleByte(char16_t c, Encoding encoding);

} // namespace wordlist
