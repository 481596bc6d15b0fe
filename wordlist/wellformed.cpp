// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "wordlist/wellformed.h"

#include <QRegularExpression>
#include <QString>

#include <pugixml.hpp>

#include <algorithm>
#include <cstring>

#include "wordlist/encodings.h"
#include "wordlist/parts.h"

namespace wordlist {

namespace {

// What the general reader would make of the file's encoding: UTF-8 without a
// declaration or under its usual names, else one of the single-byte
// encodings by the same rule the general reader decodes them with; nullopt
// for a byte-order mark, a declaration other than the plain ones, or any
// other encoding.
std::optional<Encoding> plainEncoding(const QByteArray &bytes)
{
    if (bytes.isEmpty())
        return std::nullopt;
    const auto first = static_cast<unsigned char>(bytes[0]);
    if (first == 0xEF || first == 0xFE || first == 0xFF || first == 0)
        return std::nullopt;
    if (!bytes.startsWith("<?xml"))
        return Encoding::Utf8;
    const qsizetype end = bytes.indexOf("?>");
    if (end < 0 || end > 1024)
        return std::nullopt;
    static const QRegularExpression declaration(QStringLiteral(
            "^<\\?xml[ \\t\\r\\n]+version[ \\t\\r\\n]*=[ \\t\\r\\n]*(['\"])1\\.0\\1"
            "(?:[ \\t\\r\\n]+encoding[ \\t\\r\\n]*=[ "
            "\\t\\r\\n]*(['\"])([A-Za-z][A-Za-z0-9._-]*)\\2)?"
            "(?:[ \\t\\r\\n]+standalone[ \\t\\r\\n]*=[ \\t\\r\\n]*(['\"])(?:yes|no)\\4)?"
            "[ \\t\\r\\n]*$"));
    const QString text = QString::fromLatin1(bytes.left(end));
    const QRegularExpressionMatch m = declaration.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    const QStringView name = m.capturedView(3);
    if (name.isEmpty())
        return Encoding::Utf8;
    const std::optional<Encoding> e = encodingForName(name);
    if (e == Encoding::Utf8 && name.compare(u"utf-8", Qt::CaseInsensitive) != 0
        && name.compare(u"utf8", Qt::CaseInsensitive) != 0)
        return std::nullopt;
    return e;
}

// False when the bytes hold what only the general reader decides: characters
// XML does not allow (control characters; in UTF-8 also malformed sequences,
// surrogates and U+FFFE, U+FFFF), CDATA sections or "]]>".
bool plainBytes(const QByteArray &bytes, Encoding encoding)
{
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.constData());
    const size_t n = size_t(bytes.size());
    const bool utf8 = encoding == Encoding::Utf8;
    for (size_t i = 0; i < n;) {
        const unsigned char c = p[i];
        if (c >= 0x20 && c < 0x80) {
            if (c == ']' && i + 2 < n && p[i + 1] == ']' && p[i + 2] == '>')
                return false;
            if (c == '<' && i + 2 < n && p[i + 1] == '!' && p[i + 2] == '[')
                return false;
            ++i;
            continue;
        }
        if (c < 0x20) {
            if (c != '\t' && c != '\n' && c != '\r')
                return false;
            ++i;
            continue;
        }
        if (!utf8) {
            ++i;
            continue;
        }
        // A UTF-8 sequence, strictly.
        size_t length;
        char32_t code;
        if (c >= 0xC2 && c <= 0xDF) {
            length = 2;
            code = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            length = 3;
            code = c & 0x0F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            length = 4;
            code = c & 0x07;
        } else {
            return false;
        }
        if (i + length > n)
            return false;
        for (size_t k = 1; k < length; ++k) {
            if ((p[i + k] & 0xC0) != 0x80)
                return false;
            code = (code << 6) | (p[i + k] & 0x3F);
        }
        if ((length == 3 && code < 0x800) || (length == 4 && (code < 0x10000 || code > 0x10FFFF))
            || (code >= 0xD800 && code <= 0xDFFF) || code == 0xFFFE || code == 0xFFFF)
            return false;
        i += length;
    }
    return true;
}

bool isNameStart(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}

bool isNameChar(char c)
{
    return isNameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.';
}

// An ASCII name without a colon: the names whose reading does not depend on
// namespaces or on the tables of letters outside ASCII.
bool plainName(const char *name)
{
    if (!isNameStart(*name))
        return false;
    for (++name; *name; ++name)
        if (!isNameChar(*name))
            return false;
    return true;
}

bool allowedCharacter(char32_t c)
{
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF)
           || (c >= 0xE000 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0x10FFFF);
}

// The character a reference stands for ("amp", "#38", "#x26" between "&" and
// ";"), or 0 for one the general reader would not take as it is.
char32_t referenced(const char *s, size_t n)
{
    if (n == 2 && !std::memcmp(s, "lt", 2))
        return '<';
    if (n == 2 && !std::memcmp(s, "gt", 2))
        return '>';
    if (n == 3 && !std::memcmp(s, "amp", 3))
        return '&';
    if (n == 4 && !std::memcmp(s, "quot", 4))
        return '"';
    if (n == 4 && !std::memcmp(s, "apos", 4))
        return '\'';
    if (n < 2 || s[0] != '#')
        return 0;
    const bool hex = s[1] == 'x';
    size_t i = hex ? 2 : 1;
    if (i == n || n - i > 8)
        return 0;
    char32_t code = 0;
    for (; i < n; ++i) {
        const char c = s[i];
        int digit;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (hex && c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (hex && c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else
            return 0;
        code = code * (hex ? 16 : 10) + char32_t(digit);
    }
    return allowedCharacter(code) ? code : 0;
}

// True when every "&" in the text starts a reference the general reader
// resolves by itself.
bool plainReferences(const char *text)
{
    for (const char *amp = std::strchr(text, '&'); amp; amp = std::strchr(amp + 1, '&')) {
        const char *semicolon = std::strchr(amp + 1, ';');
        if (!semicolon || semicolon - amp > 12 || !referenced(amp + 1, size_t(semicolon - amp - 1)))
            return false;
    }
    return true;
}

// The text of a node's bytes, references resolved.
QString textOf(const char *bytes, Encoding encoding)
{
    const size_t n = std::strlen(bytes);
    const char *amp = static_cast<const char *>(std::memchr(bytes, '&', n));
    if (!amp)
        return decode(QByteArrayView(bytes, qsizetype(n)), encoding);
    QString text;
    const char *from = bytes;
    while (amp) {
        const char *semicolon = std::strchr(amp, ';');
        const char32_t c = semicolon ? referenced(amp + 1, size_t(semicolon - amp - 1)) : 0;
        // A text not yet checked may hold a "&" that starts no reference; the
        // check refuses the file later, and the "&" stays as it is till then.
        if (!c) {
            amp = std::strchr(amp + 1, '&');
            continue;
        }
        text += decode(QByteArrayView(from, amp - from), encoding);
        text += QStringView(QChar::fromUcs4(c));
        from = semicolon + 1;
        amp = std::strchr(from, '&');
    }
    text += decode(QByteArrayView(from, qsizetype(bytes + n - from)), encoding);
    return text;
}

// Text of white space only, as the general reader counts it: no node.
bool whiteSpaceOnly(const char *bytes, Encoding encoding)
{
    bool ascii = true;
    for (const char *p = bytes; *p; ++p) {
        if (static_cast<unsigned char>(*p) >= 0x80 || *p == '&') {
            ascii = false;
            break;
        }
        if (*p != ' ' && *p != '\t' && *p != '\n' && *p != '\r')
            return false;
    }
    return ascii || textOf(bytes, encoding).trimmed().isEmpty();
}

bool plainComment(const char *text)
{
    const size_t n = std::strlen(text);
    return !std::strstr(text, "--") && (n == 0 || text[n - 1] != '-');
}

// A DOCTYPE of a name and at most a system or a public identifier, no
// declarations.
bool plainDoctype(const char *text)
{
    static const QRegularExpression doctype(
            QStringLiteral("^[A-Za-z_][A-Za-z0-9_.-]*"
                           "(?:[ \\t\\r\\n]+(?:SYSTEM[ \\t\\r\\n]+(?:\"[^\"]*\"|'[^']*')"
                           "|PUBLIC[ \\t\\r\\n]+(?:\"[A-Za-z0-9 ./:_-]*\"|'[A-Za-z0-9 ./:_-]*')"
                           "[ \\t\\r\\n]+(?:\"[^\"]*\"|'[^']*')))?[ \\t\\r\\n]*$"));
    const QString t = QString::fromLatin1(text);
    return !t.contains(QLatin1Char('[')) && !t.contains(QLatin1Char('<'))
           && doctype.match(t).hasMatch();
}

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// True when nothing but white space, comments, processing instructions and
// the DOCTYPE stands around the element `root` of the file: the parser keeps
// no text outside the document element, which the general reader refuses.
bool plainOutside(const QByteArray &bytes, const char *root)
{
    const qsizetype n = bytes.size();
    qsizetype i = 0;
    for (;;) {
        while (i < n && isSpace(bytes[i]))
            ++i;
        QByteArrayView rest = QByteArrayView(bytes).sliced(i);
        qsizetype end = -1;
        if (rest.startsWith("<?"))
            end = bytes.indexOf("?>", i + 2) + 2;
        else if (rest.startsWith("<!--"))
            end = bytes.indexOf("-->", i + 4) + 3;
        else if (rest.startsWith("<!DOCTYPE"))
            end = bytes.indexOf('>', i + 9) + 1;
        else
            break;
        if (end <= i)
            return false;
        i = end;
    }
    const qsizetype rootLength = qsizetype(std::strlen(root));
    if (i + 1 + rootLength > n || bytes[i] != '<'
        || std::memcmp(bytes.constData() + i + 1, root, size_t(rootLength)) != 0)
        return false;
    qsizetype j = n;
    for (;;) {
        while (j > i && isSpace(bytes[j - 1]))
            --j;
        const QByteArrayView head = QByteArrayView(bytes).first(j);
        qsizetype start = -1;
        if (head.endsWith("-->"))
            start = bytes.lastIndexOf("<!--", j - 3);
        else if (head.endsWith("?>"))
            start = bytes.lastIndexOf("<?", j - 2);
        else
            break;
        if (start <= i)
            return false;
        j = start;
    }
    // The document element's end tag: "</", its name, white space, ">".
    if (j < 1 || bytes[j - 1] != '>')
        return false;
    qsizetype k = j - 1;
    while (k > i && isSpace(bytes[k - 1]))
        --k;
    k -= rootLength;
    return k >= i + 2 && bytes[k - 2] == '<' && bytes[k - 1] == '/'
           && std::memcmp(bytes.constData() + k, root, size_t(rootLength)) == 0;
}

// One row: the "words" element's two child nodes.
struct RowNodes
{
    pugi::xml_node first;
    pugi::xml_node second;
};

class Walk
{
public:
    explicit Walk(Encoding encoding)
        : m_encoding(encoding)
    { }

    // Checks every node below the document and collects the rows; false
    // where only the general reader decides.
    bool run(const pugi::xml_document &doc, bool declared)
    {
        int elements = 0;
        bool doctype = false;
        bool first = true;
        for (pugi::xml_node node = doc.first_child(); node; node = node.next_sibling()) {
            switch (node.type()) {
            case pugi::node_declaration:
                if (!first || !declared)
                    return false;
                break;
            case pugi::node_doctype:
                if (doctype || elements > 0 || !plainDoctype(node.value()))
                    return false;
                doctype = true;
                break;
            case pugi::node_element:
                ++elements;
                if (!element(node))
                    return false;
                break;
            case pugi::node_comment:
            case pugi::node_pi:
                if (!other(node))
                    return false;
                break;
            default:
                return false;
            }
            first = false;
        }
        return elements == 1;
    }

    std::vector<RowNodes> rows;

private:
    bool other(pugi::xml_node node)
    {
        if (node.type() == pugi::node_comment)
            return plainComment(node.value());
        if (node.type() == pugi::node_pi) {
            const char *name = node.name();
            return plainName(name) && qstricmp(name, "xml") != 0;
        }
        return false;
    }

    bool attributes(pugi::xml_node node)
    {
        for (pugi::xml_attribute a = node.first_attribute(); a; a = a.next_attribute()) {
            if (!plainName(a.name()) || std::strchr(a.value(), '<') || !plainReferences(a.value()))
                return false;
            for (pugi::xml_attribute b = node.first_attribute(); b != a; b = b.next_attribute())
                if (!std::strcmp(a.name(), b.name()))
                    return false;
        }
        return true;
    }

    // Whether a child node counts as one of a "words" element's nodes.
    bool counts(pugi::xml_node child)
    {
        return child.type() != pugi::node_pcdata || !whiteSpaceOnly(child.value(), m_encoding);
    }

    bool element(pugi::xml_node root)
    {
        // Depth first, in document order, without recursion.
        pugi::xml_node node = root;
        while (node) {
            switch (node.type()) {
            case pugi::node_element:
                if (!plainName(node.name()) || !attributes(node))
                    return false;
                if (!std::strcmp(node.name(), "words")) {
                    RowNodes row;
                    int count = 0;
                    for (pugi::xml_node c = node.first_child(); c && count <= 2;
                         c = c.next_sibling()) {
                        if (!counts(c))
                            continue;
                        (count == 0 ? row.first : row.second) = c;
                        ++count;
                    }
                    if (count == 2)
                        rows.push_back(row);
                }
                break;
            case pugi::node_pcdata:
                if (!plainReferences(node.value()))
                    return false;
                break;
            case pugi::node_comment:
            case pugi::node_pi:
                if (!other(node))
                    return false;
                break;
            default:
                return false;
            }
            if (node.first_child() && node.type() == pugi::node_element) {
                node = node.first_child();
                continue;
            }
            while (node != root && !node.next_sibling())
                node = node.parent();
            if (node == root)
                break;
            node = node.next_sibling();
        }
        return true;
    }

    Encoding m_encoding;
};

// All text inside an element, in document order, white space only left out.
QString elementText(pugi::xml_node element, Encoding encoding)
{
    QString text;
    pugi::xml_node node = element.first_child();
    while (node) {
        if (node.type() == pugi::node_pcdata && !whiteSpaceOnly(node.value(), encoding))
            text += textOf(node.value(), encoding);
        if (node.type() == pugi::node_element && node.first_child()) {
            node = node.first_child();
            continue;
        }
        while (node != element && !node.next_sibling())
            node = node.parent();
        if (node == element)
            break;
        node = node.next_sibling();
    }
    return text;
}

void fillCell(WordRow &row, pugi::xml_node child, int column, Encoding encoding)
{
    std::optional<QString> &word = row.cells[size_t(column)];
    if (child.type() != pugi::node_element) {
        word = QString();
        return;
    }
    word = elementText(child, encoding);
    if (const pugi::xml_attribute sound = child.attribute("soundFile"))
        row.cells[size_t(WordRow::soundColumnOf(column))] = textOf(sound.value(), encoding);
}

} // namespace

bool scanWellFormed(const QByteArray &bytes, int parts,
                    const std::function<void(int part, WordRow &&row)> &onRow)
{
    const std::optional<Encoding> encoding = plainEncoding(bytes);
    if (!encoding || !plainBytes(bytes, *encoding))
        return false;
    QByteArray buffer = bytes;
    buffer.detach();
    pugi::xml_document doc;
    const unsigned options = pugi::parse_pi | pugi::parse_comments | pugi::parse_declaration
                             | pugi::parse_doctype | pugi::parse_eol | pugi::parse_wconv_attribute;
    if (!doc.load_buffer_inplace(buffer.data(), size_t(buffer.size()), options,
                                 pugi::encoding_utf8))
        return false;
    Walk walk(*encoding);
    if (!walk.run(doc, bytes.startsWith("<?xml"))
        || !plainOutside(bytes, doc.document_element().name()))
        return false;
    const size_t n = walk.rows.size();
    parts = std::max(1, parts);
    runParts(parts, [&](int part) {
        const size_t first = n * size_t(part) / size_t(parts);
        const size_t last = n * size_t(part + 1) / size_t(parts);
        for (size_t i = first; i < last; ++i) {
            WordRow row;
            fillCell(row, walk.rows[i].first, WordRow::Slovak, *encoding);
            fillCell(row, walk.rows[i].second, WordRow::English, *encoding);
            onRow(part, std::move(row));
        }
    });
    return true;
}

std::optional<QList<WordRow>> readWellFormed(const QByteArray &bytes)
{
    QList<WordRow> rows;
    if (!scanWellFormed(bytes, 1, [&rows](int, WordRow &&row) { rows.append(std::move(row)); }))
        return std::nullopt;
    return rows;
}

} // namespace wordlist
