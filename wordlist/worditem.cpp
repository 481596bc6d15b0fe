#include "wordlist/worditem.h"

#include "wordlist/parts.h"

#include <QCollator>
#include <QDataStream>
#include <QLocale>

#include <typeinfo>

namespace wordlist {

quint64 searchPrefixKey(QStringView text)
{
    quint64 key = 0;
    const qsizetype n = std::min<qsizetype>(text.size(), 4);
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = text.utf16()[i];
        const char16_t folded = QChar::isSurrogate(c) ? char16_t(0xD800)
                                                      : char16_t(QChar::toCaseFolded(char32_t(c)));
        key |= quint64(folded) << (48 - 16 * i);
    }
    return key;
}

SearchKey searchKey(QStringView text)
{
    return {searchPrefixKey(text), text.size() > 4 ? searchPrefixKey(text.sliced(4)) : 0};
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
// every cached key stale.
struct Collation
{
    QLocale locale;
    QCollator collator;
    quint32 generation = 1;
};

Collation &currentCollation()
{
    static Collation c{QLocale(), QCollator(QLocale()), 1};
    const QLocale now;
    if (now != c.locale) {
        c.locale = now;
        c.collator = QCollator(now);
        ++c.generation;
    }
    return c;
}

} // namespace

WordItem::WordItem(const QString &text)
    : QTableWidgetItem(text, Type)
    , m_searchKey(wordlist::searchKey(text))
    , m_text(text.isEmpty() ? Text::Empty : Text::NonEmpty)
{
}

QTableWidgetItem *WordItem::clone() const
{
    return new WordItem(*this);
}

void WordItem::setData(int role, const QVariant &value)
{
    QTableWidgetItem::setData(role, value);
    // The item keeps edit and display text as one value.
    if (role == Qt::DisplayRole || role == Qt::EditRole)
        textChanged();
}

void WordItem::read(QDataStream &in)
{
    QTableWidgetItem::read(in);
    textChanged();
}

void WordItem::textChanged()
{
    const QVariant value = data(Qt::DisplayRole);
    if (value.userType() == QMetaType::QString) {
        const QString &text = *static_cast<const QString *>(value.constData());
        m_text = text.isEmpty() ? Text::Empty : Text::NonEmpty;
        m_searchKey = wordlist::searchKey(text);
    } else {
        m_text = Text::Other;
        m_searchKey = wordlist::searchKey(value.toString());
    }
    m_sortKey.reset();
}

void WordItem::prepareSortKeys(const std::vector<WordItem *> &items)
{
    const Collation &c = currentCollation();
    const QLocale locale = c.locale;
    const quint32 generation = c.generation;
    // About 40 bytes of text to a cell.
    const int parts = partsFor(qint64(items.size()) * 40);
    runParts(parts, [&](int part) {
        // A collator of its own for each part: one collator is not meant to
        // be used from several threads at once.
        const QCollator collator(locale);
        const size_t first = items.size() * size_t(part) / size_t(parts);
        const size_t last = items.size() * size_t(part + 1) / size_t(parts);
        for (size_t i = first; i < last; ++i) {
            WordItem *item = items[i];
            if (item->m_text != Text::NonEmpty)
                continue;
            item->m_sortKey = collator.sortKey(item->text());
            item->m_sortKeyGeneration = generation;
        }
    });
}

bool WordItem::operator<(const QTableWidgetItem &other) const
{
    if (typeid(other) != typeid(WordItem))
        return QTableWidgetItem::operator<(other);
    const auto &that = static_cast<const WordItem &>(other);
    if (m_text == Text::Other || that.m_text == Text::Other)
        return QTableWidgetItem::operator<(other);
    // An empty text is compared by code units, as the locale-aware comparison
    // does; a collation key would make it equal to a text of ignorable
    // characters only.
    if (m_text == Text::Empty || that.m_text == Text::Empty)
        return m_text == Text::Empty && that.m_text == Text::NonEmpty;
    const Collation &c = currentCollation();
    for (const WordItem *item : {this, &that}) {
        if (!item->m_sortKey || item->m_sortKeyGeneration != c.generation) {
            item->m_sortKey = c.collator.sortKey(item->text());
            item->m_sortKeyGeneration = c.generation;
        }
    }
    return m_sortKey->compare(*that.m_sortKey) < 0;
}

} // namespace wordlist
