// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The alphabetical-order button and the direction buttons against plain
// items sorted by sortItems: the same rows, header, current cell and
// selection.

#include <QHeaderView>
#include <QLocale>
#include <QRandomGenerator>
#include <QTableWidget>
#include <QTest>

#include <memory>
#include <utility>

#include "app/dictionary.h"
#include "tablecells.h"
#include "testsupport.h"

using namespace TableCells;

class TstAlphabeticalOrder : public QObject
{
    Q_OBJECT

private slots:
    void alphabeticalOrderMatchesSortItems_data();
    void alphabeticalOrderMatchesSortItems();
};

void TstAlphabeticalOrder::alphabeticalOrderMatchesSortItems_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("before");
    const QLocale c = QLocale::c();
    const QLocale sk(QLocale::Slovak, QLocale::Slovakia);
    const QLocale us(QLocale::English, QLocale::UnitedStates);
    for (const auto &[name, locale] :
         {std::pair(QStringLiteral("C"), c), std::pair(QStringLiteral("Slovak"), sk),
          std::pair(QStringLiteral("English (US)"), us)}) {
        for (const QString &before :
             {QStringLiteral("unsorted"), QStringLiteral("sorted"), QStringLiteral("row added")})
            QTest::addRow("%s, own items, %s", qPrintable(name), qPrintable(before))
                    << locale << int(Kind::Word) << before;
    }
    QTest::newRow("Slovak, mixed items, sorted") << sk << int(Kind::Mixed) << u"sorted"_qs;
}

void TstAlphabeticalOrder::alphabeticalOrderMatchesSortItems()
{
    // The alphabetical-order button and the direction buttons while it is
    // checked, against plain items sorted by sortItems: the same rows (ties
    // and rows without a word last in their old order), the same header
    // indicator, the current cell and the selection with their items, and a
    // table that goes on sorting itself as the plain one after an edit.
    QFETCH(QLocale, locale);
    QFETCH(int, kind);
    QFETCH(QString, before);
    const LocaleScope scope(locale);
    const TestSupport::ConfigDirScope config;
    const std::unique_ptr<dictionary> w(dictionary::instance());
    QTableWidget *table = w->ui.tableWords;
    QRandomGenerator rng(23 + quint32(kind));
    Cells cells = randomCells(rng, 300);
    QTableWidget plain;
    fill(&plain, cells, Kind::Plain);
    fill(table, cells, Kind(kind));
    if (before != u"unsorted") {
        for (QTableWidget *t : {table, &plain}) {
            t->horizontalHeader()->setSortIndicator(1, Qt::DescendingOrder);
            t->setSortingEnabled(true);
        }
    }
    if (before == u"row added") {
        w->on_addButton_clicked();
        plain.setSortingEnabled(false);
        plain.insertRow(0);
    }
    QCOMPARE(rowsOf(table), rowsOf(&plain));
    for (QTableWidget *t : {table, &plain}) {
        t->setCurrentCell(7, 1);
        t->selectionModel()->select(t->model()->index(3, 0), QItemSelectionModel::Select);
        t->selectionModel()->select(t->model()->index(120, 1), QItemSelectionModel::Select);
    }
    QCOMPARE(selectionState(table), selectionState(&plain));

    const auto sortedAsPlain = [&](int column, const char *what) {
        plain.sortItems(column, Qt::AscendingOrder);
        // Whether sorting goes on again is the button's own rule; the order
        // it leaves must be the plain table's either way.
        if (table->isSortingEnabled() && !plain.isSortingEnabled())
            plain.setSortingEnabled(true);
        QVERIFY2(rowsOf(table) == rowsOf(&plain), what);
        QVERIFY2(headerState(table) == headerState(&plain), what);
        QVERIFY2(selectionState(table) == selectionState(&plain), what);
    };
    w->ui.radioSk->setChecked(true);
    w->ui.sortAbeceda->click();
    sortedAsPlain(0, "after the alphabetical-order button");
    w->ui.radioEn->click();
    sortedAsPlain(1, "after the English direction");
    w->ui.radioSk->click();
    sortedAsPlain(0, "after the Slovak direction");
    w->ui.sortAbeceda->click();
    sortedAsPlain(0, "after the button again");

    // Edits in the column sorted by move their rows as in the plain table.
    for (const int r : {0, 150, 299}) {
        if (QTableWidgetItem *item = table->item(r, 0)) {
            const QString text = randomText(rng);
            item->setText(text);
            plain.item(r, 0)->setText(text);
            QCOMPARE(rowsOf(table), rowsOf(&plain));
        }
    }
}

QTEST_MAIN(TstAlphabeticalOrder)
#include "tst_alphabeticalorder.moc"
