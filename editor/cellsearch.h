// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QObject>

#include <vector>

class QString;
class QTableWidget;

// The first cell whose text begins with a text, ignoring case, taking the
// columns in order and each from the top row down — the answer of a scan of
// every cell, without looking at every cell. A cell without an item reads as
// an empty text, so the empty text finds the first cell. For each cell it keeps the
// folded first eight units of its text in arrays per column; the arrays
// follow the table's changes (edits update their cells, anything that moves
// or adds rows has them rebuilt as soon as the program is idle, or else at
// the next search), and every candidate
// they give is checked against the cell's real text.
class CellSearch : public QObject
{
    Q_OBJECT

public:
    // The search that belongs to `table`, made on first use.
    static CellSearch *of(QTableWidget *table);

    struct Cell
    {
        int row = -1;
        int column = -1;
        bool isValid() const { return row >= 0; }
    };

    Cell firstCellStartingWith(const QString &text);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit CellSearch(QTableWidget *table);
    void cellsChanged(int top, int left, int bottom, int right);
    void markStale();
    void scheduleRebuild();
    void rebuild();

    QTableWidget *m_table;
    std::vector<std::vector<quint16>> m_firsts; // [column][row]
    std::vector<std::vector<quint64>> m_heads;
    std::vector<std::vector<quint64>> m_tails;
    bool m_stale = true;
    bool m_rebuildPending = false;
    bool m_windowPainted = false;
};
