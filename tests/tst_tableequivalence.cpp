// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The table's own cells against plain items: the same order after every sort
// under the C and the Slovak locale, and the search's cell against the first
// cell findItems() gives, after edits, inserted and deleted rows and sorts.

#include <QHeaderView>
#include <QLocale>
#include <QRandomGenerator>
#include <QTableWidget>
#include <QTest>

#include <memory>
#include <utility>

#include "app/dictionary.h"
#include "modalanswerer.h"
#include "randomtext.h"
#include "testsupport.h"
#include "table/tablesort.h"
#include "table/worditem.h"
#include "wordlist/generalreader.h"
#include "wordlist/wordlistfile.h"
#include "wordlist/writtenform.h"

using wordlist::WordItem;

namespace {

// True when the table keeps itself sorted by a column.
bool sortsByColumn(const QTableWidget *table)
{
    return table->isSortingEnabled() && wordlist::sortColumnOf(table) >= 0;
}

const QStringList pieces = {
        QStringLiteral(""),       QStringLiteral("a"),      QStringLiteral("A"),
        QStringLiteral("á"),      QStringLiteral("ä"),      QStringLiteral("c"),
        QStringLiteral("č"),      QStringLiteral("Č"),      QStringLiteral("ch"),
        QStringLiteral("Ch"),     QStringLiteral("h"),      QStringLiteral("i"),
        QStringLiteral("ô"),      QStringLiteral("o"),      QStringLiteral("s"),
        QStringLiteral("š"),      QStringLiteral("z"),      QStringLiteral("ž"),
        QStringLiteral("Ž"),      QStringLiteral(" "),      QStringLiteral("-"),
        QStringLiteral("1"),      QStringLiteral("10"),     QStringLiteral("2"),
        QStringLiteral("\u0001"), QStringLiteral("ß"),      QStringLiteral("ẞ"),
        QStringLiteral("😀"),      QStringLiteral("İ"),      QStringLiteral("ı"),
        QStringLiteral("Σ"),      QStringLiteral("ς"),      QStringLiteral(".wav"),
        QStringLiteral("！"),     QStringLiteral("\uFFFD"),
};

QString randomText(QRandomGenerator &rng, int maxPieces = 4)
{
    return TestSupport::randomText(rng, pieces, maxPieces);
}

// Each cell: no item (null), or a text.
using Cells = QList<std::optional<QString>>;

Cells randomCells(QRandomGenerator &rng, int rows)
{
    Cells cells;
    for (int i = 0; i < rows * 4; ++i)
        cells.append(rng.bounded(5) == 0 ? std::optional<QString>() : randomText(rng));
    return cells;
}

enum class Kind { Plain, Word, Mixed };

void fill(QTableWidget *table, const Cells &cells, Kind kind)
{
    table->setSortingEnabled(false);
    table->setRowCount(0);
    table->setColumnCount(4);
    table->setRowCount(int(cells.size() / 4));
    for (int i = 0; i < cells.size(); ++i) {
        if (!cells[i])
            continue;
        const bool word = kind == Kind::Word || (kind == Kind::Mixed && i % 3 != 0);
        table->setItem(i / 4, i % 4,
                       word ? new WordItem(*cells[i]) : new QTableWidgetItem(*cells[i]));
    }
}

QStringList rowsOf(const QTableWidget *table)
{
    QStringList rows;
    for (int r = 0; r < table->rowCount(); ++r) {
        QString s;
        for (int c = 0; c < table->columnCount(); ++c) {
            const QTableWidgetItem *item = table->item(r, c);
            s += item ? QLatin1Char('[') + item->text() + QLatin1Char(']') : QStringLiteral("-");
        }
        rows << s;
    }
    return rows;
}

// The rows of a table of plain items filled with `rows`.
QStringList plainRowsOf(const QList<wordlist::WordRow> &rows)
{
    QTableWidget table;
    Cells cells;
    for (const wordlist::WordRow &row : rows)
        for (const std::optional<QString> &cell : row.cells)
            cells.append(cell);
    fill(&table, cells, Kind::Plain);
    return rowsOf(&table);
}

// The first cell findItems() gives, as (row, column); for an empty text a
// plain scan of the cells that have an item, column by column (findItems
// also lists cells without an item then).
QPoint expectedHit(const QTableWidget *table, const QString &text)
{
    // a missing item reads as an empty text, which the empty text begins
    if (text.isEmpty()) {
        if (table->rowCount() > 0 && table->columnCount() > 0)
            return {0, 0};
        return {-1, -1};
    }
    const QList<QTableWidgetItem *> found = table->findItems(text, Qt::MatchStartsWith);
    if (found.isEmpty())
        return {-1, -1};
    return {table->row(found.first()), table->column(found.first())};
}

// Random cells as a saved list gives them back: no control characters, no
// word of white space only.
Cells storableCells(QRandomGenerator &rng, int rows)
{
    Cells cells = randomCells(rng, rows);
    for (qsizetype i = 0; i < cells.size(); ++i) {
        if (cells[i])
            cells[i]->remove(QChar(1));
        if (cells[i] && i % 4 < 2 && cells[i]->trimmed().isEmpty())
            cells[i] = QString();
    }
    return cells;
}

// Saved and loaded, cells without an item in the word columns come back as
// empty items.
void addEmptyWordCells(QTableWidget *table)
{
    for (int r = 0; r < table->rowCount(); ++r)
        for (int c = 0; c < 2; ++c)
            if (!table->item(r, c))
                table->setItem(r, c, new QTableWidgetItem(QString()));
}

class LocaleScope
{
public:
    explicit LocaleScope(const QLocale &locale)
        : m_old(QLocale())
    {
        QLocale::setDefault(locale);
    }
    ~LocaleScope() { QLocale::setDefault(m_old); }

private:
    QLocale m_old;
};

// What the header shows of the table's sorting.
QString headerState(const QTableWidget *table)
{
    const QHeaderView *header = table->horizontalHeader();
    return QStringLiteral("section %1, order %2, shown %3, sorting %4")
            .arg(header->sortIndicatorSection())
            .arg(int(header->sortIndicatorOrder()))
            .arg(header->isSortIndicatorShown())
            .arg(table->isSortingEnabled());
}

// Rows enough for a list of a few megabytes, which is read and written in
// parts at the same time.
QList<wordlist::WordRow> largeRows()
{
    QRandomGenerator rng(17);
    QList<wordlist::WordRow> rows;
    for (int r = 0; r < 30000; ++r) {
        wordlist::WordRow row;
        for (size_t c = 0; c < 4; ++c) {
            if (c < 2 || rng.bounded(2))
                row.cells[c] = randomText(rng, 8).remove(QChar(1)) + QString::number(r);
        }
        rows.append(row);
    }
    return rows;
}

// The cells the table has selected and its current cell, as positions.
QString selectionState(const QTableWidget *table)
{
    QStringList cells;
    for (const QModelIndex &index : table->selectionModel()->selectedIndexes())
        cells << QStringLiteral("%1,%2").arg(index.row()).arg(index.column());
    cells.sort();
    return QStringLiteral("current %1,%2; selected %3")
            .arg(table->currentRow())
            .arg(table->currentColumn())
            .arg(cells.join(QLatin1Char(' ')));
}

void clickHeader(QTableWidget *table, int column)
{
    QHeaderView *header = table->horizontalHeader();
    const QPoint at(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
                    header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
}

} // namespace

class TstTableEquivalence : public QObject
{
    Q_OBJECT

private slots:
    void itemLooksPlain();
    void slovakOrderDiffers();
    void sortOrderMatchesPlainItems_data();
    void sortOrderMatchesPlainItems();
    void searchMatchesFindItems();
    void loadedTableSortsAsPlainItems_data();
    void loadedTableSortsAsPlainItems();
    void sortingLoadMatchesPlainItems_data();
    void sortingLoadMatchesPlainItems();
    void largeListLoadsAndSavesAsOnePiece_data();
    void largeListLoadsAndSavesAsOnePiece();
    void largeListLeavingTheWrittenForm_data();
    void largeListLeavingTheWrittenForm();
    void alphabeticalOrderMatchesSortItems_data();
    void alphabeticalOrderMatchesSortItems();
    void sortAgainMatchesSortItems_data();
    void sortAgainMatchesSortItems();
};

void TstTableEquivalence::itemLooksPlain()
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

void TstTableEquivalence::slovakOrderDiffers()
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

void TstTableEquivalence::sortOrderMatchesPlainItems_data()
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

void TstTableEquivalence::sortOrderMatchesPlainItems()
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

void TstTableEquivalence::searchMatchesFindItems()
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

void TstTableEquivalence::loadedTableSortsAsPlainItems_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::newRow("C") << QLocale::c();
    QTest::newRow("Slovak") << QLocale(QLocale::Slovak, QLocale::Slovakia);
}

void TstTableEquivalence::loadedTableSortsAsPlainItems()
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

void TstTableEquivalence::sortingLoadMatchesPlainItems_data()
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

void TstTableEquivalence::sortingLoadMatchesPlainItems()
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

void TstTableEquivalence::largeListLoadsAndSavesAsOnePiece_data()
{
    QTest::addColumn<QString>("encoding");
    QTest::newRow("windows-1250") << QStringLiteral("windows-1250");
    QTest::newRow("utf8") << QStringLiteral("utf8");
}

void TstTableEquivalence::largeListLoadsAndSavesAsOnePiece()
{
    // A list of a few megabytes is read and written in parts at the same
    // time: the table holds the general reader's rows of the file, and saving
    // it gives the writer's bytes for those rows.
    QFETCH(QString, encoding);
    const TestSupport::ConfigDirScope config;
    const QByteArray bytes =
            wordlist::writeWordList(largeRows(), encoding, QStringLiteral("words"));
    QVERIFY(bytes.size() > 2 * 1024 * 1024);
    const wordlist::ReadResult general = wordlist::readWordListXml(bytes);
    QVERIFY(general.ok);

    const std::unique_ptr<dictionary> w(dictionary::instance());
    QTableWidget *table = w->ui.tableWords;
    QVERIFY(TestSupport::writeFile(w->fileNameSlovicka, bytes));
    table->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    w->loadWords();
    QCOMPARE(rowsOf(table), plainRowsOf(general.rows));

    // The search's arrays of so many rows are built in parts too, once the
    // program is idle or else at the keystroke: the same cell either way.
    const QString lastWord = table->item(table->rowCount() - 1, 1)->text();
    for (const bool idleFirst : {false, true}) {
        w->loadWords();
        if (idleFirst) {
            w->show();
            QVERIFY(QTest::qWaitForWindowExposed(w.get()));
            QTest::qWait(50);
        }
        table->setCurrentCell(0, 0);
        w->on_searchLine_textChanged(lastWord);
        QCOMPARE(QPoint(table->currentRow(), table->currentColumn()), expectedHit(table, lastWord));
    }

    w->ui.coding->setCurrentText(encoding);
    w->saveWords();
    QCOMPARE(TestSupport::readFile(w->fileNameSlovicka),
             wordlist::writeWordList(general.rows, encoding, QStringLiteral("words")));
}

void TstTableEquivalence::largeListLeavingTheWrittenForm_data()
{
    QTest::addColumn<double>("where");
    QTest::addColumn<bool>("broken");
    QTest::addColumn<QByteArray>("hiding");
    for (const double where : {0.0, 0.5, 0.999}) {
        const QByteArray at = QByteArray::number(where);
        QTest::newRow("comment at " + at) << where << false << QByteArray();
        QTest::newRow("mismatched tag at " + at) << where << true << QByteArray();
    }
    // Rows inside other markup, across the places where a large file is cut
    // into pieces that are read at the same time.
    QTest::newRow("rows in a comment") << 0.125 << false << QByteArray("<!--");
    QTest::newRow("rows in a comment from the first") << 0.0 << false << QByteArray("<!--");
    QTest::newRow("rows in a processing instruction") << 0.125 << false << QByteArray("<?note ");
    QTest::newRow("rows in a processing instruction from the first")
            << 0.0 << false << QByteArray("<?note ");
}

void TstTableEquivalence::largeListLeavingTheWrittenForm()
{
    // A large list that leaves the written form in one place, first row,
    // middle or last row, is read by the general reader: a comment changes
    // nothing, a mismatched tag gives the parse warning and an empty table
    // whose sorting is as it was.
    QFETCH(double, where);
    QFETCH(bool, broken);
    QFETCH(QByteArray, hiding);
    const TestSupport::ConfigDirScope config;
    QByteArray bytes = wordlist::writeWordList(largeRows(), QStringLiteral("windows-1250"),
                                               QStringLiteral("words"));
    QVERIFY(wordlist::readWrittenForm(bytes));
    if (!hiding.isEmpty()) {
        // Most of the rows inside one comment or processing instruction, in
        // a file written by another program.
        bytes.replace("'", "\"");
        const qsizetype from =
                bytes.indexOf("\n<words>\n", qsizetype(double(bytes.size()) * where)) + 1;
        // From the first row, through the last but one.
        const qsizetype to = where == 0.0 ? bytes.lastIndexOf("\n<words>\n") + 1
                                          : bytes.indexOf("\n<words>\n", bytes.size() * 7 / 8) + 1;
        QVERIFY(from > 0 && to > from);
        QByteArray inside = bytes.mid(from, to - from);
        inside.replace('-', '_').replace("?>", "? >");
        bytes = bytes.first(from) + hiding + inside + (hiding == "<!--" ? "-->" : "?>")
                + bytes.sliced(to);
        QVERIFY(!wordlist::readWrittenForm(bytes));
    }
    const qsizetype row = bytes.indexOf("\n<words>\n", qsizetype(double(bytes.size()) * where)) + 1;
    QVERIFY(row > 0);
    if (broken)
        bytes.replace(bytes.indexOf("</words>", row), 8, "</word>");
    else if (hiding.isEmpty())
        bytes.insert(row, "<!-- a note -->\n");
    const wordlist::ReadResult general = wordlist::readWordListXml(bytes);
    QCOMPARE(general.ok, !broken);

    const std::unique_ptr<dictionary> w(dictionary::instance());
    QTableWidget *table = w->ui.tableWords;
    table->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    table->setSortingEnabled(false);
    QVERIFY(TestSupport::writeFile(w->fileNameSlovicka, bytes));
    const TestSupport::ModalAnswerer boxes;
    w->loadWords();
    QCOMPARE(boxes.texts.size(), broken ? 1 : 0);
    if (broken) {
        QCOMPARE(table->rowCount(), 0);
        QVERIFY(!table->isSortingEnabled());
        return;
    }
    QCOMPARE(rowsOf(table), plainRowsOf(general.rows));
}

void TstTableEquivalence::alphabeticalOrderMatchesSortItems_data()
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

void TstTableEquivalence::alphabeticalOrderMatchesSortItems()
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

void TstTableEquivalence::sortAgainMatchesSortItems_data()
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
    QTest::newRow("C, then Slovak")
            << c << u"locale changed"_qs << Qt::AscendingOrder << Qt::AscendingOrder << 400;
    QTest::newRow("Slovak, then C")
            << sk << u"locale changed"_qs << Qt::DescendingOrder << Qt::DescendingOrder << 400;
}

void TstTableEquivalence::sortAgainMatchesSortItems()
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
    std::optional<LocaleScope> scope(std::in_place, locale);
    QRandomGenerator rng(31);
    Cells cells = randomCells(rng, rows);
    for (qsizetype i = 0; i < cells.size(); i += 7)
        cells[i] = QStringLiteral("ch");
    QTableWidget table;
    QTableWidget plain;
    fill(&table, cells, Kind::Word);
    fill(&plain, cells, Kind::Plain);
    const auto sortBoth = [&](int column, Qt::SortOrder order, const char *what) {
        wordlist::sortTableRows(&table, column, order);
        plain.sortItems(column, order);
        QVERIFY2(rowsOf(&table) == rowsOf(&plain), what);
        QVERIFY2(headerState(&table) == headerState(&plain), what);
    };
    sortBoth(0, first, "first sort");
    sortBoth(1, first, "the other column");
    if (between == u"edit") {
        for (const int r : {3, 200, rows - 1}) {
            for (QTableWidget *t : {&table, &plain}) {
                if (QTableWidgetItem *item = t->item(r, 0))
                    item->setText(QStringLiteral("ch"));
                else
                    t->setItem(r, 0,
                               t == &plain ? new QTableWidgetItem(QStringLiteral("á"))
                                           : new WordItem(QStringLiteral("á")));
            }
        }
    } else if (between == u"row added" || between == u"empty row added") {
        for (QTableWidget *t : {&table, &plain}) {
            t->insertRow(5);
            if (between == u"row added")
                t->setItem(5, 0,
                           t == &plain ? new QTableWidgetItem(QStringLiteral("c"))
                                       : new WordItem(QStringLiteral("c")));
        }
    } else if (between == u"item taken") {
        for (QTableWidget *t : {&table, &plain}) {
            for (int r = 0; r < t->rowCount(); r += 50)
                delete t->takeItem(r, 0);
        }
    } else if (between == u"locale changed") {
        scope.reset();
        scope.emplace(locale.language() == QLocale::C ? QLocale(QLocale::Slovak) : QLocale::c());
    }
    sortBoth(0, second, "second sort");
    sortBoth(1, second, "the other column again");
    sortBoth(0, first, "third sort");
}

QTEST_MAIN(TstTableEquivalence)
#include "tst_tableequivalence.moc"
