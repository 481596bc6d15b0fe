// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

class QTableWidget;

// True when the table keeps itself sorted: sorting is on and the header's
// sort indicator names one of its columns (before the first sort it lies past
// the last column, and nothing is kept in order).
bool sortsByColumn(const QTableWidget *table);
