// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "words/sourcerow.h"

// Text files of records and fields: CSV as RFC 4180 has it (and TSV, and
// Anki's text files, which quote the same way with another separator).
namespace words {

// The records of `text`: fields split at `separator`, records at CRLF or LF.
// A field in double quotes may hold the separator, line breaks and doubled
// quotes. A last line without a line end is a record too; an empty text has
// none. `error` says where a quoted field is not closed.
QList<QStringList> parseDelimited(const QString &text, QChar separator, QString *error = nullptr);

// One record: fields that hold the separator, a quote or a line break (or
// begin or end with a space) are quoted. No line end.
QString formatRecord(const QStringList &fields, QChar separator);

// The column headers a CSV or TSV file may start with.
enum class CsvColumn { Slovak, English, SlovakSound, EnglishSound };
QStringList csvHeader();

// The index (from 0) of the column that `--columns` names by number (from 1)
// or by one of `names`, whatever the case; -1 for none.
int chosenColumn(const QString &choice, const QStringList &names);

// Reads a CSV (`separator` ',') or TSV ('\t') file. Sound cells are paths
// relative to `mediaDir` (the file's own directory unless given).
SourceFile readCsvFile(const QString &path, QChar separator, const ColumnChoice &columns,
                       const QString &mediaDir);

// One record per row, the header first; the sound cells hold what the file
// refers to the sounds by. Records end in CRLF for CSV and LF for TSV.
QByteArray writeCsv(const QList<ExportRow> &rows, QChar separator);

} // namespace words
