// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QString>

// Small helpers the formats share.
namespace words {

// The file as UTF-8 text, or UTF-16 when a byte-order mark says so, without
// the mark; false with a message in `error` when it cannot be read or names
// the first line that is not UTF-8 (and the encodings that would read it).
bool readTextFile(const QString &path, QString &text, QString &error);

// Writes the whole file in one step: it holds either its old contents or all
// of `bytes`. Never writes over a file when `overwrite` is false.
bool writeWholeFile(const QString &path, const QByteArray &bytes, QString &error,
                    bool overwrite = true);

// The plain text of an HTML field: line breaks and block ends become line
// breaks, other tags go, entities are decoded.
QString htmlToText(const QString &html);

// Text as HTML: "&", "<" and ">" escaped, line breaks as "<br>".
QString textToHtml(const QString &text);

} // namespace words
