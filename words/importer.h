// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QChar>
#include <QList>
#include <QString>
#include <QStringList>

#include "wordlist/wordrow.h"
#include "words/sourcerow.h"

// The import itself, without its command line: the rows of other programs'
// files added to a list's rows, their sounds copied into the sound directory.
// Both trenivo-words import and a file dropped on the window use it.
namespace words {

struct ImportOptions
{
    // "csv", "tsv", "kvtml", "anki" or "apkg"; empty: from each file's name
    QString format;
    ColumnChoice columns;
    QString lesson; // KVTML: only this lesson and those inside it
    QString mediaDir; // CSV, TSV, Anki text: where the sounds are
    QChar separator; // CSV, TSV: null to find the file's own
    QString inputEncoding; // CSV, TSV: empty for UTF-8 unless a byte-order mark says
    QString deck; // packages: only this deck and those inside it
    QString notetype; // packages: only this note type
    // The list's encoding: rows it cannot hold stop the import.
    QString encodingName;
    QString soundDir; // where the sounds are copied, ending in "/"
};

// An answer from another program's history, for the row of these texts.
struct ImportedReview
{
    QString slovak;
    QString english;
    SourceReview review; // its `row` unused
};

// A Leitner box from another program, for the row of these texts.
struct ImportedGrade
{
    QString slovak;
    QString english;
    SourceGrade grade; // its `row` unused
};

struct ImportResult
{
    enum Outcome {
        Done,
        UnknownFormat, // a file's name tells no format and none was given
        Missing, // a file is not there (or not a file)
        Unreadable, // a file cannot be read
        Unencodable, // rows hold characters the list's encoding cannot hold
        NothingGood, // rows were left out as they cannot be read, and none came in
    };
    Outcome outcome = Done;
    // The rows the list holds afterwards: the current ones, then the new
    // ones; the current ones alone unless the outcome is Done.
    QList<wordlist::WordRow> rows;
    int added = 0;
    int duplicates = 0;
    int empty = 0;
    int unwritable = 0; // rows with characters a list file cannot hold
    int badRows = 0; // rows left out as they cannot be read (each named in problems)
    int cloze = 0; // cloze notes, which bring no row
    int soundsCopied = 0;
    // The history the files bring for the rows the list holds afterwards
    // (those added and those there already), in the files' order.
    QList<ImportedReview> reviews;
    QList<ImportedGrade> grades;
    int badReviews = 0; // reviews and grades that cannot be read
    int otherGrades = 0; // grades between languages other than Slovak and English
    // Remarks in the order they arose, each about one file or row; the
    // import went on after each.
    QStringList problems;
    // Why nothing was imported, when the outcome is not Done; for
    // Unencodable, one line per row after the first.
    QString error;

    bool done() const { return outcome == Done; }
    // "; skipped N already in the list, N empty, ...", or empty when no row
    // was skipped.
    QString skippedText() const;
};

// Reads every file before anything is changed: one that cannot be read
// leaves the rows as they are (and copies no sound). Rows whose Slovak and
// English texts are already there, or come twice, are skipped.
ImportResult importRows(const QStringList &files, const ImportOptions &options,
                        const QList<wordlist::WordRow> &current);

} // namespace words
