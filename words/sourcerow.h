// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// What an import reads from another program's file before it becomes rows of
// a list: the two words, the sound files that go with them and where the row
// came from.
namespace words {

struct SourceRow
{
    QString slovak;
    QString english;
    // The paths of the sound files to copy into the sound directory; empty
    // for a word without a sound.
    QString slovakSound;
    QString englishSound;
    QString origin; // "FILE row N", for messages
};

struct SourceFile
{
    QList<SourceRow> rows;
    QStringList warnings; // the file was read, with these remarks
    QString error; // not empty when the file could not be read at all
    int cloze = 0; // cloze notes, which bring no row
    int badRows = 0; // rows left out as they cannot be read; each has a remark
};

// A row as an export writes it: the two words and what the file refers to
// their sounds by, empty for a word without a sound.
struct ExportRow
{
    QString slovak;
    QString english;
    QString slovakSound;
    QString englishSound;
};

// Which columns, identifiers or fields hold the Slovak and the English word:
// `--columns A,B` names them by header name, locale or number (from 1).
struct ColumnChoice
{
    QString slovak;
    QString english;
    bool isSet() const { return !slovak.isEmpty(); }
};

} // namespace words
