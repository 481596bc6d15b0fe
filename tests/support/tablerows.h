// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <QStringList>
#include <QTableWidget>

#include <optional>

#include "wordlist/wordrow.h"

// Rows for the word table in tests (the table's cells, not the list
// library's wordlist::WordRow): a sound cell may be absent (no item),
// which is not the same as an item with an empty text.
struct TableRow
{
    QString sk;
    QString en;
    std::optional<QString> skSound;
    std::optional<QString> enSound;
};

inline void fillWordTable(QTableWidget *table, const QList<TableRow> &rows)
{
    table->setRowCount(0);
    table->setRowCount(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r) {
        const TableRow &row = rows.at(r);
        table->setItem(r, 0, new QTableWidgetItem(row.sk));
        table->setItem(r, 1, new QTableWidgetItem(row.en));
        if (row.skSound)
            table->setItem(r, 2, new QTableWidgetItem(*row.skSound));
        if (row.enSound)
            table->setItem(r, 3, new QTableWidgetItem(*row.enSound));
    }
}

// Six rows to search and edit: first letters small and capital, one with a
// diacritic, one that begins a word in both columns, sound cells with and
// without an item.
inline QList<TableRow> searchRows()
{
    return {
            {u"auto"_qs, u"car"_qs, std::nullopt, u"car.wav"_qs}, // 0
            {u"breh"_qs, u"Bank"_qs, std::nullopt, std::nullopt}, // 1
            {u"Dom"_qs, u"house"_qs, u"dom.wav"_qs, std::nullopt}, // 2
            {u"kniha"_qs, u"book"_qs, std::nullopt, u"zvuk.wav"_qs}, // 3
            {u"ťava"_qs, u"camel"_qs, std::nullopt, std::nullopt}, // 4
            {u"banka"_qs, u"bank"_qs, std::nullopt, std::nullopt}, // 5
    };
}

// The text of a cell, "<none>" for a cell without an item.
inline QString cellText(const QTableWidget *table, int row, int column)
{
    const QTableWidgetItem *item = table->item(row, column);
    return item ? item->text() : QStringLiteral("<none>");
}

// One column's cells from the top down.
inline QStringList columnTexts(const QTableWidget *table, int column)
{
    QStringList texts;
    for (int r = 0; r < table->rowCount(); ++r)
        texts << cellText(table, r, column);
    return texts;
}

// The table row by row, the four cells of each joined by "|".
inline QStringList tableDump(const QTableWidget *table)
{
    QStringList rows;
    for (int r = 0; r < table->rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < 4; ++c)
            cells << cellText(table, r, c);
        rows << cells.join(QLatin1Char('|'));
    }
    return rows;
}

// The table's cells as the list library's rows: a cell without an item is
// absent from its row.
inline QList<wordlist::WordRow> wordRowsOf(const QTableWidget *table)
{
    QList<wordlist::WordRow> rows;
    for (int r = 0; r < table->rowCount(); ++r) {
        wordlist::WordRow row;
        for (int c = 0; c < 4; ++c) {
            if (const QTableWidgetItem *item = table->item(r, c))
                row.cells[size_t(c)] = item->text();
        }
        rows << row;
    }
    return rows;
}
