// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "editor/cellsearch.h"

#include <QEvent>
#include <QTableWidget>
#include <QTimer>

#include <algorithm>

#include "wordlist/parts.h"
#include "table/worditem.h"

namespace {

// Stands for a cell without an item; such a cell is never a hit, whatever
// its key says.
constexpr quint64 noItemKey = ~quint64(0);

quint16 firstUnit(quint64 head)
{
    return quint16(head >> 48);
}

// The first index from `from` on whose unit is `unit`, or `n`.
size_t findUnit(const quint16 *units, size_t from, size_t n, quint16 unit)
{
    return size_t(std::find(units + from, units + n, unit) - units);
}

} // namespace

CellSearch *CellSearch::of(QTableWidget *table)
{
    if (auto *search = table->findChild<CellSearch *>(QString(), Qt::FindDirectChildrenOnly))
        return search;
    return new CellSearch(table);
}

CellSearch::CellSearch(QTableWidget *table)
    : QObject(table),
      m_table(table)
{
    QAbstractItemModel *model = table->model();
    const auto stale = [this] { markStale(); };
    connect(model, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex &topLeft, const QModelIndex &bottomRight) {
                cellsChanged(topLeft.row(), topLeft.column(), bottomRight.row(),
                             bottomRight.column());
            });
    connect(model, &QAbstractItemModel::rowsInserted, this, stale);
    // An emptied table, as before a load, leaves its arrays' memory to the
    // rows that come next. (The model, unlike the table, is whole while the
    // table is destroyed.)
    connect(model, &QAbstractItemModel::rowsRemoved, this, [this, model] {
        markStale();
        if (model->rowCount() == 0) {
            m_firsts.clear();
            m_heads.clear();
            m_tails.clear();
        }
    });
    connect(model, &QAbstractItemModel::rowsMoved, this, stale);
    connect(model, &QAbstractItemModel::columnsInserted, this, stale);
    connect(model, &QAbstractItemModel::columnsRemoved, this, stale);
    connect(model, &QAbstractItemModel::columnsMoved, this, stale);
    connect(model, &QAbstractItemModel::layoutChanged, this, stale);
    connect(model, &QAbstractItemModel::modelReset, this, stale);
    // Arrays that went stale are built again as soon as the program has
    // nothing else to do, once the window has been painted for the first
    // time: the first keystroke after a load or a sort finds them ready, and
    // the window's first paint does not wait for them.
    table->window()->installEventFilter(this);
}

bool CellSearch::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Paint && watched == m_table->window() && !m_windowPainted) {
        m_windowPainted = true;
        m_table->window()->removeEventFilter(this);
        if (m_stale)
            scheduleRebuild();
    }
    return QObject::eventFilter(watched, event);
}

void CellSearch::markStale()
{
    const bool was = m_stale;
    m_stale = true;

    if (!was && m_windowPainted)
        scheduleRebuild();
}

void CellSearch::scheduleRebuild()
{
    if (m_rebuildPending)
        return;
    m_rebuildPending = true;
    QTimer::singleShot(0, this, [this] {
        m_rebuildPending = false;
        if (m_stale)
            rebuild();
    });
}

void CellSearch::cellsChanged(int top, int left, int bottom, int right)
{
    if (m_stale)
        return;
    if (top < 0 || left < 0 || qint64(bottom - top + 1) * (right - left + 1) > 256) {
        markStale();
        return;
    }
    for (int c = left; c <= right && c < int(m_heads.size()); ++c) {
        std::vector<quint16> &firsts = m_firsts[size_t(c)];
        std::vector<quint64> &heads = m_heads[size_t(c)];
        std::vector<quint64> &tails = m_tails[size_t(c)];
        for (int r = top; r <= bottom && r < int(heads.size()); ++r) {
            const QTableWidgetItem *item = m_table->item(r, c);
            const wordlist::SearchKey key =
                    item ? wordlist::searchKeyOf(item) : wordlist::SearchKey{noItemKey, noItemKey};
            firsts[size_t(r)] = firstUnit(key.head);
            heads[size_t(r)] = key.head;
            tails[size_t(r)] = key.tail;
        }
    }
}

void CellSearch::rebuild()
{
    const int rows = m_table->rowCount();
    const int columns = m_table->columnCount();
    m_firsts.resize(size_t(columns));
    m_heads.resize(size_t(columns));
    m_tails.resize(size_t(columns));
    for (int c = 0; c < columns; ++c) {
        m_firsts[size_t(c)].resize(size_t(rows));
        m_heads[size_t(c)].resize(size_t(rows));
        m_tails[size_t(c)].resize(size_t(rows));
    }
    // After a sort the items lie all over the heap: fetching them is what
    // costs. The rows are cut into parts that are read at the same time (only
    // reads, while the table waits), and in each the addresses of the items
    // are collected first so that each can be asked for well before it is
    // read.
    const int parts = wordlist::partsFor(qint64(rows) * columns * 64);
    wordlist::runParts(parts, [&](int part) {
        const auto [first, last] = wordlist::partBounds(size_t(rows), part, parts);
        std::vector<const QTableWidgetItem *> items(last - first);
        constexpr size_t ahead = 16;
        for (int c = 0; c < columns; ++c) {
            for (size_t r = first; r < last; ++r)
                items[r - first] = m_table->item(int(r), c);
            quint16 *firsts = m_firsts[size_t(c)].data();
            quint64 *heads = m_heads[size_t(c)].data();
            quint64 *tails = m_tails[size_t(c)].data();
            for (size_t i = 0; i < items.size(); ++i) {
                if (i + ahead < items.size())
                    wordlist::prefetchItem(items[i + ahead]);
                const QTableWidgetItem *item = items[i];
                const wordlist::SearchKey key = item ? wordlist::searchKeyOf(item)
                                                     : wordlist::SearchKey{noItemKey, noItemKey};
                firsts[first + i] = firstUnit(key.head);
                heads[first + i] = key.head;
                tails[first + i] = key.tail;
            }
        }
    });
    m_stale = false;
}

CellSearch::Cell CellSearch::firstCellStartingWith(const QString &text)
{
    // A missing item reads as an empty text, and every text begins with the
    // empty one: the first cell is the hit, whether it holds an item or not.
    if (text.isEmpty()) {
        if (m_table->rowCount() > 0 && m_table->columnCount() > 0)
            return {0, 0};
        return {};
    }
    if (m_stale || int(m_heads.size()) != m_table->columnCount()
        || (!m_heads.empty() && int(m_heads[0].size()) != m_table->rowCount()))
        rebuild();
    const wordlist::SearchKey mask = wordlist::searchKeyMask(text.size());
    const wordlist::SearchKey key = wordlist::searchKey(text);
    const quint64 head = key.head & mask.head;
    const quint64 tail = key.tail & mask.tail;
    const quint16 first = firstUnit(head);
    for (int c = 0; c < int(m_heads.size()); ++c) {
        const quint16 *firsts = m_firsts[size_t(c)].data();
        const quint64 *heads = m_heads[size_t(c)].data();
        const quint64 *tails = m_tails[size_t(c)].data();
        const size_t n = m_heads[size_t(c)].size();
        for (size_t r = 0; r < n; ++r) {
            r = findUnit(firsts, r, n, first);
            if (r == n)
                break;
            if ((heads[r] & mask.head) != head || (tails[r] & mask.tail) != tail)
                continue;
            const QTableWidgetItem *item = m_table->item(int(r), c);
            if (item && item->text().startsWith(text, Qt::CaseInsensitive))
                return {int(r), c};
        }
    }
    return {};
}
