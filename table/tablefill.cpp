// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "table/tablefill.h"

#include <QHeaderView>
#include <QSignalBlocker>
#include <QTableWidget>

#include "wordlist/parts.h"
#include "table/tablesort.h"
#include "table/worditem.h"
#include "wordlist/wellformed.h"
#include "wordlist/writtenform.h"

#include <algorithm>
#include <optional>

namespace wordlist {

namespace {

// The cells of consecutive rows, four to a row, null where a row has no item.
using Cells = std::vector<QTableWidgetItem *>;

void addRowCells(Cells &cells, WordRow &&row)
{
    for (std::optional<QString> &cell : row.cells)
        cells.push_back(cell ? newCell(*cell) : nullptr);
}

// Makes the empty table ready to take rows; true when it sorts by a column.
bool beginFill(QTableWidget *table)
{
    // Cells the user fills later get the same kind of item as loaded ones.
    if (!dynamic_cast<const WordItem *>(table->itemPrototype()))
        table->setItemPrototype(new WordItem(QString()));
    // With no column to sort by, switching sorting on sorts nothing, and a
    // table that sorts places new items only in the sort column: sorting goes
    // on while the table is still empty. Otherwise sorting stays off while the
    // rows are filled, so that no row moves, and endFill sorts them once.
    const bool sorts = sortColumnOf(table) >= 0;
    table->setSortingEnabled(!sorts);
    return sorts;
}

// Adds the rows of `cells` below the table's last row; the table owns the
// items from then on.
void appendRows(QTableWidget *table, const Cells &cells)
{
    const int first = table->rowCount();
    table->setRowCount(first + int(cells.size() / WordRow::columnCount));
    // Nothing may watch the cells of rows that are being filled; the
    // per-cell notifications would cost more than the cells themselves.
    // endFill refreshes every view.
    const QSignalBlocker blocker(table->model());
    // The items were made on other threads, so each is far from this one's
    // caches: the table touches each one, and fetching it is what costs.
    // Asking for the items a few cells ahead lets those fetches overlap.
    constexpr size_t ahead = 16;
    for (size_t i = 0; i < cells.size(); ++i) {
        if (i + ahead < cells.size())
            prefetchItem(cells[i + ahead]);
        if (QTableWidgetItem *item = cells[i])
            table->setItem(first + int(i / WordRow::columnCount), int(i % WordRow::columnCount),
                           item);
    }
}

void endFill(QTableWidget *table, bool sorts)
{
    // Rows in the file's order are sorted once, as the table's own sort
    // orders them, while sorting is still off.
    if (sorts)
        sortTableRows(table, sortColumnOf(table), table->horizontalHeader()->sortIndicatorOrder());
    // Told while sorting is still off: a table that sorts would check the
    // order of every row it is told about.
    if (table->rowCount() > 0) {
        emit table->model()->dataChanged(
                table->model()->index(0, 0),
                table->model()->index(table->rowCount() - 1, table->columnCount() - 1));
    }
    // The rows now stand in the order the table's sort would give them.
    if (sorts)
        enableSortingAsSorted(table);
    table->viewport()->update();
}

void fillTable(QTableWidget *table, const Cells &cells)
{
    const bool sorts = beginFill(table);
    appendRows(table, cells);
    endFill(table, sorts);
}

} // namespace

bool placeWrittenForm(QTableWidget *table, const QByteArray &bytes)
{
    const int threads = wordlist::partsFor(bytes.size());
    const int runCount = int(std::clamp<qint64>(bytes.size() / (256 * 1024), 1, 64));
    const std::optional<wordlist::WrittenFormRuns> runs =
            wordlist::WrittenFormRuns::cut(bytes, threads > 1 ? runCount : 1);
    if (!runs)
        return false;
    const bool wasSorting = table->isSortingEnabled();
    const bool sorts = beginFill(table);
    std::vector<Cells> cells(size_t(runs->count()));
    std::vector<char> scanned(size_t(runs->count()), 0);
    // About 40 bytes of the file make a cell at the least.
    const size_t expectedCells = size_t(bytes.size() / runs->count() / 40 + 16);
    int placed = 0;
    wordlist::runInOrder(
            runs->count(), threads > 1 ? threads : 0,
            [&](int run) {
                Cells &own = cells[size_t(run)];
                own.reserve(expectedCells);
                scanned[size_t(run)] = runs->scan(
                        run, [&own](WordRow &&row) { addRowCells(own, std::move(row)); });
            },
            [&](int run) {
                if (!scanned[size_t(run)])
                    return false;
                appendRows(table, cells[size_t(run)]);
                Cells().swap(cells[size_t(run)]);
                ++placed;
                return true;
            });
    if (placed < runs->count()) {
        for (size_t run = size_t(placed); run < cells.size(); ++run)
            qDeleteAll(cells[run]);
        table->setRowCount(0);
        table->setSortingEnabled(wasSorting);
        return false;
    }
    endFill(table, sorts);
    return true;
}

bool placeWellFormed(QTableWidget *table, const QByteArray &bytes)
{
    // The rows of each run go into the table while later runs are decoded.
    const int threads = wordlist::partsFor(bytes.size());
    const int runCount =
            threads > 1 ? int(std::clamp<qint64>(bytes.size() / (256 * 1024), 1, 64)) : 1;
    std::vector<Cells> cells(static_cast<size_t>(runCount));
    bool sorts = false;
    if (!scanWellFormedInOrder(
                bytes, threads, runCount,
                [&cells](int run, WordRow &&row) {
                    addRowCells(cells[size_t(run)], std::move(row));
                },
                [&](int run) {
                    if (run == 0)
                        sorts = beginFill(table);
                    appendRows(table, cells[size_t(run)]);
                    Cells().swap(cells[size_t(run)]);
                    return true;
                }))
        return false;
    endFill(table, sorts);
    return true;
}

void placeRows(QTableWidget *table, QList<WordRow> &&rows)
{
    Cells cells;
    cells.reserve(size_t(rows.size()) * WordRow::columnCount);
    for (WordRow &row : rows)
        addRowCells(cells, std::move(row));
    fillTable(table, cells);
}

} // namespace wordlist
