// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The table's own items against plain items: they look the same, they
// sort the same under the C, the Slovak and the English locale, also after
// edits between sorts.

#include <QHeaderView>
#include <QLocale>
#include <QRandomGenerator>
#include <QTableWidget>
#include <QTest>

#include <memory>

#include "table/worditem.h"
#include "tablecells.h"

using namespace TableCells;
using wordlist::WordItem;

class TstWordOrder : public QObject
{
    Q_OBJECT

private slots:
    void itemLooksPlain();
    void slovakOrderDiffers();
    void sortOrderMatchesPlainItems_data();
    void sortOrderMatchesPlainItems();
};

void TstWordOrder::itemLooksPlain()
{
    const QTableWidgetItem plain(QStringLiteral("kôň"));
    const WordItem word(QStringLiteral("kôň"));
    QCOMPARE(word.type(), plain.type());
    QCOMPARE(word.flags(), plain.flags());
    QCOMPARE(word.text(), plain.text());
    QCOMPARE(word.data(Qt::EditRole), plain.data(Qt::EditRole));
    std::unique_ptr<QTableWidgetItem> copy(word.clone());
    QCOMPARE(copy->type(), plain.type());
    QCOMPARE(copy->text(), plain.text());
    // A copy keeps its own text: an edit of it leaves the original alone.
    copy->setText(QStringLiteral("a"));
    QCOMPARE(word.text(), QStringLiteral("kôň"));
    QVERIFY(*copy < word);
    QVERIFY(!(word < *copy));
}

void TstWordOrder::slovakOrderDiffers()
{
    // In Slovak "ch" is a letter after "h"; elsewhere it is a c.
    const WordItem chata(QStringLiteral("chata"));
    const WordItem hora(QStringLiteral("hora"));
    {
        const LocaleScope scope(QLocale::c());
        QVERIFY(chata < hora);
    }
    {
        const LocaleScope scope(QLocale(QLocale::Slovak, QLocale::Slovakia));
        QVERIFY(hora < chata);
        QVERIFY(!(chata < hora));
        // A copy of an item whose collation key is made compares as the
        // original did, also once the original is gone; an edit of the copy
        // gives it a new key.
        auto original = std::make_unique<WordItem>(QStringLiteral("chata"));
        QVERIFY(hora < *original);
        std::unique_ptr<QTableWidgetItem> copy(original->clone());
        original.reset();
        QVERIFY(hora < *copy);
        QVERIFY(!(*copy < hora));
        copy->setText(QStringLiteral("a"));
        QVERIFY(*copy < hora);
    }
}

void TstWordOrder::sortOrderMatchesPlainItems_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<int>("kind");
    QTest::newRow("C, own items") << QLocale::c() << int(Kind::Word);
    QTest::newRow("C, mixed items") << QLocale::c() << int(Kind::Mixed);
    QTest::newRow("Slovak, own items")
            << QLocale(QLocale::Slovak, QLocale::Slovakia) << int(Kind::Word);
    QTest::newRow("Slovak, mixed items")
            << QLocale(QLocale::Slovak, QLocale::Slovakia) << int(Kind::Mixed);
    QTest::newRow("English (US), own items")
            << QLocale(QLocale::English, QLocale::UnitedStates) << int(Kind::Word);
}

void TstWordOrder::sortOrderMatchesPlainItems()
{
    QFETCH(QLocale, locale);
    QFETCH(int, kind);
    const LocaleScope scope(locale);
    QRandomGenerator rng(11);
    for (int round = 0; round < 40; ++round) {
        const Cells cells = randomCells(rng, 1 + rng.bounded(60));
        QTableWidget plain;
        QTableWidget own;
        fill(&plain, cells, Kind::Plain);
        fill(&own, cells, Kind(kind));
        for (int step = 0; step < 6; ++step) {
            // Edits between sorts: the cached keys must follow the text.
            const int r = rng.bounded(plain.rowCount());
            const int c = rng.bounded(4);
            const QString text = randomText(rng);
            if (plain.item(r, c)) {
                plain.item(r, c)->setText(text);
                own.item(r, c)->setText(text);
            }
            const int column = rng.bounded(4);
            const Qt::SortOrder order = rng.bounded(2) ? Qt::AscendingOrder : Qt::DescendingOrder;
            plain.sortItems(column, order);
            own.sortItems(column, order);
            QCOMPARE(rowsOf(&own), rowsOf(&plain));
        }
    }
}

QTEST_MAIN(TstWordOrder)
#include "tst_wordorder.moc"
