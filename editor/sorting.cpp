// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "editor/sorting.h"

#include <QHeaderView>
#include <QTableWidget>

bool sortsByColumn(const QTableWidget *table)
{
    // The indicator's section may lie outside the columns: with 3 columns, 0 to 2 pass, -1 and 3
    // fail.
    const int column = table->horizontalHeader()->sortIndicatorSection();
    return table->isSortingEnabled() && column >= 0 && column < table->columnCount();
}
