#include "editor/cellsearch.h"

#include <QTableWidget>

#include "wordlist/worditem.h"

namespace {

// Stands for a cell without an item; such a cell is never a hit, whatever
// its key says.
constexpr quint64 noItemKey = ~quint64(0);

} // namespace

CellSearch *CellSearch::of(QTableWidget *table)
{
    if (auto *search = table->findChild<CellSearch *>(QString(), Qt::FindDirectChildrenOnly))
        return search;
    return new CellSearch(table);
}

CellSearch::CellSearch(QTableWidget *table)
    : QObject(table)
    , m_table(table)
{
    QAbstractItemModel *model = table->model();
    const auto stale = [this] { m_stale = true; };
    connect(model, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex &topLeft, const QModelIndex &bottomRight) {
                cellsChanged(topLeft.row(), topLeft.column(), bottomRight.row(), bottomRight.column());
            });
    connect(model, &QAbstractItemModel::rowsInserted, this, stale);
    connect(model, &QAbstractItemModel::rowsRemoved, this, stale);
    connect(model, &QAbstractItemModel::rowsMoved, this, stale);
    connect(model, &QAbstractItemModel::columnsInserted, this, stale);
    connect(model, &QAbstractItemModel::columnsRemoved, this, stale);
    connect(model, &QAbstractItemModel::columnsMoved, this, stale);
    connect(model, &QAbstractItemModel::layoutChanged, this, stale);
    connect(model, &QAbstractItemModel::modelReset, this, stale);
}

void CellSearch::cellsChanged(int top, int left, int bottom, int right)
{
    if (m_stale)
        return;
    if (top < 0 || left < 0 || qint64(bottom - top + 1) * (right - left + 1) > 256) {
        m_stale = true;
        return;
    }
    for (int c = left; c <= right && c < int(m_keys.size()); ++c) {
        std::vector<quint64> &keys = m_keys[size_t(c)];
        for (int r = top; r <= bottom && r < int(keys.size()); ++r) {
            const QTableWidgetItem *item = m_table->item(r, c);
            keys[size_t(r)] = item ? wordlist::searchPrefixKeyOf(item) : noItemKey;
        }
    }
}

void CellSearch::rebuild()
{
    const int rows = m_table->rowCount();
    const int columns = m_table->columnCount();
    // After a sort the items lie all over the heap: fetching them is what
    // costs. Their addresses are collected first so that each can be asked
    // for well before it is read.
    std::vector<const QTableWidgetItem *> items(static_cast<size_t>(rows));
    constexpr size_t ahead = 16;
    m_keys.resize(size_t(columns));
    for (int c = 0; c < columns; ++c) {
        for (int r = 0; r < rows; ++r)
            items[size_t(r)] = m_table->item(r, c);
        std::vector<quint64> &keys = m_keys[size_t(c)];
        keys.resize(size_t(rows));
        for (size_t r = 0; r < size_t(rows); ++r) {
            if (r + ahead < size_t(rows) && items[r + ahead])
                __builtin_prefetch(items[r + ahead]);
            const QTableWidgetItem *item = items[r];
            keys[r] = item ? wordlist::searchPrefixKeyOf(item) : noItemKey;
        }
    }
    m_stale = false;
}

CellSearch::Cell CellSearch::firstCellStartingWith(const QString &text)
{
    if (m_stale || int(m_keys.size()) != m_table->columnCount()
        || (!m_keys.empty() && int(m_keys[0].size()) != m_table->rowCount()))
        rebuild();
    const quint64 mask = wordlist::searchPrefixMask(text.size());
    const quint64 wanted = wordlist::searchPrefixKey(text) & mask;
    for (int c = 0; c < int(m_keys.size()); ++c) {
        const std::vector<quint64> &keys = m_keys[size_t(c)];
        const quint64 *k = keys.data();
        const size_t n = keys.size();
        for (size_t r = 0; r < n; ++r) {
            if ((k[r] & mask) != wanted)
                continue;
            const QTableWidgetItem *item = m_table->item(int(r), c);
            if (item && item->text().startsWith(text, Qt::CaseInsensitive))
                return {int(r), c};
        }
    }
    return {};
}
