// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QFileInfo>
#include <QString>

#include "wordlist/wordrow.h"

// Small helpers of the import and of the commands around it: formats by
// extension, quoting in messages, the key of a row.
namespace words {

// The format a file's extension names ("csv", "tsv", "kvtml", "anki",
// "apkg"); empty for any other.
QString formatFor(const QString &path);

// `text` in double quotes, its line breaks and tabs as \n and \t.
QString quoted(const QString &text);

bool sameContents(const QString &a, const QString &b);

QString cellText(const wordlist::WordRow &row, int column);

// What tells two rows with the same Slovak and English text.
QString pairKey(const QString &slovak, const QString &english);

// The folder beside a file that holds its sounds: the file's name without
// its extension, then "_media".
QString mediaFolderName(const QFileInfo &file);

} // namespace words
