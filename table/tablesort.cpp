// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "table/tablesort.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QSignalBlocker>
#include <QTableWidget>

#include <algorithm>
#include <atomic>
#include <optional>
#include <typeinfo>
#include <utility>
#include <vector>

#include "wordlist/parts.h"
#include "table/worditem.h"

namespace wordlist {

int sortColumnOf(const QTableWidget *table)
{
    const int column = table->horizontalHeader()->sortIndicatorSection();
    return column >= 0 && column < table->columnCount() ? column : -1;
}

void enableSortingAsSorted(QTableWidget *table)
{
    // Switching sorting on sorts by the indicator, which would still move
    // every cell once; with the indicator set below -1 for the moment it
    // sorts nothing. Nothing outside sees the indicator change, as it ends
    // where it started.
    QHeaderView *header = table->horizontalHeader();
    const int column = header->sortIndicatorSection();
    const Qt::SortOrder order = header->sortIndicatorOrder();
    const QSignalBlocker blocker(header);
    header->setSortIndicator(-2, order);
    table->setSortingEnabled(true);
    header->setSortIndicator(column, order);
}

namespace {

// The rows in the order of a stable sort of `column` by the ranks its items
// took in one earlier sort, rows without an item last in their old order;
// empty when some item holds no rank of that sort, or ranks that no longer
// hold. Only reads the items, in parts at the same time.
std::vector<int> rowsByRank(QTableWidget *table, int column, Qt::SortOrder order, int parts)
{
    const int rows = table->rowCount();
    quint32 generation = 0;
    for (int r = 0; r < rows && generation == 0; ++r) {
        const QTableWidgetItem *item = table->item(r, column);
        if (!item)
            continue;
        if (typeid(*item) != typeid(WordItem))
            return {};
        generation = static_cast<const WordItem *>(item)->rankGeneration();
        if (!WordItem::ranksHold(generation))
            return {};
    }
    if (generation == 0)
        return {};
    // Rank + 1 by row, 0 for a row without an item.
    std::vector<quint32> keys(static_cast<size_t>(rows), 0);
    std::vector<quint32> highest(static_cast<size_t>(parts), 0);
    std::atomic<bool> allRanked{true};
    wordlist::runParts(parts, [&](int part) {
        const auto [first, last] = wordlist::partBounds(rows, part, parts);
        quint32 top = 0;
        for (int r = first; r < last && allRanked.load(std::memory_order_relaxed); ++r) {
            const QTableWidgetItem *item = table->item(r, column);
            if (!item)
                continue;
            const auto *word = typeid(*item) == typeid(WordItem)
                                       ? static_cast<const WordItem *>(item)
                                       : nullptr;
            if (!word || word->rankGeneration() != generation || !word->hasPlainText()) {
                allRanked = false;
                return;
            }
            keys[size_t(r)] = word->rank() + 1;
            top = std::max(top, keys[size_t(r)]);
        }
        highest[size_t(part)] = top;
    });
    if (!allRanked)
        return {};
    const quint32 top = *std::max_element(highest.begin(), highest.end());
    // Counted by rank, the rows placed in their old order within a rank: a
    // stable sort. Descending, the highest rank comes first.
    std::vector<int> firstAt(size_t(top) + 2, 0);
    const auto slot = [&](quint32 key) {
        return order == Qt::AscendingOrder ? size_t(key) : size_t(top - key + 1);
    };
    for (const quint32 key : keys) {
        if (key)
            ++firstAt[slot(key)];
    }
    int placed = 0;
    for (int &at : firstAt)
        placed += std::exchange(at, placed);
    std::vector<int> sortedRows(static_cast<size_t>(rows));
    for (int r = 0; r < rows; ++r) {
        const quint32 key = keys[size_t(r)];
        sortedRows[size_t(key ? firstAt[slot(key)]++ : placed++)] = r;
    }
    return sortedRows;
}

// The rows in the order of the table's stable sort by the texts of
// `column`, with the ranks the items take; none when an item holds something
// other than a plain text, which only the table's own sort orders. The texts
// are read in parts at the same time: only reads, while the table waits.
std::optional<WordItem::ColumnOrder> sortByText(QTableWidget *table, int column,
                                                Qt::SortOrder order, int parts)
{
    const int rows = table->rowCount();
    std::vector<QString> texts(static_cast<size_t>(rows));
    std::vector<const QString *> cells(static_cast<size_t>(rows), nullptr);
    std::atomic<bool> plainOnly{true};
    wordlist::runParts(parts, [&](int part) {
        const auto [first, last] = wordlist::partBounds(rows, part, parts);
        for (int r = first; r < last && plainOnly.load(std::memory_order_relaxed); ++r) {
            QTableWidgetItem *item = table->item(r, column);
            if (!item)
                continue;
            if (typeid(*item) != typeid(WordItem)
                || !static_cast<WordItem *>(item)->hasPlainText()) {
                plainOnly = false;
                return;
            }
            texts[size_t(r)] = item->text();
            cells[size_t(r)] = &texts[size_t(r)];
        }
    });
    if (!plainOnly)
        return std::nullopt;
    WordItem::ColumnOrder sorted = WordItem::sortTexts(cells, order);
    // The items take their ranks only: the table's own comparisons make the
    // collation keys they need, and only those.
    sorted.keys.clear();
    return sorted;
}

// Moves the items of row sorted.rows[i] to row i; with `takeRanks` the items
// of `column` take their ranks (and sort keys) from `sorted`.
void moveRows(QTableWidget *table, WordItem::ColumnOrder &sorted, bool takeRanks, int column)
{
    const int rows = table->rowCount();
    const int columns = table->columnCount();
    const std::vector<int> &sortedRows = sorted.rows;
    // Every item leaves its cell and is put into its new one. What costs is
    // reaching the items, which lie all over memory, so the rows are cut into
    // parts that move at the same time, the cells leaving in one round and
    // arriving in the next. With the model's signals blocked and the table's sorting off,
    // taking an item out of a cell or putting one in touches only that
    // cell, the item and what belongs to it, and only reads the table
    // otherwise; no two parts touch the same cell or item, and the
    // window's thread waits for both rounds.
    const size_t n = size_t(rows) * size_t(columns);
    std::vector<QTableWidgetItem *> items(n, nullptr);
    // About 64 bytes of memory reached per cell.
    const int moveParts = wordlist::partsFor(qint64(n) * 64);
    wordlist::runParts(moveParts, [&](int part) {
        const auto [first, last] = wordlist::partBounds(rows, part, moveParts);
        for (int r = first; r < last; ++r)
            for (int c = 0; c < columns; ++c)
                items[size_t(r) * size_t(columns) + size_t(c)] = table->takeItem(r, c);
    });
    wordlist::runParts(moveParts, [&](int part) {
        const auto [first, last] = wordlist::partBounds(rows, part, moveParts);
        for (int r = first; r < last; ++r) {
            const int oldRow = sortedRows[size_t(r)];
            const size_t from = size_t(oldRow) * size_t(columns);
            for (int c = 0; c < columns; ++c) {
                QTableWidgetItem *item = items[from + size_t(c)];
                if (!item)
                    continue;
                if (takeRanks && c == column)
                    static_cast<WordItem *>(item)->takeSortPlace(sorted, oldRow);
                table->setItem(r, c, item);
            }
        }
    });
}

// The cell `current` and the cells `selected` were in the rows before they
// moved: they are current and selected where the rows are now.
void followMovedRows(QTableWidget *table, const std::vector<int> &sortedRows,
                     const QModelIndex &current, const QModelIndexList &selected)
{
    if (!current.isValid() && selected.isEmpty())
        return;
    const int rows = table->rowCount();
    QAbstractItemModel *model = table->model();
    QItemSelectionModel *selection = table->selectionModel();
    std::vector<int> newRowOf(static_cast<size_t>(rows));
    for (int i = 0; i < rows; ++i)
        newRowOf[size_t(sortedRows[size_t(i)])] = i;
    const auto moved = [&](const QModelIndex &index) {
        return model->index(newRowOf[size_t(index.row())], index.column());
    };
    QItemSelection cellsSelected;
    for (const QModelIndex &index : selected)
        cellsSelected.select(moved(index), moved(index));
    const QSignalBlocker blocker(selection);
    selection->select(cellsSelected, QItemSelectionModel::ClearAndSelect);
    if (current.isValid())
        selection->setCurrentIndex(moved(current), QItemSelectionModel::NoUpdate);
}

} // namespace

void sortTableRows(QTableWidget *table, int column, Qt::SortOrder order)
{
    const int rows = table->rowCount();
    const int columns = table->columnCount();
    if (column < 0 || column >= columns) {
        table->sortItems(column, order);
        return;
    }
    // About 40 bytes of text to a cell.
    const int parts = wordlist::partsFor(qint64(rows) * 40);
    // A column sorted before, and not changed since, is sorted by the ranks
    // its items took then; any other by its texts, whose ranks its items
    // then take.
    WordItem::ColumnOrder sorted;
    bool takeRanks = false;
    sorted.rows = rowsByRank(table, column, order, parts);
    if (sorted.rows.empty() && rows > 0) {
        std::optional<WordItem::ColumnOrder> byText = sortByText(table, column, order, parts);
        if (!byText) {
            table->sortItems(column, order);
            return;
        }
        sorted = std::move(*byText);
        takeRanks = true;
    }

    // The current cell and the selected cells move with their rows.
    QItemSelectionModel *selection = table->selectionModel();
    const QModelIndex current = selection->currentIndex();
    const QModelIndexList selected = selection->selectedIndexes();
    const bool sorting = table->isSortingEnabled();
    QAbstractItemModel *model = table->model();

    emit model->layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    {
        // The items leave their cells and come back in the sorted rows; the
        // views hear of it once, as of a sort.
        const QSignalBlocker blocker(model);
        if (sorting)
            table->setSortingEnabled(false);
        moveRows(table, sorted, takeRanks, column);
    }
    emit model->layoutChanged({}, QAbstractItemModel::VerticalSortHint);

    followMovedRows(table, sorted.rows, current, selected);

    QHeaderView *header = table->horizontalHeader();
    {
        const QSignalBlocker blocker(header);
        header->setSortIndicator(column, order);
    }
    if (sorting)
        enableSortingAsSorted(table);
}

} // namespace wordlist
