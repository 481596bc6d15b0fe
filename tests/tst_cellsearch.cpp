// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include <QTableWidget>
#include <QTest>

#include "editor/cellsearch.h"
#include "tablerows.h"

// The search of the word table by the start of a cell, on a table of its own.
class TstCellSearch : public QObject
{
    Q_OBJECT

private slots:
    void search_data();
    void search();
};

// The expected cells depend on the texts in searchRows(). Together the cases fix the order of the
// search: column by column from 0 to 3, the top row first within a column, ignoring case.
void TstCellSearch::search_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");

    QTest::newRow("capitals find small letters") << u"AUT"_qs << 0 << 0;
    QTest::newRow("small letters find capitals") << u"dom"_qs << 2 << 0;
    QTest::newRow("diacritics, other case") << u"ŤA"_qs << 4 << 0;
    QTest::newRow("Slovak column before English") << u"ban"_qs << 5 << 0;
    QTest::newRow("English when no Slovak word begins so") << u"ho"_qs << 2 << 1;
    // Row 5 also begins with b, as the case for "ban" shows, but row 1 is above it.
    QTest::newRow("top row first within a column") << u"b"_qs << 1 << 0;
    // The dot decides: "dom" stops at the word in column 0, while "dom." is first met in column 2.
    QTest::newRow("hidden Slovak sound column") << u"dom."_qs << 2 << 2;
    QTest::newRow("hidden English sound column") << u"zv"_qs << 3 << 3;
    QTest::newRow("start, not inside") << u"ook"_qs << -1 << -1;
    QTest::newRow("no hit") << u"xyz"_qs << -1 << -1;
}

// Runs once per data row, each time on a newly filled table; a miss must come back as row -1 and
// column -1.
void TstCellSearch::search()
{
    QFETCH(QString, text);
    QFETCH(int, row);
    QFETCH(int, column);
    QTableWidget table(0, 4);
    fillWordTable(&table, searchRows());
    const CellSearch::Cell hit = CellSearch::of(&table)->firstCellStartingWith(text);
    QCOMPARE(hit.row, row);
    QCOMPARE(hit.column, column);
}

QTEST_MAIN(TstCellSearch)
#include "tst_cellsearch.moc"
