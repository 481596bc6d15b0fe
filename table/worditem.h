// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QCollatorSortKey>
#include <QTableWidgetItem>

#include <optional>
#include <vector>

namespace wordlist {

// The first four UTF-16 units of a text, case-folded the way the toolkit's
// case-insensitive comparison folds them, 16 bits each, first unit highest.
// Every surrogate becomes 0xD800: a surrogate only ever matches a surrogate,
// so two texts whose real prefixes match always have matching keys.
quint64 searchPrefixKey(QStringView text);

// The mask that keeps the key units a search text of `length` units decides.
inline quint64 searchPrefixMask(qsizetype length)
{
    if (length <= 0)
        return 0;
    return length >= 4 ? ~quint64(0) : ~(~quint64(0) >> (16 * length));
}

// The first eight units folded as above: units 0 to 3 in `head`, 4 to 7 in
// `tail`. Many words of a long list share their first four letters; far
// fewer share eight.
struct SearchKey
{
    quint64 head = 0;
    quint64 tail = 0;
};

SearchKey searchKey(QStringView text);

// The masks that keep what a search text of `length` units decides.
inline SearchKey searchKeyMask(qsizetype length)
{
    return {searchPrefixMask(length), searchPrefixMask(length - 4)};
}

// A cell of the word table. It is a plain item to everyone (same type(), data,
// flags, clone) but keeps two things the table asks for often: the folded
// start of its text for the search (its search key), and a collation key for sorting that
// gives the same order as the plain item's locale-aware comparison.
class WordItem final : public QTableWidgetItem
{
public:
    explicit WordItem(const QString &text);
    WordItem(const WordItem &other);
    WordItem &operator=(const WordItem &) = delete;
    ~WordItem() override;

    QTableWidgetItem *clone() const override;
    void setData(int role, const QVariant &value) override;
    void read(QDataStream &in) override;
    bool operator<(const QTableWidgetItem &other) const override;

    SearchKey searchKey() const { return m_searchKey; }
    // False when the item holds something other than a string, which only
    // the plain comparison orders.
    bool hasPlainText() const { return m_text != Text::Other; }

    // Where the rows of a column go when the table sorts by it, and the
    // ranks that the items made from the column's texts take.
    struct ColumnOrder
    {
        // The rows in the order of the table's stable sort, rows without a
        // text last.
        std::vector<int> rows;
        // By row.
        std::vector<quint32> ranks;
        std::vector<std::optional<QCollatorSortKey>> keys;
        quint32 generation = 0;
        quint32 keyGeneration = 0;
    };

    // `texts` holds one text per row, null where a row has no item. The
    // texts are compared as the plain items compare them.
    static ColumnOrder sortTexts(const std::vector<const QString *> &texts, Qt::SortOrder order);

    // Takes the rank and the collation key of row `row` of `order`, made
    // from this item's text. Until a text changes, the table's own sort
    // compares ranked items by rank.
    void takeSortPlace(ColumnOrder &order, int row);

    // The sort whose rank the item holds (0 for none) and that rank. Items
    // holding ranks of the same sort compare by rank, equal texts having
    // equal ranks, while those ranks still hold.
    quint32 rankGeneration() const { return m_rankGeneration; }
    quint32 rank() const { return m_rank; }
    // Whether ranks of `generation` still order the texts as the locale now
    // in use does.
    static bool ranksHold(quint32 generation);

private:
    void textChanged(const QVariant &value);
    bool hasSortKey() const { return m_sortKeyGeneration != 0; }
    void setSortKey(QCollatorSortKey &&key, quint32 generation) const;
    void dropSortKey() const;

    enum class Text : quint8 { Other, Empty, NonEmpty };

    // The place of the text among the items ranked with it; valid while the
    // text and the locale stay. First, to share a cache line with the start
    // of the item, which a sort reads anyway.
    quint32 m_rankGeneration = 0;
    quint32 m_rank = 0;
    // The collation the sort key below was made for; 0 while there is none.
    mutable quint32 m_sortKeyGeneration = 0;
    SearchKey m_searchKey;
    Text m_text = Text::Empty;
    // Built on the first comparison, for the collation of the locale in use
    // then; dropped when the text or that locale changes. Alive only while
    // m_sortKeyGeneration is not 0: kept without the flag of an optional, the
    // item fits the allocator's next smaller block, 16 bytes less for each of
    // a large list's cells.
    union {
        mutable QCollatorSortKey m_sortKey;
    };
};

// A new cell of the word table: every cell the program puts into it is made
// here.
QTableWidgetItem *newCell(const QString &text);

// The item's search key whatever its class.
SearchKey searchKeyOf(const QTableWidgetItem *item);

// Asks for the memory of `item` (null is fine), and of what was made with
// it, ahead of its use: loops over many items made on other threads, or
// scattered by a sort, wait for memory far more than they compute.
inline void prefetchItem(const QTableWidgetItem *item)
{
#if defined(__GNUC__)
    if (!item)
        return;
    const char *at = reinterpret_cast<const char *>(item);
    for (size_t offset = 0; offset < sizeof(WordItem) + 64; offset += 64)
        __builtin_prefetch(at + offset, 1);
#else
    (void)item;
#endif
}

} // namespace wordlist
