#pragma once

#include <QCollatorSortKey>
#include <QTableWidgetItem>

#include <optional>

namespace wordlist {

// The first four UTF-16 units of a text, case-folded the way the toolkit's
// case-insensitive comparison folds them, 16 bits each, first unit highest.
// Every surrogate becomes 0xD800: a surrogate only ever matches a surrogate,
// so two texts whose real prefixes match always have matching keys.
quint64 searchPrefixKey(QStringView text);

// The mask that keeps the key units a search text of `length` units decides.
inline quint64 searchPrefixMask(qsizetype length)
{
    return length >= 4 ? ~quint64(0) : ~(~quint64(0) >> (16 * length));
}

// A cell of the word table. It is a plain item to everyone (same type(), data,
// flags, clone) but keeps two things the table asks for often: the folded
// start of its text for the search, and a collation key for sorting that
// gives the same order as the plain item's locale-aware comparison.
class WordItem final : public QTableWidgetItem
{
public:
    explicit WordItem(const QString &text);
    WordItem(const WordItem &other) = default;

    QTableWidgetItem *clone() const override;
    void setData(int role, const QVariant &value) override;
    void read(QDataStream &in) override;
    bool operator<(const QTableWidgetItem &other) const override;

    quint64 prefixKey() const { return m_prefixKey; }

private:
    void textChanged();

    enum class Text : quint8 { Other, Empty, NonEmpty };

    quint64 m_prefixKey = 0;
    Text m_text = Text::Empty;
    // Built on the first comparison, for the collation of the locale in use
    // then; dropped when the text or that locale changes.
    mutable quint32 m_sortKeyGeneration = 0;
    mutable std::optional<QCollatorSortKey> m_sortKey;
};

// The item's search key whatever its class.
quint64 searchPrefixKeyOf(const QTableWidgetItem *item);

} // namespace wordlist
