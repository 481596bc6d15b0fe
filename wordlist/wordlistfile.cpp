// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "wordlist/wordlistfile.h"

#include <QHash>
#include <QIODevice>
#include <QRegularExpression>
#include <QXmlStreamReader>

#include <algorithm>
#include <cstring>
#include <functional>
#include <vector>

#include "wordlist/encodings.h"
#include "wordlist/parts.h"

namespace wordlist {

namespace {

const QString wordsTag = QStringLiteral("words");
const QString soundAttribute = QStringLiteral("soundFile");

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
        Frame frame;
        const int column = childNode(true);
        if (column >= 0) {
            frame.collectIndex = stack.back().wordsIndex;
            frame.collectColumn = column;
            const QXmlStreamAttributes attributes = xml.attributes();
            // Attributes are matched by local name; of several, the last one counts.
            for (const QXmlStreamAttribute &a : attributes) {
                if (a.name() == soundAttribute)
                    pending[size_t(frame.collectIndex)].row.cells[size_t(column + 2)] =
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

namespace {

// A cursor over the bytes of a file in the written form. Every check that
// fails makes the whole file go to the general reader, so the scanner only
// has to be right about what it accepts.
class WrittenFormScanner
{
public:
    WrittenFormScanner(const char *begin, const char *end, Encoding encoding)
        : p(begin),
          end(end),
          encoding(encoding)
    { }

    // The declaration and the stylesheet line, which name the encoding, and
    // the root's start tag.
    bool header()
    {
        const auto nameChar = [](char c) {
            return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')
                   || c == '-' || c == '_' || c == '.';
        };
        QByteArrayView name;
        if (!take("<?xml version='1.0' encoding='") || !takeUntil('\'', nameChar, name)
            || !take("?>\n"))
            return false;
        if (name == "windows-1250")
            encoding = Encoding::Cp1250;
        else if (name == "iso8859-2")
            encoding = Encoding::Iso8859_2;
        else if (name == "utf8")
            encoding = Encoding::Utf8;
        else
            return false;
        QByteArrayView base;
        return take("<?xml-stylesheet type='text/xsl' href='") && takeUntil('\'', nameChar, base)
               && base.endsWith(".xsl") && take(" ?>\n<dictionary>\n");
    }

    // Rows up to the very end of the bytes.
    template<typename OnRow>
    bool rows(OnRow &&onRow)
    {
        while (p != end) {
            WordRow row;
            if (!take("<words>\n")
                || !element("sk", row.cells[WordRow::Slovak], row.cells[WordRow::SlovakSound])
                || !element("en", row.cells[WordRow::English], row.cells[WordRow::EnglishSound])
                || !take("</words>\n"))
                return false;
            onRow(std::move(row));
        }
        return true;
    }

    const char *position() const { return p; }
    Encoding textEncoding() const { return encoding; }

private:
    template<size_t N>
    bool take(const char (&literal)[N])
    {
        constexpr size_t n = N - 1;
        if (size_t(end - p) < n || memcmp(p, literal, n) != 0)
            return false;
        p += n;
        return true;
    }

    // Bytes of the given class up to `stop`, which is consumed.
    template<typename Allowed>
    bool takeUntil(char stop, Allowed allowed, QByteArrayView &out)
    {
        const char *start = p;
        while (p != end && *p != stop) {
            if (!allowed(*p))
                return false;
            ++p;
        }
        if (p == end)
            return false;
        out = QByteArrayView(start, p - start);
        ++p;
        return true;
    }

    // " <tag>text</tag>\n" or " <tag soundFile=\"value\">text</tag>\n".
    template<size_t N>
    bool element(const char (&tag)[N], std::optional<QString> &text, std::optional<QString> &sound)
    {
        if (!take(" <") || !take(tag))
            return false;
        if (take(" soundFile=\"")) {
            QString value;
            if (!characters('"', true, value))
                return false;
            sound = std::move(value);
        }
        QString value;
        if (!take(">") || !characters('<', false, value) || !take("</") || !take(tag)
            || !take(">\n"))
            return false;
        // Text of white space only is no node: the word is empty.
        if (!value.isEmpty() && value.front().isSpace() && value.trimmed().isEmpty())
            value.clear();
        text = std::move(value);
        return true;
    }

    // Character data up to `stop` (consumed for an attribute, left for text),
    // with the references the writer produces and the others XML has.
    bool characters(char stop, bool attribute, QString &out)
    {
        const char *start = p;
        bool plain = true;
        while (p != end && *p != stop) {
            const auto c = static_cast<unsigned char>(*p);
            if (c < 0x20) {
                // Raw line ends would be normalised, in attributes also tabs.
                if (c == '\r' || (c != '\t' && c != '\n') || attribute)
                    return false;
            } else if (c == '<') {
                return false;
            } else if (c == '&') {
                plain = false;
            } else if (c == '>' && !attribute && p - start >= 2 && p[-1] == ']' && p[-2] == ']') {
                return false;
            }
            ++p;
        }
        if (p == end)
            return false;
        const QByteArrayView raw(start, p - start);
        if (attribute)
            ++p;
        if (raw.isEmpty())
            return true;
        if (plain)
            return decodeRun(raw, out);
        // Runs between references are decoded on their own.
        qsizetype i = 0;
        while (i < raw.size()) {
            const qsizetype amp = raw.indexOf('&', i);
            if (!decodeRun(raw.sliced(i, (amp < 0 ? raw.size() : amp) - i), out))
                return false;
            if (amp < 0)
                break;
            const qsizetype semi = raw.indexOf(';', amp);
            if (semi < 0 || !reference(raw.sliced(amp + 1, semi - amp - 1), out))
                return false;
            i = semi + 1;
        }
        return true;
    }

    static bool reference(QByteArrayView name, QString &out)
    {
        if (name == "lt")
            out += u'<';
        else if (name == "gt")
            out += u'>';
        else if (name == "amp")
            out += u'&';
        else if (name == "quot")
            out += u'"';
        else if (name == "apos")
            out += u'\'';
        else if (name.startsWith('#')) {
            const bool hex = name.size() > 1 && name[1] == 'x';
            const QByteArrayView digits = name.sliced(hex ? 2 : 1);
            if (digits.isEmpty() || digits.size() > 8)
                return false;
            char32_t value = 0;
            for (const char d : digits) {
                int v;
                if (d >= '0' && d <= '9')
                    v = d - '0';
                else if (hex && d >= 'a' && d <= 'f')
                    v = d - 'a' + 10;
                else if (hex && d >= 'A' && d <= 'F')
                    v = d - 'A' + 10;
                else
                    return false;
                value = value * (hex ? 16 : 10) + char32_t(v);
            }
            const bool xmlChar = value == 0x9 || value == 0xA || value == 0xD
                                 || (value >= 0x20 && value <= 0xD7FF)
                                 || (value >= 0xE000 && value <= 0xFFFD)
                                 || (value >= 0x10000 && value <= 0x10FFFF);
            if (!xmlChar)
                return false;
            out += QString::fromUcs4(&value, 1);
        } else {
            return false;
        }
        return true;
    }

    bool decodeRun(QByteArrayView run, QString &out) const
    {
        if (run.isEmpty())
            return true;
        if (encoding != Encoding::Utf8) {
            if (out.isEmpty())
                out = decode(run, encoding);
            else
                out += decode(run, encoding);
            return true;
        }
        const qsizetype before = out.size();
        if (out.isEmpty())
            out = QString::fromUtf8(run);
        else
            out += QString::fromUtf8(run);
        // A replacement character may stand for a bad sequence, which the
        // general reader reports; U+FFFE and U+FFFF are no XML characters.
        // Only a byte from 0x80 up starts a sequence that can give either.
        if (std::all_of(run.begin(), run.end(),
                        [](char b) { return static_cast<unsigned char>(b) < 0x80; }))
            return true;
        const char16_t *units = reinterpret_cast<const char16_t *>(out.constData());
        return std::none_of(units + before, units + out.size(),
                            [](char16_t c) { return c >= 0xFFFD; });
    }

    const char *p;
    const char *end;
    Encoding encoding = Encoding::Utf8;
};

} // namespace

std::optional<WrittenFormRuns> WrittenFormRuns::cut(QByteArrayView bytes, int runs)
{
    static constexpr char trailer[] = "</dictionary>\n";
    constexpr qsizetype trailerSize = sizeof trailer - 1;
    const char *const end = bytes.data() + bytes.size();
    WrittenFormScanner head(bytes.data(), end, Encoding::Utf8);
    if (!head.header())
        return std::nullopt;
    const char *const body = head.position();
    if (end - body < trailerSize || memcmp(end - trailerSize, trailer, trailerSize) != 0)
        return std::nullopt;
    const char *const bodyEnd = end - trailerSize;

    // The runs begin where rows begin. Text holds no "<", so in a file of the
    // written form "<words>" after a line end only ever starts a row; in any
    // other file some run fails to scan.
    static constexpr char rowStart[] = "\n<words>\n";
    WrittenFormRuns result;
    result.m_encoding = head.textEncoding();
    result.m_starts.push_back(body);
    for (int i = 1; i < runs; ++i) {
        const char *from = body + (bodyEnd - body) * i / runs;
        if (from <= result.m_starts.back())
            continue;
        const QByteArrayView rest(from - 1, bodyEnd - (from - 1));
        const qsizetype at = rest.indexOf(QByteArrayView(rowStart, sizeof rowStart - 1));
        if (at < 0)
            break;
        result.m_starts.push_back(from + at);
    }
    result.m_starts.push_back(bodyEnd);
    return result;
}

bool WrittenFormRuns::scan(int run, const std::function<void(WordRow &&row)> &onRow) const
{
    WrittenFormScanner scanner(m_starts[size_t(run)], m_starts[size_t(run) + 1], m_encoding);
    return scanner.rows(onRow);
}

bool scanWrittenForm(QByteArrayView bytes, int parts,
                     const std::function<void(int part, WordRow &&row)> &onRow)
{
    const std::optional<WrittenFormRuns> runs = WrittenFormRuns::cut(bytes, parts);
    if (!runs)
        return false;
    std::vector<char> ok(size_t(runs->count()), 0);
    runParts(runs->count(), [&](int part) {
        ok[size_t(part)] = runs->scan(part, [&](WordRow &&row) { onRow(part, std::move(row)); });
    });
    return std::all_of(ok.begin(), ok.end(), [](char b) { return b != 0; });
}

std::optional<QList<WordRow>> readWrittenForm(QByteArrayView bytes)
{
    QList<WordRow> rows;
    if (!scanWrittenForm(bytes, 1, [&rows](int, WordRow &&row) { rows.append(std::move(row)); }))
        return std::nullopt;
    return rows;
}

ReadResult readWordListXml(const QByteArray &bytes)
{
    // The single-byte encodings are decoded by our own tables; the reader then
    // sees text and ignores the declared encoding. Everything else (UTF-8, a
    // byte-order mark, an encoding we do not know) the reader decodes itself.
    QXmlStreamReader xml;
    if (const std::optional<Encoding> e = declaredSingleByteEncoding(bytes))
        xml.addData(decode(bytes, *e));
    else
        xml.addData(bytes);
    xml.setNamespaceProcessing(true);
    return Reader(xml, bytes).run();
}

ReadResult readWordList(const QByteArray &bytes)
{
    if (std::optional<QList<WordRow>> rows = readWrittenForm(bytes)) {
        ReadResult result;
        result.ok = true;
        result.rows = std::move(*rows);
        return result;
    }
    return readWordListXml(bytes);
}

ReadResult readWordList(QIODevice *device)
{
    return readWordList(device->readAll());
}

WordListWriter::WordListWriter(const QString &encodingName, const QString &stylesheetBase,
                               qsizetype expectedRows)
    : m_encoding(encodingForName(encodingName).value_or(Encoding::Utf8))
{
    m_out.resize(256 + expectedRows * 96);
    appendAscii("<?xml version='1.0' encoding='");
    append(encodingName, Escape::None);
    appendAscii("'?>\n<?xml-stylesheet type='text/xsl' href='");
    append(stylesheetBase, Escape::None);
    appendAscii(".xsl' ?>\n<dictionary>\n");
}

void WordListWriter::ensure(qsizetype bytes)
{
    if (m_used + bytes > m_out.size())
        m_out.resize(std::max(m_out.size() * 2, m_used + bytes));
}

void WordListWriter::appendAscii(const char *text, size_t length)
{
    ensure(qsizetype(length));
    memcpy(m_out.data() + m_used, text, length);
    m_used += qsizetype(length);
}

// Escapes as the serialiser does and encodes each character as encode() would
// encode the whole text: the markup between the pieces is ASCII, so no
// surrogate pair spans two pieces. A character that XML cannot hold is
// written as "?", as one the encoding cannot represent is.
void WordListWriter::append(QStringView text, Escape escape)
{
    const qsizetype n = text.size();
    // At most six bytes per unit ("&quot;").
    ensure(6 * n);
    char *out = m_out.data() + m_used;
    const char16_t *src = text.utf16();
    const auto put = [&out](const char *s, size_t len) {
        memcpy(out, s, len);
        out += len;
    };
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = src[i];
        if (c < 0x80) {
            // A control character other than tab, line feed and carriage
            // return is no XML character: the file would not load again.
            if (c < 0x20 && c != '\t' && c != '\n' && c != '\r') {
                *out++ = '?';
                continue;
            }
            if (escape != Escape::None) {
                switch (c) {
                case '<':
                    put("&lt;", 4);
                    continue;
                case '&':
                    put("&amp;", 5);
                    continue;
                case '>':
                    if (i >= 2 && src[i - 1] == u']' && src[i - 2] == u']') {
                        put("&gt;", 4);
                        continue;
                    }
                    break;
                case '"':
                    if (escape == Escape::Attribute) {
                        put("&quot;", 6);
                        continue;
                    }
                    break;
                case '\t':
                    if (escape == Escape::Attribute) {
                        put("&#x9;", 5);
                        continue;
                    }
                    break;
                case '\n':
                    if (escape == Escape::Attribute) {
                        put("&#xa;", 5);
                        continue;
                    }
                    break;
                case '\r':
                    put("&#xd;", 5);
                    continue;
                default:
                    break;
                }
            }
            *out++ = char(c);
            continue;
        }
        const bool pair =
                QChar::isHighSurrogate(c) && i + 1 < n && QChar::isLowSurrogate(src[i + 1]);
        // U+FFFE and U+FFFF are no XML characters either, nor is half of a
        // surrogate pair (written as "?" below).
        if (c >= 0xFFFE) {
            *out++ = '?';
            continue;
        }
        if (m_encoding != Encoding::Utf8) {
            if (pair)
                ++i;
            *out++ = pair ? '?' : encodeSingleByte(c, m_encoding);
        } else if (pair) {
            const char32_t u = QChar::surrogateToUcs4(c, src[++i]);
            *out++ = char(0xF0 | (u >> 18));
            *out++ = char(0x80 | ((u >> 12) & 0x3F));
            *out++ = char(0x80 | ((u >> 6) & 0x3F));
            *out++ = char(0x80 | (u & 0x3F));
        } else if (QChar::isSurrogate(c)) {
            *out++ = '?';
        } else if (c < 0x800) {
            *out++ = char(0xC0 | (c >> 6));
            *out++ = char(0x80 | (c & 0x3F));
        } else {
            *out++ = char(0xE0 | (c >> 12));
            *out++ = char(0x80 | ((c >> 6) & 0x3F));
            *out++ = char(0x80 | (c & 0x3F));
        }
    }
    m_used = out - m_out.data();
}

void WordListWriter::appendElement(const char *tag, const QString *text, const QString *sound)
{
    appendAscii(" <", 2);
    appendAscii(tag, 2);
    if (sound) {
        appendAscii(" soundFile=\"");
        append(*sound, Escape::Attribute);
        appendAscii("\"", 1);
    }
    appendAscii(">", 1);
    if (text)
        append(*text, Escape::Text);
    appendAscii("</", 2);
    appendAscii(tag, 2);
    appendAscii(">\n", 2);
}

void WordListWriter::addRow(const QString *slovak, const QString *english,
                            const QString *slovakSound, const QString *englishSound)
{
    appendAscii("<words>\n");
    appendElement("sk", slovak, slovakSound);
    appendElement("en", english, englishSound);
    appendAscii("</words>\n");
}

QByteArray WordListWriter::finish()
{
    appendAscii("</dictionary>\n");
    m_out.truncate(m_used);
    return std::move(m_out);
}

QByteArray writeWordList(const QList<WordRow> &rows, const QString &encodingName,
                         const QString &stylesheetBase)
{
    WordListWriter writer(encodingName, stylesheetBase, rows.size());
    const auto cell = [](const WordRow &row, int column) {
        const std::optional<QString> &c = row.cells[size_t(column)];
        return c ? &*c : nullptr;
    };
    for (const WordRow &row : rows)
        writer.addRow(cell(row, WordRow::Slovak), cell(row, WordRow::English),
                      cell(row, WordRow::SlovakSound), cell(row, WordRow::EnglishSound));
    return writer.finish();
}

QString parseErrorText(const ReadResult &result)
{
    return QStringLiteral("XML parsing error: ") + result.errorMessage
           + QStringLiteral(" row: %1 column: %2\n The data will be deleted in a XML file after "
                            "saving it.\n You close the application and check a XML file before!")
                     .arg(result.line)
                     .arg(result.column);
}

} // namespace wordlist
