// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <utility>

#include "words/sourcerow.h"

// Text files of records and fields: CSV as RFC 4180 has it (and TSV, and
// Anki's text files, which quote the same way with another separator).
namespace words {

struct DelimitedRecord
{
    QStringList fields;
    qsizetype line = 0; // the line it begins on, from 1
    bool tooLong = false; // longer than the parser's limit; no fields then
    bool unclosed = false; // a quoted field that runs to the end of the text
    qsizetype quoteLine = 0; // with `unclosed`: the line that quoted field begins on
};

// Splits text given piece by piece into records, as parseDelimited does; a
// record longer than `maxRecord` characters keeps no fields, so that a file
// of any size costs little memory.
class DelimitedParser
{
public:
    explicit DelimitedParser(QChar separator, qsizetype maxRecord = 1 << 20)
        : m_separator(separator),
          m_maxRecord(maxRecord)
    { }
    void feed(QStringView text);
    // The end of the text: a last record without a line end.
    void finish();
    // The records complete so far, taken away.
    QList<DelimitedRecord> takeRecords() { return std::exchange(m_records, {}); }

private:
    bool isSpecial(QChar c) const;
    void add(QChar c);
    void addRun(QStringView run);
    void endField();
    void endRecord();

    QChar m_separator;
    qsizetype m_maxRecord;
    QList<DelimitedRecord> m_records;
    DelimitedRecord m_record;
    QString m_field;
    qsizetype m_length = 0; // of the current record
    qsizetype m_line = 1;
    bool m_quoted = false; // inside a quoted field
    bool m_quoteSeen = false; // the quote that may close a quoted field, or double one
    bool m_begun = false; // the current record has begun
    bool m_carriageReturn = false; // a CR that a LF may follow
};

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

// One record per row, the header first; the sound cells hold what the file
// refers to the sounds by. Records end in CRLF for CSV and LF for TSV.
QByteArray writeCsv(const QList<ExportRow> &rows, QChar separator);
// The same with more columns after the four: `extraHeader` their names,
// `extra` a row of them for each row.
QByteArray writeCsv(const QList<ExportRow> &rows, QChar separator, const QStringList &extraHeader,
                    const QList<QStringList> &extra);

} // namespace words
