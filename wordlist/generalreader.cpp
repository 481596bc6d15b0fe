// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "wordlist/generalreader.h"

#include <QHash>
#include <QRegularExpression>
#include <QXmlStreamReader>

#include <functional>
#include <vector>

#include "wordlist/encodings.h"
#include "wordlist/markuplimits.h"

namespace wordlist {

namespace {

constexpr QLatin1String wordsTag("words");
constexpr QLatin1String soundAttribute("soundFile");

// The encoding named in the XML declaration at the very start of the file.
std::optional<Encoding> declaredSingleByteEncoding(const QByteArray &bytes)
{
    if (!bytes.startsWith("<?xml"))
        return std::nullopt;
    const qsizetype end = bytes.indexOf("?>");
    if (end < 0 || end > 1024)
        return std::nullopt;
    static const QRegularExpression encodingPattern(
            QStringLiteral("^<\\?xml\\s[^>]*?\\sencoding\\s*=\\s*(['\"])([A-Za-z0-9._-]+)\\1"));
    const QString declaration = QString::fromLatin1(bytes.left(end));
    const QRegularExpressionMatch m = encodingPattern.match(declaration);
    if (!m.hasMatch())
        return std::nullopt;
    const std::optional<Encoding> e = encodingForName(m.capturedView(2));
    if (e == Encoding::Utf8)
        return std::nullopt;
    return e;
}

// A "words" element seen so far: how many child nodes it has and what its
// first two children give.
struct Pending
{
    int childCount = 0;
    WordRow row;
};

struct Frame
{
    int wordsIndex = -1; // index into pending when this element is a "words"
    int collectIndex = -1; // pending index when this element is child 1 or 2 of a "words"
    int collectColumn = -1;
};

// Entity references may add at most this many characters to a list. Qt's
// reader caps what one reference expands to (4096 characters), not how often
// a file refers to an entity, so a file of a few hundred kilobytes could
// otherwise grow into gigabytes of text.
constexpr qint64 maxEntityText = 16 * 1024 * 1024;

inline char16_t unitAt(const QByteArray &text, qsizetype i)
{
    return static_cast<unsigned char>(text[i]);
}
inline char16_t unitAt(const QString &text, qsizetype i)
{
    return text[i].unicode();
}

// The entity names referred to in `text` ("&name;"), each call of `found`
// with one name. Zero bytes are skipped, so that the bytes of a UTF-16 file
// give the same names.

template<typename Text, typename Found>
void forEachReference(const Text &text, Found found)
{
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        if (unitAt(text, i) != u'&')
            continue;
        QString name;
        qsizetype j = i + 1;
        for (; j < n && j - i < 256; ++j) {
            const char16_t c = unitAt(text, j);
            if (c == u';' || c == u'&')
                break;
            if (c != 0)
                name += QChar(c);
        }
        if (j < n && unitAt(text, j) == u';')
            found(name);
        i = j - 1;
    }
}

// The most text the declared entities can add to the file `bytes`: every
// reference anywhere in the file counted with the length of the entity's
// replacement text, the references inside that expanded too.
qint64 entityTextBound(const QXmlStreamEntityDeclarations &declarations, const QByteArray &bytes)
{
    constexpr qint64 cap = 4097; // longer expansions are refused by the reader itself
    QHash<QString, QString> values;
    for (const QXmlStreamEntityDeclaration &d : declarations)
        values.insert(d.name().toString(), d.value().toString());
    QHash<QString, qint64> lengths;
    std::function<qint64(const QString &, int)> length = [&](const QString &name,
                                                             int depth) -> qint64 {
        if (const auto it = lengths.constFind(name); it != lengths.cend())
            return *it;
        const auto value = values.constFind(name);
        if (value == values.cend())
            return 0;
        qint64 total = cap; // also for a reference loop or a too deep chain
        if (depth < 64) {
            total = value->size();
            forEachReference(*value, [&](const QString &inner) {
                if (total < cap && values.contains(inner))
                    total += length(inner, depth + 1);
            });
        }
        total = qMin(total, cap);
        lengths.insert(name, total);
        return total;
    };
    qint64 bound = 0;
    forEachReference(bytes, [&](const QString &name) {
        if (bound <= maxEntityText)
            bound += length(name, 0);
    });
    return bound;
}

class Reader
{
public:
    Reader(QXmlStreamReader &xml, const QByteArray &bytes)
        : xml(xml),
          bytes(bytes)
    { }

    ReadResult run()
    {
        ReadResult result;
        while (!xml.atEnd()) {
            switch (xml.readNext()) {
            case QXmlStreamReader::StartElement:
                startElement();
                break;
            case QXmlStreamReader::EndElement:
                endElement();
                break;
            case QXmlStreamReader::Characters:
                // Text of white space only (in the wide sense of QChar::isSpace, no-break
                // space included) is no node; CDATA always is.
                if (xml.isCDATA() || !xml.text().trimmed().isEmpty()) {
                    childNode(false);
                    const QStringView text = xml.text();
                    for (const Frame &f : collectors)
                        appendText(f, text);
                }
                break;
            case QXmlStreamReader::DTD:
                if (entityTextBound(xml.entityDeclarations(), bytes) > maxEntityText)
                    xml.raiseError(
                            QStringLiteral("The entities of the file expand to too much text."));
                break;
            case QXmlStreamReader::Comment:
            case QXmlStreamReader::ProcessingInstruction:
            case QXmlStreamReader::EntityReference:
                childNode(false);
                break;
            default:
                break;
            }
        }
        if (xml.hasError()) {
            result.errorMessage = xml.errorString();
            result.line = xml.lineNumber();
            result.column = xml.columnNumber();
            return result;
        }
        result.ok = true;
        result.rows.reserve(qsizetype(pending.size()));
        for (Pending &p : pending) {
            if (p.childCount == 2)
                result.rows.append(std::move(p.row));
        }
        return result;
    }

private:
    void appendText(const Frame &f, QStringView text)
    {
        std::optional<QString> &cell =
                pending[size_t(f.collectIndex)].row.cells[size_t(f.collectColumn)];
        cell->append(text);
    }

    // Counts a node in its parent when the parent is a "words" element; returns
    // the column its text goes to when it is one of the first two children and
    // an element, else -1.
    int childNode(bool isElement)
    {
        if (stack.empty() || stack.back().wordsIndex < 0)
            return -1;
        Pending &p = pending[size_t(stack.back().wordsIndex)];
        const int index = p.childCount++;
        if (index >= 2)
            return -1;
        const int column = index == 0 ? WordRow::Slovak : WordRow::English;
        // A child that is no element leaves its word empty.
        p.row.cells[size_t(column)] = QString();
        return isElement ? column : -1;
    }

    void startElement()
    {
        if (stack.size() >= size_t(maxNestingDepth)) {
            xml.raiseError(QStringLiteral("The elements of the file nest deeper than %1.")
                                   .arg(maxNestingDepth));
            return;
        }
        Frame frame;
        const int column = childNode(true);
        if (column >= 0) {
            frame.collectIndex = stack.back().wordsIndex;
            frame.collectColumn = column;
            const QXmlStreamAttributes attributes = xml.attributes();
            // Attributes are matched by local name; of several, the last one counts.
            for (const QXmlStreamAttribute &a : attributes) {
                if (a.name() == soundAttribute)
                    pending[size_t(frame.collectIndex)]
                            .row.cells[size_t(WordRow::soundColumnOf(column))] =
                            a.value().toString();
            }
        }
        // Elements are matched by local name, whatever their namespace.
        if (xml.name() == wordsTag) {
            frame.wordsIndex = int(pending.size());
            pending.emplace_back();
        }
        stack.push_back(frame);
        if (frame.collectIndex >= 0)
            collectors.push_back(frame);
    }

    void endElement()
    {
        if (stack.empty())
            return;
        if (stack.back().collectIndex >= 0)
            collectors.pop_back();
        stack.pop_back();
    }

    QXmlStreamReader &xml;
    const QByteArray &bytes;
    std::vector<Pending> pending;
    std::vector<Frame> stack; // the open elements
    // The open elements that are one of the first two children of a "words"
    // element: all text inside them goes to their word.
    std::vector<Frame> collectors;
};

} // namespace

ReadResult readWordListXml(const QByteArray &bytes)
{
    // The single-byte encodings are decoded by our own tables; the reader then
    // sees text and ignores the declared encoding. Everything else (UTF-8, a
    // byte-order mark, an encoding we do not know) the reader decodes itself.
    // Tags past the limits are refused before the reader spends time on them.
    QXmlStreamReader xml;
    if (const std::optional<Encoding> e = declaredSingleByteEncoding(bytes)) {
        const QString text = decode(bytes, *e);
        if (std::optional<ReadResult> refused = markupPastLimits(text))
            return *refused;
        xml.addData(text);
    } else {
        if (std::optional<ReadResult> refused = markupPastLimits(bytes))
            return *refused;
        xml.addData(bytes);
    }
    xml.setNamespaceProcessing(true);
    return Reader(xml, bytes).run();
}

} // namespace wordlist
