// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <Qt>

class QTableWidget;

namespace wordlist {

// The column the table sorts by: the one its header's sort indicator names,
// or -1 (before the first sort the indicator lies past the last column). While
// sorting is on, the table keeps itself in that column's order.
int sortColumnOf(const QTableWidget *table);

// Sorts the table's rows by `column` exactly as QTableWidget::sortItems does
// (the same stable order, ties in their old order, rows without an item in
// the column last in their old order, the header's indicator on the column),
// but with the collation keys made and sorted in parts at the same time, and
// with the table's sorting, if on, left on without the table sorting again.
// The items move with their rows; the current item and the selection stay
// with their items. A column with items the sort cannot rank (plain items,
// texts that are not strings) is sorted by the table itself.
void sortTableRows(QTableWidget *table, int column, Qt::SortOrder order);

// Switches the table's sorting on without the table sorting again: its rows
// already stand in the order of the header's sort indicator.
void enableSortingAsSorted(QTableWidget *table);

} // namespace wordlist
