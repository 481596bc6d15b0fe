// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

class QTableWidget;

namespace wordlist {

// The column the table sorts by: the one its header's sort indicator names,
// or -1 (before the first sort the indicator lies past the last column). While
// sorting is on, the table keeps itself in that column's order.
int sortColumnOf(const QTableWidget *table);

} // namespace wordlist
