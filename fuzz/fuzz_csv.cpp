// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Bytes of a CSV or TSV file -> its rows: the header (a first record whose
// cells all name columns), the columns `--columns` chooses and the records.
// The first byte chooses the separator and the columns.
#include <QByteArray>

#include <cstdint>
#include <cstdlib>

#include "inputfile.h"
#include "words/delimited.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    const QByteArray bytes(reinterpret_cast<const char *>(data) + 1, qsizetype(size - 1));
    const QChar separator = data[0] & 1 ? QChar(u'\t') : QChar(u',');
    words::ColumnChoice columns;
    switch ((data[0] >> 1) % 3) {
    case 1:
        columns = {QStringLiteral("2"), QStringLiteral("1")};
        break;
    case 2:
        columns = {QStringLiteral("en"), QStringLiteral("sk")};
        break;
    default:
        break;
    }
    const QString path = fuzzinput::file(QStringLiteral("rows.csv"), bytes);
    const words::SourceFile result = words::readCsvFile(path, separator, columns, QString());
    if (!result.error.isEmpty() && !result.rows.isEmpty())
        std::abort(); // a file that cannot be read gives no rows
    return 0;
}
