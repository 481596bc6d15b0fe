// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QList>
#include <QLocale>
#include <QPoint>
#include <QString>
#include <QStringList>

#include <optional>

#include "wordlist/wordrow.h"

class QRandomGenerator;
class QTableWidget;

// Tables of the program's own cells and of plain items filled alike, for
// the tests that compare their order, their search and their saved lists.
namespace TableCells {

// True when the table keeps itself sorted by a column.
bool sortsByColumn(const QTableWidget *table);

// A text of up to `maxPieces` pieces that sort differently under the C and
// the Slovak locale.
QString randomText(QRandomGenerator &rng, int maxPieces = 4);

// Each cell: no item (null), or a text.
using Cells = QList<std::optional<QString>>;

Cells randomCells(QRandomGenerator &rng, int rows);

enum class Kind { Plain, Word, Mixed };

void fill(QTableWidget *table, const Cells &cells, Kind kind);

QStringList rowsOf(const QTableWidget *table);

// The rows of a table of plain items filled with `rows`.
QStringList plainRowsOf(const QList<wordlist::WordRow> &rows);

// The first cell findItems() gives, as (row, column); for an empty text a
// plain scan of the cells that have an item, column by column (findItems
// also lists cells without an item then).
QPoint expectedHit(const QTableWidget *table, const QString &text);

// Random cells as a saved list gives them back: no control characters, no
// word of white space only.
Cells storableCells(QRandomGenerator &rng, int rows);

// Saved and loaded, cells without an item in the word columns come back as
// empty items.
void addEmptyWordCells(QTableWidget *table);

class LocaleScope
{
public:
    explicit LocaleScope(const QLocale &locale);
    ~LocaleScope();
    LocaleScope(const LocaleScope &) = delete;
    LocaleScope &operator=(const LocaleScope &) = delete;

private:
    QLocale m_old;
};

// What the header shows of the table's sorting.
QString headerState(const QTableWidget *table);

// Rows enough for a list of a few megabytes, which is read and written in
// parts at the same time.
QList<wordlist::WordRow> largeRows();

// The cells the table has selected and its current cell, as positions.
QString selectionState(const QTableWidget *table);

void clickHeader(QTableWidget *table, int column);

} // namespace TableCells
