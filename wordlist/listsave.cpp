// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "wordlist/listsave.h"

#include <QFile>

#include <vector>

#include "wordlist/filesafety.h"
#include "wordlist/listwriter.h"
#include "wordlist/parts.h"
#include "wordlist/savesafety.h"

namespace wordlist {

// Turns rows into the bytes of a list file, and puts such bytes on the disk. Encoding cuts the
// rows into consecutive ranges, gives each a writer of its own and joins the pieces in order.
// Saving takes finished bytes, so a caller can check firstRowWithLoss before the file is touched.
EncodedList encodeListRows(int rowCount, const RowSource &source, const QString &encodingName,
                           const QString &stylesheetBase)
{
    // Multiplied in 64 bits: 30 million rows give 3,000,000,000, past a 32-bit int.
    const int parts = partsFor(qint64(rowCount) * 100);
    std::vector<QByteArray> pieces(static_cast<size_t>(parts));
    std::vector<int> losses(static_cast<size_t>(parts), -1);
    // The first piece carries the file's head, the last its tail.
    runParts(parts, [&](int part) {
        const auto [first, last] = partBounds(rowCount, part, parts);
        WordListWriter writer(encodingName, stylesheetBase, last - first,
                              WordListWriter::frameOfPiece(part, parts));
        for (int r = first; r < last; ++r) {
            // A fresh row each time, since a source may set only the cells that have a value.
            RowCells row;
            source(r, row);
            writer.addRow(row.cells[WordRow::Slovak], row.cells[WordRow::English],
                          row.cells[WordRow::SlovakSound], row.cells[WordRow::EnglishSound]);
        }
        // The writer counts from 0 within its piece: its row 3 in a piece starting at 500 is row
        // 503.
        if (writer.firstRowWithLoss() >= 0)
            losses[size_t(part)] = first + int(writer.firstRowWithLoss());
        pieces[size_t(part)] = writer.finish();
    });
    EncodedList encoded;
    // The pieces are in row order, so the first entry that is not -1 is the lowest row.
    for (const int row : losses) {
        if (row >= 0) {
            encoded.firstRowWithLoss = row;
            break;
        }
    }
    if (parts == 1) {
        encoded.bytes = std::move(pieces[0]);
        return encoded;
    }
    qsizetype total = 0;
    for (const QByteArray &p : pieces)
        total += p.size();
    encoded.bytes.reserve(total);
    for (QByteArray &p : pieces) {
        encoded.bytes.append(p);
        // Frees each piece once copied, so the pieces and the joined bytes are not all held to the
        // end.
        QByteArray().swap(p);
    }
    return encoded;
}

EncodedList encodeListRows(const QList<WordRow> &rows, const QString &encodingName,
                           const QString &stylesheetBase)
{
    // The pointers go straight into `rows`, so `texts` stays empty.
    const auto source = [&rows](int r, RowCells &cells) {
        const WordRow &row = rows[r];
        for (size_t c = 0; c < WordRow::columnCount; ++c) {
            if (const std::optional<QString> &cell = row.cells[c])
                cells.cells[c] = &*cell;
        }
    };
    return encodeListRows(int(rows.size()), source, encodingName, stylesheetBase);
}

SavedList saveListFile(const QString &path, const QString &backup, const QByteArray &bytes)
{
    SavedList saved;
    // What another program made of the list is kept before anything replaces it.
    keepIfChangedElsewhere(path);
    if (QFile::exists(path))
        replaceBackup(path, backup);
    saved.written = writeListFile(path, bytes, &saved.reason);
    // Remembered only after a successful write; otherwise the next save would compare the file
    // with bytes it never held.
    if (saved.written)
        rememberListFile(path, bytes);
    saved.keptCopies = takeCopiesKeptNow();
    return saved;
}

} // namespace wordlist
