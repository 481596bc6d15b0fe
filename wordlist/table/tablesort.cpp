// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "wordlist/table/tablesort.h"

#include <QHeaderView>
#include <QTableWidget>

namespace wordlist {

int sortColumnOf(const QTableWidget *table)
{
    const int column = table->horizontalHeader()->sortIndicatorSection();
    return column >= 0 && column < table->columnCount() ? column : -1;
}

} // namespace wordlist
