// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include "wordlist/wordrow.h"

// Reading and writing word-list files, apart from the table and from files.
namespace wordlist {

// Elements nest at most this deep in a list file (the document element is at
// depth 1; the program's own lists reach 3). A row's word is all text inside
// its element, rows nested inside rows included, so a deeper file could make
// the texts grow with the square of the file; it is refused as a file that
// does not parse.
constexpr int maxNestingDepth = 256;

struct ReadResult
{
    QList<WordRow> rows;
    bool ok = false;
    QString errorMessage; // the XML parser's own message when !ok
    qint64 line = 0;
    qint64 column = 0;
};

// Parses a word-list file. The text encoding comes from the file's XML
// declaration; an encoding the platform does not know is a parse error.
// Every "words" element anywhere with exactly two child nodes gives one row,
// in document order; whitespace-only text does not count as a node.
ReadResult readWordList(const QByteArray &bytes);

// The whole file: the XML declaration naming `encodingName`, the stylesheet
// line naming `stylesheetBase` + ".xsl", the rows, LF line ends, no BOM.
// An unknown encoding name is written as UTF-8 under that name.
QByteArray writeWordList(const QList<WordRow> &rows, const QString &encodingName,
                         const QString &stylesheetBase);

// The warning shown when a list file cannot be parsed.
QString parseErrorText(const ReadResult &result);

} // namespace wordlist
