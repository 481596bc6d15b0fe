// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// A list loaded into the window's table, and loaded while the table sorts
// itself, against the same cells as plain items: the same rows after every
// sort and change, and the same header.

#include <QHeaderView>
#include <QLocale>
#include <QRandomGenerator>
#include <QTableWidget>
#include <QTest>

#include <memory>

#include "app/dictionary.h"
#include "table/tablesort.h"
#include "table/worditem.h"
#include "tablecells.h"
#include "testsupport.h"

using namespace TableCells;

class TstLoadSort : public QObject
{
    Q_OBJECT

private slots:
    void loadedTableSortsAsPlainItems_data();
    void loadedTableSortsAsPlainItems();
    void sortingLoadMatchesPlainItems_data();
    void sortingLoadMatchesPlainItems();
};

void TstLoadSort::loadedTableSortsAsPlainItems_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::newRow("C") << QLocale::c();
    QTest::newRow("Slovak") << QLocale(QLocale::Slovak, QLocale::Slovakia);
}

void TstLoadSort::loadedTableSortsAsPlainItems()
{
    // The window's load and the sorts it is given afterwards, against the
    // same cells as plain items.
    QFETCH(QLocale, locale);
    const LocaleScope scope(locale);
    const TestSupport::ConfigDirScope config;
    QRandomGenerator rng(13);
    const Cells cells = storableCells(rng, 300);
    QTableWidget plain;
    fill(&plain, cells, Kind::Plain);
    {
        const std::unique_ptr<dictionary> w(dictionary::instance());
        fill(w->ui.tableWords, cells, Kind::Plain);
        w->ui.coding->setCurrentText(QStringLiteral("utf8"));
        w->saveWords();
    }
    const std::unique_ptr<dictionary> w(dictionary::instance());
    QTableWidget *table = w->ui.tableWords;
    const QHeaderView *header = table->horizontalHeader();
    plain.sortItems(header->sortIndicatorSection(), header->sortIndicatorOrder());
    addEmptyWordCells(&plain);
    QCOMPARE(rowsOf(table), rowsOf(&plain));
    for (int step = 0; step < 8; ++step) {
        const int column = rng.bounded(4);
        const Qt::SortOrder order = rng.bounded(2) ? Qt::AscendingOrder : Qt::DescendingOrder;
        plain.sortItems(column, order);
        table->sortItems(column, order);
        QCOMPARE(rowsOf(table), rowsOf(&plain));
    }
}

void TstLoadSort::sortingLoadMatchesPlainItems_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<int>("column");
    QTest::addColumn<Qt::SortOrder>("order");
    const QLocale c = QLocale::c();
    const QLocale sk(QLocale::Slovak, QLocale::Slovakia);
    const QLocale us(QLocale::English, QLocale::UnitedStates);
    QTest::newRow("C, Slovak column, ascending") << c << 0 << Qt::AscendingOrder;
    QTest::newRow("C, English column, descending") << c << 1 << Qt::DescendingOrder;
    QTest::newRow("C, sound column, ascending") << c << 2 << Qt::AscendingOrder;
    QTest::newRow("Slovak, Slovak column, ascending") << sk << 0 << Qt::AscendingOrder;
    QTest::newRow("Slovak, English column, descending") << sk << 1 << Qt::DescendingOrder;
    QTest::newRow("Slovak, sound column, descending") << sk << 3 << Qt::DescendingOrder;
    QTest::newRow("English (US), Slovak column, descending") << us << 0 << Qt::DescendingOrder;
}

namespace {

// One random change to the window's table and the same to `plain`: an edit,
// a row added and filled, an item taken or a sort (mostly by `column`). What
// it was, or an empty string when adding a row did not pause sorting.
QString changeBoth(dictionary *w, QTableWidget &plain, QRandomGenerator &rng, int column)
{
    QTableWidget *table = w->ui.tableWords;
    const int r = rng.bounded(table->rowCount());
    const int c = rng.bounded(4);
    QString what;
    switch (rng.bounded(6)) {
    case 0:
    case 1:
        what = QStringLiteral("edit");
        if (QTableWidgetItem *item = table->item(r, c)) {
            const QString text = randomText(rng).remove(QChar(1));
            item->setText(text);
            plain.item(r, c)->setText(text);
        }
        break;
    case 2: {
        // Adding a row pauses sorting; once the new row's cell in the
        // column sorted by is filled, sorting goes on again and moves it.
        what = QStringLiteral("row added and filled");
        const int by = table->horizontalHeader()->sortIndicatorSection();
        const QString text = randomText(rng).remove(QChar(1));
        w->on_addButton_clicked();
        if (table->isSortingEnabled())
            return QString();
        plain.setSortingEnabled(false);
        plain.insertRow(0);
        table->model()->setData(table->model()->index(0, by), text);
        plain.model()->setData(plain.model()->index(0, by), text);
        table->setSortingEnabled(true);
        plain.setSortingEnabled(true);
        break;
    }
    case 3:
        // Not in the column sorted by: the table expects that column's
        // empty cells at its end.
        what = QStringLiteral("item taken");
        if (c != table->horizontalHeader()->sortIndicatorSection()) {
            delete table->takeItem(r, c);
            delete plain.takeItem(r, c);
        }
        break;
    default: {
        what = QStringLiteral("sort");
        // Mostly by the ranked column, in both orders.
        const int by = rng.bounded(3) ? column : c;
        const Qt::SortOrder o = rng.bounded(2) ? Qt::AscendingOrder : Qt::DescendingOrder;
        table->sortItems(by, o);
        plain.sortItems(by, o);
    }
    }
    return what;
}

} // namespace

void TstLoadSort::sortingLoadMatchesPlainItems()
{
    // A load with a sort indicator ranks the items of its column; edited
    // cells, rows the user adds and cells filled in them are not ranked. The
    // table's order against plain items, which sort the same way, after each
    // change and each sort.
    QFETCH(QLocale, locale);
    QFETCH(int, column);
    QFETCH(Qt::SortOrder, order);
    const LocaleScope scope(locale);
    const TestSupport::ConfigDirScope config;
    QRandomGenerator rng(19 + quint32(column));
    const Cells cells = storableCells(rng, 400);
    {
        const std::unique_ptr<dictionary> w(dictionary::instance());
        fill(w->ui.tableWords, cells, Kind::Plain);
        w->ui.coding->setCurrentText(QStringLiteral("utf8"));
        w->saveWords();
    }
    const std::unique_ptr<dictionary> w(dictionary::instance());
    QTableWidget *table = w->ui.tableWords;
    table->horizontalHeader()->setSortIndicator(column, order);
    w->loadWords();
    QVERIFY(table->isSortingEnabled());
    QCOMPARE(table->rowCount(), int(cells.size() / 4));

    QTableWidget plain;
    fill(&plain, cells, Kind::Plain);
    addEmptyWordCells(&plain);
    plain.horizontalHeader()->setSortIndicator(column, order);
    plain.setSortingEnabled(true);
    QCOMPARE(rowsOf(table), rowsOf(&plain));
    QCOMPARE(headerState(table), headerState(&plain));

    // The table sorts as the plain one after a click on a column's header
    // (of those the window shows) and after an edit in the column sorted by.
    for (const int by : {column, (column + 1) % 4, column, 0}) {
        if (table->isColumnHidden(by))
            continue;
        clickHeader(table, by);
        clickHeader(&plain, by);
        QCOMPARE(table->horizontalHeader()->sortIndicatorSection(), by);
        QCOMPARE(headerState(table), headerState(&plain));
        QCOMPARE(rowsOf(table), rowsOf(&plain));
    }
    const int by = table->horizontalHeader()->sortIndicatorSection();
    for (const int r : {0, table->rowCount() / 2, table->rowCount() - 1}) {
        if (QTableWidgetItem *item = table->item(r, by)) {
            const QString text = randomText(rng).remove(QChar(1));
            item->setText(text);
            plain.item(r, by)->setText(text);
            QCOMPARE(rowsOf(table), rowsOf(&plain));
        }
    }

    for (int step = 0; step < 60; ++step) {
        const QString what = changeBoth(w.get(), plain, rng, column);
        QVERIFY2(!what.isEmpty(), "adding a row did not pause sorting");
        QVERIFY2(rowsOf(table) == rowsOf(&plain),
                 qPrintable(QStringLiteral("after step %1 (%2)").arg(step).arg(what)));
    }

    // Ranks given under one locale do not order the items under another.
    const LocaleScope other(locale == QLocale::c() ? QLocale(QLocale::Slovak, QLocale::Slovakia)
                                                   : QLocale::c());
    for (const Qt::SortOrder o : {Qt::AscendingOrder, Qt::DescendingOrder}) {
        table->sortItems(column, o);
        plain.sortItems(column, o);
        QCOMPARE(rowsOf(table), rowsOf(&plain));
    }
}

QTEST_MAIN(TstLoadSort)
#include "tst_loadsort.moc"
