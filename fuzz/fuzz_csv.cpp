// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Bytes of a CSV or TSV file -> its rows: the separator guessed from the
// first records, the header row (a first record whose cells name the
// columns), the columns `--columns` chooses and the records. The first byte
// chooses the separator (guessed or given), the columns and the encoding.
#include <QByteArray>

#include <cstdint>
#include <cstdlib>

#include "inputfile.h"
#include "words/csvimport.h"
#include "words/delimited.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    const QByteArray bytes(reinterpret_cast<const char *>(data) + 1, qsizetype(size - 1));

    // The guess is always one of the separators it knows.
    const QChar guessed = words::guessSeparator(QString::fromUtf8(bytes));
    if (guessed != u'\t' && guessed != u';' && guessed != u',' && guessed != u'|')
        std::abort();
    (void)words::headerColumns(words::parseDelimited(QString::fromUtf8(bytes), guessed).value(0));

    words::CsvOptions options;
    static const QChar separators[] = {QChar(), QChar(u','), QChar(u'\t')};
    options.separator = separators[data[0] % 3];
    switch ((data[0] / 3) % 3) {
    case 1:
        options.columns = {QStringLiteral("2"), QStringLiteral("1")};
        break;
    case 2:
        options.columns = {QStringLiteral("en"), QStringLiteral("sk")};
        break;
    default:
        break;
    }
    if (data[0] & 0x80)
        options.encoding = words::InputEncoding::Utf16;
    const QString path = fuzzinput::file(QStringLiteral("rows.csv"), bytes);
    (void)words::readCsvFile(path, options);
    return 0;
}
