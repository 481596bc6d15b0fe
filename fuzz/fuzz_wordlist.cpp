// Bytes of a word-list file -> rows, through the reader the program loads its
// lists with. Whatever it accepts must survive a save and a load again: the
// rows written out as UTF-8 read back as the same rows.
#include <QBuffer>
#include <QByteArray>

#include <cstdint>
#include <cstdlib>

#include "wordlist/wordlistfile.h"

using wordlist::WordRow;

namespace {

// Text of white space only is no node in a list file, so such a word comes
// back empty.
WordRow normalised(WordRow row)
{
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
    QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    QBuffer device(&bytes);
    device.open(QIODevice::ReadOnly);
    const wordlist::ReadResult result = wordlist::readWordList(&device);
    if (!result.ok) {
        // the warning must be buildable from whatever the parser reported
        (void)wordlist::parseErrorText(result);
        return 0;
    }

    const QByteArray saved =
        wordlist::writeWordList(result.rows, QStringLiteral("utf8"), QStringLiteral("words"));
    QByteArray copy = saved;
    QBuffer again(&copy);
    again.open(QIODevice::ReadOnly);
    const wordlist::ReadResult reread = wordlist::readWordList(&again);
    if (!reread.ok)
        std::abort(); // a list that loads, saved, no longer loads
    if (reread.rows.size() != result.rows.size())
        std::abort();
    for (qsizetype i = 0; i < result.rows.size(); ++i) {
        if (reread.rows[i] != normalised(result.rows[i]))
            std::abort();
    }
    return 0;
}
