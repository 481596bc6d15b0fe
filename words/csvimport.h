// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QChar>
#include <QString>
#include <QStringList>

#include <optional>

#include "words/sourcerow.h"
#include "words/textinput.h"

// CSV and TSV files as spreadsheets and editors save them: the separator and
// the header row found by themselves, any of the usual encodings.
namespace words {

// The separator that splits every one of the first records of `head` into
// the same number of fields, at least two: tab, ";", "," or "|", in that
// order; failing that the one that splits the most records; "," for none.
QChar guessSeparator(const QString &head);

// Where a file's columns are, from 0; -1 for none.
struct CsvColumns
{
    int slovak = 0;
    int english = 1;
    int slovakSound = 2;
    int englishSound = 3;
};

// The columns a header row names ("sk", "English", "Slovensky",
// "angličtina", "Front", "sk sound", ... in any case); none when the row is
// not a header: a cell that names no column, a column named twice, or no
// Slovak or no English column.
std::optional<CsvColumns> headerColumns(const QStringList &cells);

struct CsvOptions
{
    QChar separator; // null: guessed
    InputEncoding encoding = InputEncoding::Utf8;
    ColumnChoice columns;
    QString mediaDir; // sound cells are relative to it; empty: the file's directory
    qsizetype maxRecord = 1 << 20; // a longer record is left out
};

// The rows of a CSV or TSV file. A record that cannot be a row (its number of
// fields differs from the file's, it is too long, its quote is not closed)
// is left out with a remark naming its line; the others come in.
SourceFile readCsvFile(const QString &path, const CsvOptions &options);

} // namespace words
