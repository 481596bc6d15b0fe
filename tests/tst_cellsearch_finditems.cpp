// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The search's cell against the first cell findItems() gives, after edits,
// inserted and deleted rows and sorts of the window's table.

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
using wordlist::WordItem;

class TstCellSearchFindItems : public QObject
{
    Q_OBJECT

private slots:
    void searchMatchesFindItems();
};

namespace {

// One random change to the window's table: an edit, an item made or taken, a
// row added, inserted or deleted, a sort, sorting switched. What it was.
QString changeTable(dictionary *w, QRandomGenerator &rng)
{
    QTableWidget *table = w->ui.tableWords;
    QString what;
    const int rows = table->rowCount();
    const int r = rows ? rng.bounded(rows) : 0;
    const int c = rng.bounded(4);
    switch (rng.bounded(9)) {
    case 0:
        what = QStringLiteral("edit");
        if (QTableWidgetItem *item = table->item(r, c))
            item->setText(randomText(rng));
        break;
    case 1:
        what = QStringLiteral("new item");
        table->setItem(r, c,
                       rng.bounded(2) ? new QTableWidgetItem(randomText(rng))
                                      : new WordItem(randomText(rng)));
        break;
    // A table that keeps itself sorted crashes inside Qt on the next edit
    // when the column it sorts by has an empty cell above a filled one;
    // the program never leaves it so (adding a row pauses sorting), and
    // neither do these steps.
    case 2:
        what = QStringLiteral("item taken");
        if (!(sortsByColumn(table) && c == table->horizontalHeader()->sortIndicatorSection()))
            delete table->takeItem(r, c);
        break;
    case 3:
        what = QStringLiteral("row added");
        w->on_addButton_clicked();
        break;
    case 4: {
        what = QStringLiteral("row inserted");
        const int filled =
                sortsByColumn(table) ? table->horizontalHeader()->sortIndicatorSection() : c;
        table->insertRow(r);
        table->setItem(r, filled, new QTableWidgetItem(randomText(rng)));
        break;
    }
    case 5:
        what = QStringLiteral("row deleted");
        if (rows)
            table->removeRow(r);
        break;
    case 6:
        what = QStringLiteral("sort");
        table->sortItems(c, rng.bounded(2) ? Qt::AscendingOrder : Qt::DescendingOrder);
        break;
    case 7:
        what = QStringLiteral("edit through the model");
        table->model()->setData(table->model()->index(r, c), randomText(rng));
        break;
    default:
        what = QStringLiteral("sorting switched");
        table->setSortingEnabled(!table->isSortingEnabled());
    }
    return what;
}

} // namespace

void TstCellSearchFindItems::searchMatchesFindItems()
{
    const TestSupport::ConfigDirScope config;
    const std::unique_ptr<dictionary> w(dictionary::instance());
    QTableWidget *table = w->ui.tableWords;
    QRandomGenerator rng(12);
    const auto check = [&](const QString &what) {
        for (int q = 0; q < 12; ++q) {
            QString text;
            const int r = table->rowCount() ? rng.bounded(table->rowCount()) : 0;
            const QTableWidgetItem *some =
                    table->rowCount() ? table->item(r, rng.bounded(4)) : nullptr;
            switch (rng.bounded(4)) {
            case 0:
                text = randomText(rng, 2);
                break;
            case 1:
                text = some ? some->text().left(1 + rng.bounded(10)) : QString();
                break;
            case 2:
                text = some ? some->text().left(1 + rng.bounded(10)).toUpper() : QString();
                break;
            default:
                text = some ? some->text() + randomText(rng, 1) : QString();
            }
            table->setCurrentCell(-1, -1);
            const QPoint before(table->currentRow(), table->currentColumn());
            const QPoint expected = expectedHit(table, text);
            w->ui.searchLine->setText(text);
            if (w->ui.searchLine->text() != text || text.isEmpty())
                w->on_searchLine_textChanged(text);
            const QPoint actual(table->currentRow(), table->currentColumn());
            const QPoint wanted = expected.x() >= 0 ? expected : before;
            QVERIFY2(actual == wanted,
                     qPrintable(QStringLiteral("%1, text '%2': (%3,%4) instead of (%5,%6)")
                                        .arg(what, text)
                                        .arg(actual.x())
                                        .arg(actual.y())
                                        .arg(wanted.x())
                                        .arg(wanted.y())));
            w->ui.searchLine->clear();
        }
    };
    fill(table, randomCells(rng, 80), Kind::Word);
    table->setSortingEnabled(true);
    check(QStringLiteral("after filling"));
    for (int step = 0; step < 120; ++step) {
        const QString what = changeTable(w.get(), rng);
        check(what);
    }
}

QTEST_MAIN(TstCellSearchFindItems)
#include "tst_cellsearch_finditems.moc"
