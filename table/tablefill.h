// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QList>

#include "wordlist/wordrow.h"

class QTableWidget;

// Filling the empty word table with the rows of a list file.
namespace wordlist {

// Each of these fills the empty word table with the rows of a list: in
// their order, or, when the table sorts by a column, sorted once filled as
// the table's own sort orders them (sorting then stays on without the table
// sorting again).

// Puts a list file in the written form into the table. The file is scanned
// in runs on the thread pool while the rows of the runs already scanned go
// into the table, in file order. False when the file is not in the written
// form: the table is then empty again, its sorting as it was.
bool placeWrittenForm(QTableWidget *table, const QByteArray &bytes);

// Puts a list file in any other well-formed form into the table: pugixml
// reads it, and the texts are decoded and the items made in parts on the
// thread pool. False, the table untouched, when only the general reader can
// read the file as it should be read.
bool placeWellFormed(QTableWidget *table, const QByteArray &bytes);

// Puts `rows` into the table.
void placeRows(QTableWidget *table, QList<WordRow> &&rows);

} // namespace wordlist
