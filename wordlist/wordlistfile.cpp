// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "wordlist/wordlistfile.h"

#include <QCoreApplication>

#include "wordlist/generalreader.h"
#include "wordlist/listwriter.h"
#include "wordlist/wellformed.h"
#include "wordlist/writtenform.h"

namespace wordlist {

// Reading goes through up to three readers in turn: an empty optional from either of the first two
// passes the same bytes on, and the result of the last stands as it is, so failure details can
// come only from there. Writing feeds the rows, in list order, to one WordListWriter.
ReadResult readWordList(const QByteArray &bytes)
{
    // The test is on the optional, not the list: a file read with zero rows is still a success.
    if (std::optional<QList<WordRow>> rows = readWrittenForm(bytes)) {
        ReadResult result;
        result.ok = true;
        result.rows = std::move(*rows);
        return result;
    }
    if (std::optional<QList<WordRow>> rows = readWellFormed(bytes)) {
        ReadResult result;
        result.ok = true;
        result.rows = std::move(*rows);
        return result;
    }
    return readWordListXml(bytes);
}

QByteArray writeWordList(const QList<WordRow> &rows, const QString &encodingName,
                         const QString &stylesheetBase)
{
    WordListWriter writer(encodingName, stylesheetBase, rows.size());
    // Null marks a cell that is absent, while an empty text gives a non-null pointer. The pointers
    // lead into `rows`, so the row must be taken by reference.
    const auto cell = [](const WordRow &row, int column) {
        const std::optional<QString> &c = row.cells[size_t(column)];
        return c ? &*c : nullptr;
    };
    for (const WordRow &row : rows)
        writer.addRow(cell(row, WordRow::Slovak), cell(row, WordRow::English),
                      cell(row, WordRow::SlovakSound), cell(row, WordRow::EnglishSound));
    return writer.finish();
}

// One arg() call fills all three places in a single pass, so a "%2" inside the parser's message
// stays as text.
QString parseErrorText(const ReadResult &result)
{
    // translated where the program installs its translations; the same text
    // for every other user of the library
    return QCoreApplication::translate(
                   "dictionary",
                   "XML parsing error: %1 row: %2 column: %3\n The data will be deleted in a XML "
                   "file after saving it.\n You close the application and check a XML file before!")
            .arg(result.errorMessage, QString::number(result.line), QString::number(result.column));
}

} // namespace wordlist
