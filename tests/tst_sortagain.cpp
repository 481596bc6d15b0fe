// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// A column sorted a second time against plain items sorted by sortItems,
// with edits, added rows, taken items and a changed locale in between.

#include <QHeaderView>
#include <QLocale>
#include <QRandomGenerator>
#include <QTableWidget>
#include <QTest>

#include <memory>
#include <utility>

#include "app/dictionary.h"
#include "table/tablesort.h"
#include "table/worditem.h"
#include "tablecells.h"
#include "testsupport.h"

using namespace TableCells;
using wordlist::WordItem;

// Compares wordlist::sortTableRows with Qt's own sortItems by applying the same steps to two
// tables with equal contents. One table holds WordItem cells, the other plain items, and after
// each sort the row order and the header state must agree. The data rows choose the locale, the
// sort orders, the table size and the change made between the first and the later sorts.
class TstSortAgain : public QObject
{
    Q_OBJECT

private slots:
    void sortAgainMatchesSortItems_data();
    void sortAgainMatchesSortItems();
};

// Crosses two locales with five kinds of change and three pairs of orders, which gives 30 rows,
// then adds a large table for each locale and two rows that switch the locale.
void TstSortAgain::sortAgainMatchesSortItems_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("between");
    QTest::addColumn<Qt::SortOrder>("first");
    QTest::addColumn<Qt::SortOrder>("second");
    QTest::addColumn<int>("rows");
    const QLocale c = QLocale::c();
    const QLocale sk(QLocale::Slovak, QLocale::Slovakia);
    for (const auto &[name, locale] :
         {std::pair(QStringLiteral("C"), c), std::pair(QStringLiteral("Slovak"), sk)}) {
        for (const QString &between :
             {QStringLiteral("nothing"), QStringLiteral("edit"), QStringLiteral("row added"),
              QStringLiteral("empty row added"), QStringLiteral("item taken")}) {
            // addRow formats like printf, so the QString parts have to be passed as C strings.
            QTest::addRow("%s, %s, ascending twice", qPrintable(name), qPrintable(between))
                    << locale << between << Qt::AscendingOrder << Qt::AscendingOrder << 400;
            QTest::addRow("%s, %s, descending then ascending", qPrintable(name),
                          qPrintable(between))
                    << locale << between << Qt::DescendingOrder << Qt::AscendingOrder << 400;
            QTest::addRow("%s, %s, ascending then descending", qPrintable(name),
                          qPrintable(between))
                    << locale << between << Qt::AscendingOrder << Qt::DescendingOrder << 400;
        }
        // Enough rows for the work to be cut into parts.
        QTest::addRow("%s, large, edit", qPrintable(name))
                << locale << u"edit"_qs << Qt::DescendingOrder << Qt::AscendingOrder << 30000;
    }
    // The rows that change the locale stand apart from the loop, since each fixes both the locale
    // before the change and the one after it.
    QTest::newRow("C, then Slovak")
            << c << u"locale changed"_qs << Qt::AscendingOrder << Qt::AscendingOrder << 400;
    QTest::newRow("Slovak, then C")
            << sk << u"locale changed"_qs << Qt::DescendingOrder << Qt::DescendingOrder << 400;
}

void TstSortAgain::sortAgainMatchesSortItems()
{
    // A column sorted once is sorted again by what its items kept of the
    // first sort, unless something changed that: each second sort against
    // plain items sorted by sortItems, with many equal texts, rows without an
    // item, and the other columns sorted in between.
    QFETCH(QLocale, locale);
    QFETCH(QString, between);
    QFETCH(Qt::SortOrder, first);
    QFETCH(Qt::SortOrder, second);
    QFETCH(int, rows);
    // Held in an optional so that the locale can be changed in the middle of the test by ending
    // this scope and starting another.
    std::optional<LocaleScope> scope(std::in_place, locale);
    // The fixed seed gives the same cells on each run, so a failure can be repeated.
    QRandomGenerator rng(31);
    Cells cells = randomCells(rng, rows);
    // Gives many rows the same text, so the order among equals is tested too. In Slovak "ch" is a
    // letter of its own that comes after h, while the C locale puts it among the words with c.
    for (qsizetype i = 0; i < cells.size(); i += 7)
        cells[i] = QStringLiteral("ch");
    QTableWidget table;
    QTableWidget plain;
    fill(&table, cells, Kind::Word);
    fill(&plain, cells, Kind::Plain);
    // Sorts both tables the same way and compares them at once. A failed check leaves only this
    // lambda; the test is marked as failed but goes on with its next step.
    const auto sortBoth = [&](int column, Qt::SortOrder order, const char *what) {
        wordlist::sortTableRows(&table, column, order);
        plain.sortItems(column, order);
        QVERIFY2(rowsOf(&table) == rowsOf(&plain), what);
        QVERIFY2(headerState(&table) == headerState(&plain), what);
    };
    sortBoth(0, first, "first sort");
    // Moves the rows, so whatever was kept from sorting column 0 no longer matches the row numbers
    // when that column is sorted again.
    sortBoth(1, first, "the other column");
    if (between == u"edit") {
        // Both tables are in the same order here, so an equal row number means the same row in
        // each. The rows lie near the start, in the middle and at the end: 3, 200 and 399 in a
        // table of 400.
        for (const int r : {3, 200, rows - 1}) {
            for (QTableWidget *t : {&table, &plain}) {
                // A row may have no item in this column. Then it gets a new one, which took no
                // part in the first sort.
                if (QTableWidgetItem *item = t->item(r, 0))
                    item->setText(QStringLiteral("ch"));
                else
                    t->setItem(r, 0,
                               t == &plain ? new QTableWidgetItem(QStringLiteral("á"))
                                           : new WordItem(QStringLiteral("á")));
            }
        }
    } else if (between == u"row added" || between == u"empty row added") {
        // The new row has an item in column 0 or none at all, and in both cases none in column 1.
        for (QTableWidget *t : {&table, &plain}) {
            t->insertRow(5);
            if (between == u"row added")
                t->setItem(5, 0,
                           t == &plain ? new QTableWidgetItem(QStringLiteral("c"))
                                       : new WordItem(QStringLiteral("c")));
        }
    } else if (between == u"item taken") {
        for (QTableWidget *t : {&table, &plain}) {
            // takeItem hands the item over to the caller, who must delete it; for a cell without
            // an item it returns null, and deleting null does nothing. In 400 rows this empties 8
            // cells.
            for (int r = 0; r < t->rowCount(); r += 50)
                delete t->takeItem(r, 0);
        }
    } else if (between == u"locale changed") {
        // The old scope ends before the new one begins, so the two do not overlap.
        scope.reset();
        scope.emplace(locale.language() == QLocale::C ? QLocale(QLocale::Slovak) : QLocale::c());
    }
    sortBoth(0, second, "second sort");
    // Column 1 had no text edited, yet its rows have been moved and perhaps added to since it was
    // last sorted.
    sortBoth(1, second, "the other column again");
    // Sorts column 0 once more with nothing edited since the second sort, so what that sort left
    // behind is tested as well.
    sortBoth(0, first, "third sort");
}

// Table widgets need a full QApplication, which this main creates.
QTEST_MAIN(TstSortAgain)
#include "tst_sortagain.moc"
