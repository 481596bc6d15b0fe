// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Bytes of a list file -> the list trenivo-words works on: the rows and the
// encoding it will save them in. A list that loads is saved and loads again
// with as many rows.
#include <QByteArray>

#include <cstdint>
#include <cstdlib>

#include "inputfile.h"
#include "wordlist/wordlistfile.h"
#include "words/liststore.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const QString path = fuzzinput::file(QStringLiteral("words.xml"), bytes);
    words::StoredList list;
    QString error;
    if (!words::loadList(path, list, error)) {
        if (error.isEmpty())
            std::abort(); // a list refused without saying why
        return 0;
    }
    if (words::programEncodingName(list.encodingName) != list.encodingName)
        std::abort(); // an encoding name the program cannot save in
    const QByteArray saved =
            wordlist::writeWordList(list.rows, list.encodingName, QStringLiteral("words"));
    words::StoredList again;
    if (!words::loadList(fuzzinput::file(QStringLiteral("saved.xml"), saved), again, error)
        || again.rows.size() != list.rows.size())
        std::abort(); // a list that loads, saved, no longer loads
    return 0;
}
