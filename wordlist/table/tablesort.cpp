// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "wordlist/table/tablesort.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QSignalBlocker>
#include <QTableWidget>

#include <atomic>
#include <typeinfo>
#include <utility>
#include <vector>

#include "wordlist/parts.h"
#include "wordlist/table/worditem.h"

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

void sortTableRows(QTableWidget *table, int column, Qt::SortOrder order)
{
    const int rows = table->rowCount();
    const int columns = table->columnCount();
    if (column < 0 || column >= columns) {
        table->sortItems(column, order);
        return;
    }
    // The texts of the column, as the items compare them, read in parts at
    // the same time: only reads, while the table waits.
    std::vector<QString> texts(static_cast<size_t>(rows));
    std::vector<const QString *> cells(static_cast<size_t>(rows), nullptr);
    std::atomic<bool> plainOnly{true};
    // About 40 bytes of text to a cell.
    const int parts = wordlist::partsFor(qint64(rows) * 40);
    const auto partRows = [&](int part) {
        return std::pair<int, int>(int(qint64(rows) * part / parts),
                                   int(qint64(rows) * (part + 1) / parts));
    };
    wordlist::runParts(parts, [&](int part) {
        const auto [first, last] = partRows(part);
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
    if (!plainOnly) {
        table->sortItems(column, order);
        return;
    }
    // The rows only: the items keep what ranks they have (a rank stays valid
    // while its text does), and the table's own comparisons make the
    // collation keys they need.
    const std::vector<int> sortedRows = WordItem::sortTexts(cells, order).rows;
    std::vector<QString>().swap(texts);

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
        // Row sortedRows[i] goes to row i. Every item leaves its cell, in
        // the order of the cells, and is put into its new one, in the order
        // of the new cells; what costs is fetching the items, so each is
        // asked for well before it is touched.
        const size_t n = size_t(rows) * size_t(columns);
        std::vector<QTableWidgetItem *> items(n);
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < columns; ++c)
                items[size_t(r) * size_t(columns) + size_t(c)] = table->item(r, c);
        constexpr size_t ahead = 16;
        for (size_t i = 0; i < n; ++i) {
            if (i + ahead < n)
                prefetchItem(items[i + ahead]);
            if (items[i])
                table->takeItem(int(i / size_t(columns)), int(i % size_t(columns)));
        }
        const auto source = [&](size_t cell) {
            return items[size_t(sortedRows[cell / size_t(columns)]) * size_t(columns)
                         + cell % size_t(columns)];
        };
        for (size_t i = 0; i < n; ++i) {
            if (i + ahead < n)
                prefetchItem(source(i + ahead));
            if (QTableWidgetItem *item = source(i))
                table->setItem(int(i / size_t(columns)), int(i % size_t(columns)), item);
        }
    }
    emit model->layoutChanged({}, QAbstractItemModel::VerticalSortHint);

    if (current.isValid() || !selected.isEmpty()) {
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

    QHeaderView *header = table->horizontalHeader();
    {
        const QSignalBlocker blocker(header);
        header->setSortIndicator(column, order);
    }
    if (sorting)
        enableSortingAsSorted(table);
}

} // namespace wordlist
