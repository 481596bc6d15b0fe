// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "table/worditem.h"

#include "wordlist/parts.h"

#include <QCollator>
#include <QDataStream>
#include <QLocale>

#include <algorithm>
#include <new>
#include <typeinfo>

namespace wordlist {

quint64 searchPrefixKey(QStringView text)
{
    quint64 key = 0;
    const qsizetype n = std::min<qsizetype>(text.size(), 4);
    const char16_t *units = text.utf16();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = units[i];
        char16_t folded;
        if (c < 0x80) // ASCII folds to its lower case, and nothing else folds to it
            folded = c >= u'A' && c <= u'Z' ? char16_t(c + 0x20) : c;
        else if (QChar::isSurrogate(c))
            folded = 0xD800;
        else
            folded = char16_t(QChar::toCaseFolded(char32_t(c)));
        key |= quint64(folded) << (48 - 16 * i);
    }
    return key;
}

SearchKey searchKey(QStringView text)
{
    return {searchPrefixKey(text), text.size() > 4 ? searchPrefixKey(text.sliced(4)) : 0};
}

QTableWidgetItem *newCell(const QString &text)
{
    return new WordItem(text);
}

SearchKey searchKeyOf(const QTableWidgetItem *item)
{
    if (typeid(*item) == typeid(WordItem))
        return static_cast<const WordItem *>(item)->searchKey();
    return searchKey(item->text());
}

namespace {

// The collator that QString::localeAwareCompare uses: the default locale's.
// A new default locale gets a new collator and a new generation, which makes
// every cached key and every rank stale.
struct Collation
{
    QLocale locale;
    QCollator collator;
    quint32 generation = 1;
    // The C locale compares by UTF-16 code units; its collation keys follow
    // UTF-8 bytes, which order some characters differently.
    bool byCodeUnits = false;
    // Ranks of a generation below this one were given under another locale.
    quint32 firstRankGeneration = 1;
    quint32 nextRankGeneration = 1;
};

bool comparesByCodeUnits(const QLocale &locale)
{
    return locale.language() == QLocale::C;
}

Collation &currentCollation()
{
    static Collation c{QLocale(), QCollator(QLocale()), 1, comparesByCodeUnits(QLocale()), 1, 1};
    const QLocale now;
    if (now != c.locale) {
        c.locale = now;
        c.collator = QCollator(now);
        ++c.generation;
        c.byCodeUnits = comparesByCodeUnits(now);
        c.firstRankGeneration = c.nextRankGeneration;
    }
    return c;
}

// An item to sort: its collation key, or where the locale compares code
// units, the first eight units of its text, and its row. The units, first
// unit highest and missing ones as zero, order the texts as the texts
// themselves do wherever they differ, which decides most comparisons without
// a look at the text.
struct SortEntry
{
    const QCollatorSortKey *key = nullptr;
    quint64 head = 0;
    quint64 tail = 0;
    int row = 0;
    // Up to eight units, the text is all in head and tail; longer, 9.
    quint8 shortLength = 0;
    bool empty = false;
};

quint64 unitsOf(QStringView text)
{
    quint64 units = 0;
    const qsizetype n = std::min<qsizetype>(text.size(), 4);
    for (qsizetype i = 0; i < n; ++i)
        units |= quint64(text.utf16()[i]) << (48 - 16 * i);
    return units;
}

// The plain comparison of texts: an empty text before any other, as the
// locale-aware comparison has it.
struct EntryLess
{
    const std::vector<const QString *> &texts;

    bool operator()(const SortEntry &a, const SortEntry &b) const
    {
        if (a.empty || b.empty)
            return a.empty && !b.empty;
        if (a.key)
            return a.key->compare(*b.key) < 0;
        if (a.head != b.head)
            return a.head < b.head;
        if (a.tail != b.tail)
            return a.tail < b.tail;
        // Texts of up to eight units that agree in them differ only in
        // length (a text that ends in zero units is the longer one).
        if (a.shortLength <= 8 && b.shortLength <= 8)
            return a.shortLength < b.shortLength;
        return texts[size_t(a.row)]->compare(*texts[size_t(b.row)]) < 0;
    }
};

// The entries of the rows with a text, in row order, made in parts at the
// same time: each text lies elsewhere in memory.
std::vector<SortEntry> entriesOf(const std::vector<const QString *> &texts, bool byCodeUnits,
                                 int parts)
{
    std::vector<size_t> firstEntry(size_t(parts) + 1, 0);
    runParts(parts, [&](int part) {
        const auto [first, last] = partBounds(texts.size(), part, parts);
        firstEntry[size_t(part) + 1] = size_t(
                std::count_if(texts.begin() + qsizetype(first), texts.begin() + qsizetype(last),
                              [](const QString *text) { return text != nullptr; }));
    });
    for (size_t p = 1; p < firstEntry.size(); ++p)
        firstEntry[p] += firstEntry[p - 1];
    std::vector<SortEntry> entries(firstEntry.back());
    runParts(parts, [&](int part) {
        const auto [first, last] = partBounds(texts.size(), part, parts);
        size_t at = firstEntry[size_t(part)];
        for (size_t r = first; r < last; ++r) {
            if (!texts[r])
                continue;
            const QStringView text = *texts[r];
            entries[at++] = {nullptr,
                             byCodeUnits ? unitsOf(text) : 0,
                             byCodeUnits && text.size() > 4 ? unitsOf(text.sliced(4)) : 0,
                             int(r),
                             quint8(std::min<qsizetype>(text.size(), 9)),
                             text.isEmpty()};
        }
    });
    return entries;
}

// The rank of each of `rowCount` rows' text, from the entries sorted in `order`.
std::vector<quint32> ranksOf(const std::vector<SortEntry> &entries, Qt::SortOrder order,
                             const EntryLess &entryLess, int parts, size_t rowCount)
{
    // Equal texts share a rank; walked in ascending order, the rank grows by
    // one at each text greater than the one before.
    const size_t n = entries.size();
    const auto ascending = [&](size_t i) -> const SortEntry & {
        return order == Qt::AscendingOrder ? entries[i] : entries[n - 1 - i];
    };
    std::vector<quint32> steps(size_t(parts) + 1, 0);
    std::vector<quint8> greater(n, 0);
    runParts(parts, [&](int part) {
        const auto [first, last] = partBounds(n, part, parts);
        quint32 count = 0;
        for (size_t i = std::max<size_t>(first, 1); i < last; ++i) {
            greater[i] = entryLess(ascending(i - 1), ascending(i));
            count += greater[i];
        }
        steps[size_t(part) + 1] = count;
    });
    for (size_t p = 1; p < steps.size(); ++p)
        steps[p] += steps[p - 1];
    std::vector<quint32> ranks(rowCount);
    runParts(parts, [&](int part) {
        const auto [first, last] = partBounds(n, part, parts);
        quint32 rank = steps[size_t(part)];
        for (size_t i = first; i < last; ++i) {
            rank += greater[i];
            ranks[size_t(ascending(i).row)] = rank;
        }
    });
    return ranks;
}

} // namespace

WordItem::WordItem(const QString &text)
    : QTableWidgetItem(text, Type),
      m_searchKey(wordlist::searchKey(text)),
      m_text(text.isEmpty() ? Text::Empty : Text::NonEmpty)
{ }

WordItem::WordItem(const WordItem &other)
    : QTableWidgetItem(other),
      m_rankGeneration(other.m_rankGeneration),
      m_rank(other.m_rank),
      m_searchKey(other.m_searchKey),
      m_text(other.m_text)
{
    if (other.hasSortKey())
        setSortKey(QCollatorSortKey(other.m_sortKey), other.m_sortKeyGeneration);
}

WordItem::~WordItem()
{
    dropSortKey();
}

void WordItem::setSortKey(QCollatorSortKey &&key, quint32 generation) const
{
    if (hasSortKey())
        m_sortKey = std::move(key);
    else
        new (&m_sortKey) QCollatorSortKey(std::move(key));
    m_sortKeyGeneration = generation;
}

void WordItem::dropSortKey() const
{
    if (hasSortKey()) {
        m_sortKey.~QCollatorSortKey();
        m_sortKeyGeneration = 0;
    }
}

QTableWidgetItem *WordItem::clone() const
{
    return new WordItem(*this);
}

void WordItem::setData(int role, const QVariant &value)
{
    // The item keeps edit and display text as one value. The table re-sorts
    // and tells its views inside the plain setData: the cached keys and the
    // rank must follow the new text before.
    if (role == Qt::DisplayRole || role == Qt::EditRole)
        textChanged(value);
    QTableWidgetItem::setData(role, value);
}

void WordItem::read(QDataStream &in)
{
    QTableWidgetItem::read(in);
    textChanged(data(Qt::DisplayRole));
}

void WordItem::textChanged(const QVariant &value)
{
    if (value.userType() == QMetaType::QString) {
        const QString &text = *static_cast<const QString *>(value.constData());
        m_text = text.isEmpty() ? Text::Empty : Text::NonEmpty;
        m_searchKey = wordlist::searchKey(text);
    } else {
        m_text = Text::Other;
        m_searchKey = wordlist::searchKey(value.toString());
    }
    dropSortKey();
    m_rankGeneration = 0;
}

WordItem::ColumnOrder WordItem::sortTexts(const std::vector<const QString *> &texts,
                                          Qt::SortOrder order)
{
    Collation &c = currentCollation();
    const QLocale locale = c.locale;
    const bool byCodeUnits = c.byCodeUnits;

    ColumnOrder result;
    result.keyGeneration = c.generation;
    // About 40 bytes of text to a cell.
    const int parts = partsFor(qint64(texts.size()) * 40);
    std::vector<SortEntry> entries = entriesOf(texts, byCodeUnits, parts);
    std::vector<int> rowsWithout;
    rowsWithout.reserve(texts.size() - entries.size());
    for (size_t r = 0; r < texts.size(); ++r) {
        if (!texts[r])
            rowsWithout.push_back(int(r));
    }
    if (!byCodeUnits)
        result.keys.resize(texts.size());
    if (!byCodeUnits) {
        runParts(parts, [&](int part) {
            // A collator of its own for each part: one collator is not meant
            // to be used from several threads at once.
            const QCollator collator(locale);
            const auto [first, last] = partBounds(entries.size(), part, parts);
            for (size_t i = first; i < last; ++i) {
                SortEntry &entry = entries[i];
                if (entry.empty)
                    continue;
                std::optional<QCollatorSortKey> &key = result.keys[size_t(entry.row)];
                key = collator.sortKey(*texts[size_t(entry.row)]);
                entry.key = &*key;
            }
        });
    }

    const EntryLess entryLess{texts};
    if (order == Qt::AscendingOrder)
        stableSortInParts(entries, parts, entryLess);
    else
        stableSortInParts(entries, parts,
                          [&](const SortEntry &a, const SortEntry &b) { return entryLess(b, a); });

    result.ranks = ranksOf(entries, order, entryLess, parts, texts.size());
    result.generation = c.nextRankGeneration++;

    result.rows.reserve(texts.size());
    for (const SortEntry &entry : entries)
        result.rows.push_back(entry.row);
    result.rows.insert(result.rows.end(), rowsWithout.begin(), rowsWithout.end());
    return result;
}

void WordItem::takeSortPlace(ColumnOrder &order, int row)
{
    if (m_text == Text::Other)
        return;
    m_rank = order.ranks[size_t(row)];
    m_rankGeneration = order.generation;
    if (!order.keys.empty() && order.keys[size_t(row)]) {
        setSortKey(std::move(*order.keys[size_t(row)]), order.keyGeneration);
        order.keys[size_t(row)].reset();
    }
}

bool WordItem::ranksHold(quint32 generation)
{
    return generation != 0 && generation >= currentCollation().firstRankGeneration;
}

bool WordItem::operator<(const QTableWidgetItem &other) const
{
    if (typeid(other) != typeid(WordItem))
        return QTableWidgetItem::operator<(other);
    const auto &that = static_cast<const WordItem &>(other);
    const Collation &c = currentCollation();
    if (m_rankGeneration == that.m_rankGeneration && m_rankGeneration >= c.firstRankGeneration)
        return m_rank < that.m_rank;
    if (m_text == Text::Other || that.m_text == Text::Other)
        return QTableWidgetItem::operator<(other);
    // An empty text is compared by code units, as the locale-aware comparison
    // does; a collation key would make it equal to a text of ignorable
    // characters only.
    if (m_text == Text::Empty || that.m_text == Text::Empty)
        return m_text == Text::Empty && that.m_text == Text::NonEmpty;
    if (c.byCodeUnits)
        return text().compare(that.text()) < 0;
    for (const WordItem *item : {this, &that}) {
        if (item->m_sortKeyGeneration != c.generation)
            item->setSortKey(c.collator.sortKey(item->text()), c.generation);
    }
    return m_sortKey.compare(that.m_sortKey) < 0;
}

} // namespace wordlist
