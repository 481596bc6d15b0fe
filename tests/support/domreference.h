// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// A word-list file as the DOM reads and writes it, to hold the program's own
// reader and writer against.

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

#include <optional>

#include "wordlist/generalreader.h"
#include "wordlist/wordlistfile.h"
#include "wordlist/writtenform.h"

class QIODevice;

namespace wordlist {

// The list file that `device` holds, read as readWordList reads its bytes.
ReadResult readWordList(QIODevice *device);

} // namespace wordlist

namespace TestSupport {

// A row of a list: the two words and the sound names of each, a missing one
// standing for a cell without an item.
wordlist::WordRow wordRow(std::optional<QString> slovak, std::optional<QString> english,
                          std::optional<QString> slovakSound = std::nullopt,
                          std::optional<QString> englishSound = std::nullopt);

// The file as the DOM serialiser gives it: the rows as top-level "words"
// elements serialised with indentation 1 between the header lines and the
// closing tag, encoded as `encoding` says; a character the encoding lacks
// becomes "?". Empty for an encoding the platform does not know.
QByteArray domWrite(const QList<wordlist::WordRow> &rows, const QString &encoding,
                    const QString &stylesheetBase = QStringLiteral("words"));

// The rows a DOM reading gives: every "words" element with exactly two
// child nodes, in document order; or the DOM's error, line and column.
wordlist::ReadResult domRead(const QByteArray &bytes);

// The rows, one cell after the other, for comparing in a test's output.
QString describeRows(const QList<wordlist::WordRow> &rows);

// The rows a DOM reading gives; nullopt when the DOM rejects the file.
std::optional<QList<wordlist::WordRow>> domRows(const QByteArray &bytes);

// A reading for comparing in a test's output: the rows, or the error and
// where it is; "(not read)" for a reader that did not take the file.
QString describeReading(const wordlist::ReadResult &r);
QString describeReading(const std::optional<QList<wordlist::WordRow>> &rows);

// A file with the written header naming `encoding`, then `body` and the
// closing tag.
QByteArray listFile(QByteArrayView encoding, const QByteArray &body);

} // namespace TestSupport
