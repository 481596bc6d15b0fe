// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QList>

#include <vector>

#include "wordlist/wordrow.h"

class QTableWidget;

// Filling the empty word table with the rows of a list file.
namespace wordlist {

// Puts a list file in the written form into the empty table, which sorts by
// no column. The file is scanned in runs on the thread pool while the rows of
// the runs already scanned go into the table, in file order. False when the
// file is not in the written form: the table is then empty again, its sorting
// as it was.
bool placeWrittenForm(QTableWidget *table, const QByteArray &bytes);

// Puts a list file in any other well-formed form into the empty table, which
// sorts by no column: pugixml reads it, and the texts are decoded and the
// items made in parts on the thread pool. False, the table untouched, when
// only the general reader can read the file as it should be read.
bool placeWellFormed(QTableWidget *table, const QByteArray &bytes);

// Puts `rows` into the empty table in their order; the table sorts by no
// column.
void placeRows(QTableWidget *table, QList<WordRow> &&rows);

// Puts `rows` into the empty table in the order the table's sort by
// `sortColumn` gives them, so that the table need not sort them again. The
// items are made in parts at the same time.
void placeSortedRows(QTableWidget *table, const std::vector<WordRow *> &rows, int sortColumn);

} // namespace wordlist
