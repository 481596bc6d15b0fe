// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Bytes of a word-list file -> rows, through the readers the program loads its
// lists with: the scanner for files in the written form (whole and in parts)
// must agree with the general XML reader wherever it takes a file, and
// whatever loads must survive a save and a load again: the rows written out
// as UTF-8 read back as the same rows.
#include <QByteArray>

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "wordlist/generalreader.h"
#include "wordlist/wordlistfile.h"
#include "wordlist/writtenform.h"

using wordlist::WordRow;

namespace {

// A character XML cannot hold is saved as "?" (one that a file declared
// utf-7 can bring in: half of a surrogate pair).
QString xmlCharacters(const QString &text)
{
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            out += text.mid(i++, 2);
            continue;
        }
        const bool xml = c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF)
                         || (c >= 0xE000 && c <= 0xFFFD);
        out += xml ? QChar(c) : QChar(u'?');
    }
    return out;
}

// Text of white space only is no node in a list file, so such a word comes
// back empty.
WordRow normalised(WordRow row)
{
    for (std::optional<QString> &cell : row.cells) {
        if (cell)
            cell = xmlCharacters(*cell);
    }
    for (int c = WordRow::Slovak; c <= WordRow::English; ++c) {
        std::optional<QString> &cell = row.cells[size_t(c)];
        if (cell && cell->trimmed().isEmpty())
            cell = QString();
    }
    return row;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const wordlist::ReadResult result = wordlist::readWordList(bytes);

    // A file the fast scanner takes gives the general reader's rows, read
    // whole or in parts.
    const wordlist::ReadResult general = wordlist::readWordListXml(bytes);
    if (general.ok != result.ok || general.rows != result.rows)
        std::abort();
    if (const std::optional<QList<WordRow>> fast = wordlist::readWrittenForm(bytes)) {
        if (!general.ok || *fast != general.rows)
            std::abort();
        std::vector<QList<WordRow>> parts(3);
        if (!wordlist::scanWrittenForm(bytes, 3, [&parts](int part, WordRow &&row) {
                parts[size_t(part)].append(std::move(row));
            }))
            std::abort();
        if (parts[0] + parts[1] + parts[2] != general.rows)
            std::abort();
    }

    if (!result.ok) {
        // the warning must be buildable from whatever the parser reported
        (void)wordlist::parseErrorText(result);
        return 0;
    }

    const QByteArray saved =
            wordlist::writeWordList(result.rows, QStringLiteral("utf8"), QStringLiteral("words"));
    const wordlist::ReadResult reread = wordlist::readWordList(saved);
    if (!reread.ok)
        std::abort(); // a list that loads, saved, no longer loads
    if (reread.rows.size() != result.rows.size())
        std::abort();
    for (qsizetype i = 0; i < result.rows.size(); ++i) {
        if (reread.rows[i] != normalised(result.rows[i]))
            std::abort();
    }
    if (wordlist::readWordListXml(saved).rows != reread.rows)
        std::abort();
    return 0;
}
