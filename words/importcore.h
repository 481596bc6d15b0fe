// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QChar>
#include <QList>
#include <QString>
#include <QStringList>

#include "wordlist/wordrow.h"
#include "words/sourcerow.h"

// The import itself, apart from the command line: other programs' files read
// into rows, merged with a list's rows and their sounds copied, without
// printing anything and without writing the list.
namespace words {

struct ImportOptions
{
    // "csv", "tsv", "kvtml", "anki" or "apkg"; empty: each file's extension.
    QString format;
    ColumnChoice columns;
    QString lesson; // KVTML: only this lesson
    QString mediaDir; // CSV, TSV, Anki text: where their sounds are
    QChar separator; // CSV, TSV: null to take the file's own
    QString inputEncoding; // text files: empty for UTF-8 unless a byte-order mark says
    QString deck; // packages: only the notes of this deck (and the decks inside it)
    QString notetype; // packages: only the notes of this note type
};

// Reads one file as `options` say; a package's sounds are unpacked into
// `unpackDir`, which must exist and outlive the rows.
SourceFile readImportFile(const QString &path, const ImportOptions &options,
                          const QString &unpackDir);

// Where the rows go: the list's encoding and its sound directory (ending in "/").
struct ImportTarget
{
    QString encodingName;
    QString soundDir;
};

struct ImportSummary
{
    int added = 0;
    int duplicates = 0;
    int empty = 0;
    int unwritable = 0; // rows with characters a list file cannot hold
    int cloze = 0; // cloze notes of a package, which bring no row
    int badRows = 0; // rows left out as they cannot be read
    int soundsCopied = 0;
    // What the user should know, in the order it was found: each line names
    // the file and its row, line or note.
    QStringList problems;
};

enum class ImportFailure {
    None,
    UnknownFormat, // a file's name tells no format
    Unreadable, // a file cannot be read at all
    Unencodable, // rows hold characters the list's encoding cannot hold
    NothingGood, // rows were left out and none came in
};

struct ImportOutcome
{
    // The list's rows followed by the new ones; as they were on a failure.
    QList<wordlist::WordRow> rows;
    ImportSummary summary;
    ImportFailure failure = ImportFailure::None;
    QString error; // with a failure: what went wrong
    QStringList details; // with a failure: the rows concerned, one a line
};

// Reads every file before anything changes; on any failure nothing is copied
// and `rows` is `existing`. Otherwise the sounds of the new rows are in the
// sound directory when it returns.
ImportOutcome importRows(const QStringList &files, const ImportOptions &options,
                         const QList<wordlist::WordRow> &existing, const ImportTarget &target);

// The summary's one line: "imported N rows into LIST, M sounds copied; skipped ...".
QString summaryLine(const ImportSummary &summary, const QString &listName);

} // namespace words
