// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Bytes of a file someone else's program wrote -> what trenivo-words reads
// of it. The first byte chooses the reader: CSV-like records (whose fields
// must come back unchanged when written and read again), an Anki field, the
// media list of an Anki package, a KVTML file.
#include <QByteArray>
#include <QString>

#include <cstdint>
#include <cstdlib>

#include "words/ankitext.h"
#include "words/apkg.h"
#include "words/delimited.h"
#include "words/kvtml.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    const QByteArray bytes(reinterpret_cast<const char *>(data) + 1, qsizetype(size - 1));
    switch (data[0] % 4) {
    case 0: {
        static const QChar separators[] = {u',', u'\t', u';', u'|'};
        const QChar separator = separators[(data[0] / 4) % 4];
        const QList<QStringList> records =
                words::parseDelimited(QString::fromUtf8(bytes), separator);
        for (const QStringList &record : records) {
            if (record.size() == 1 && record.front().isEmpty())
                continue; // an empty line
            const QList<QStringList> again =
                    words::parseDelimited(words::formatRecord(record, separator), separator);
            if (again.size() != 1 || again.front() != record)
                std::abort();
        }
        break;
    }
    case 1: {
        QString sound;
        words::fieldText(QString::fromUtf8(bytes), data[0] & 4, &sound);
        break;
    }
    case 2: {
        QList<words::MediaEntry> entries;
        words::parseMediaEntries(bytes, entries);
        break;
    }
    default:
        words::readKvtml(bytes, QStringLiteral("fuzz.kvtml"), {}, QString());
        break;
    }
    return 0;
}
