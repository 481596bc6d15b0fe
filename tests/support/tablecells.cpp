// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "tablecells.h"

#include <QHeaderView>
#include <QRandomGenerator>
#include <QTableWidget>
#include <QTest>

#include "randomtext.h"
#include "table/tablesort.h"
#include "table/worditem.h"

namespace TableCells {

// True when the table keeps itself sorted by a column.
bool sortsByColumn(const QTableWidget *table)
{
    return table->isSortingEnabled() && wordlist::sortColumnOf(table) >= 0;
}

namespace {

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

} // namespace

QString randomText(QRandomGenerator &rng, int maxPieces)
{
    return TestSupport::randomText(rng, pieces, maxPieces);
}

Cells randomCells(QRandomGenerator &rng, int rows)
{
    Cells cells;
    for (int i = 0; i < rows * 4; ++i)
        cells.append(rng.bounded(5) == 0 ? std::optional<QString>() : randomText(rng));
    return cells;
}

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
                       word ? new wordlist::WordItem(*cells[i]) : new QTableWidgetItem(*cells[i]));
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

LocaleScope::LocaleScope(const QLocale &locale)
    : m_old(QLocale())
{
    QLocale::setDefault(locale);
}

LocaleScope::~LocaleScope()
{
    QLocale::setDefault(m_old);
}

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

} // namespace TableCells
