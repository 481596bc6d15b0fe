// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Bytes of an Anki text file -> its notes: the "#key:value" header lines
// (separator, html, columns and the columns that are no fields) and the notes
// after them. The first byte chooses whether `--columns` names fields by
// number, by the names of "#columns:" or not at all.
#include <QByteArray>
#include <QFileInfo>

#include <cstdint>

#include "inputfile.h"
#include "words/ankitext.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    const QByteArray bytes(reinterpret_cast<const char *>(data) + 1, qsizetype(size - 1));
    words::ColumnChoice columns;
    switch (data[0] % 3) {
    case 1:
        columns = {QStringLiteral("2"), QStringLiteral("1")};
        break;
    case 2:
        columns = {QStringLiteral("Slovak"), QStringLiteral("English")};
        break;
    default:
        break;
    }
    const QString path = fuzzinput::file(QStringLiteral("notes.txt"), bytes);
    (void)words::readAnkiTextFile(path, columns, QString());
    return 0;
}
