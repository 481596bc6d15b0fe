// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>

#include "wordlist/wordrow.h"

// The one way a list goes from its rows to a file on the disk, for the window
// and for trenivo-words alike: the rows encoded (in parts at the same time),
// then the file saved with every step that keeps the user's data.
namespace wordlist {

// One row's cells for the encoder: a null pointer is a cell without a value;
// `texts` is room for the texts the pointers may point at.
struct RowCells
{
    std::array<QString, WordRow::columnCount> texts;
    std::array<const QString *, WordRow::columnCount> cells{};
};

// Fills `cells` with the cells of row `row`. Called from several threads at
// once, each with a row of its own; the rows must not change meanwhile.
using RowSource = std::function<void(int row, RowCells &cells)>;

struct EncodedList
{
    QByteArray bytes;
    int firstRowWithLoss = -1; // the first row with a character the encoding lacks
};

// The file's bytes of `rowCount` rows taken from `source`, written as
// writeWordList writes them.
EncodedList encodeListRows(int rowCount, const RowSource &source, const QString &encodingName,
                           const QString &stylesheetBase);
EncodedList encodeListRows(const QList<WordRow> &rows, const QString &encodingName,
                           const QString &stylesheetBase);

struct SavedList
{
    bool written = false;
    QString reason; // why it was not
    // what another program made of the list, kept before or while saving
    QStringList keptCopies;
};

// Saves `bytes` as the list file `path`: what another program made of the
// list since this program read or wrote it is kept as a ".changed-" copy, the
// old file becomes the backup `backup` in one step, the new contents take the
// file's place so that it holds its old or its new contents (exchanged with
// what is there, and that kept too when someone else put it there), synced
// with its directory and with the old file's permissions; the bytes are what
// the next save compares the file with.
SavedList saveListFile(const QString &path, const QString &backup, const QByteArray &bytes);

} // namespace wordlist
