// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "wordlist/plainxml.h"

#include <QRegularExpression>

#include <algorithm>
#include <cstring>
#include <vector>

#include "wordlist/parts.h"
#include "wordlist/references.h"

namespace wordlist {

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
// The bytes from `from` up to `to` are checked; a character that starts
// before `to` may reach past it.
bool plainBytes(const QByteArray &bytes, Encoding encoding, size_t from, size_t to)
{
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.constData());
    const size_t n = size_t(bytes.size());
    const bool utf8 = encoding == Encoding::Utf8;
    for (size_t i = from; i < to;) {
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

// The same check of all bytes, in up to `parts` runs at the same time. Each
// run starts at an ASCII byte: no character reaches over it, so the scan of
// the whole file would start a character there too.
bool plainBytes(const QByteArray &bytes, Encoding encoding, int parts)
{
    const size_t n = size_t(bytes.size());
    std::vector<size_t> starts{0};
    for (int part = 1; part < parts; ++part) {
        size_t at = std::max(starts.back(), n * size_t(part) / size_t(parts));
        while (at < n && static_cast<unsigned char>(bytes[qsizetype(at)]) >= 0x80)
            ++at;
        starts.push_back(at);
    }
    starts.push_back(n);
    std::vector<char> plain(size_t(parts), 0);
    runParts(parts, [&](int part) {
        plain[size_t(part)] =
                plainBytes(bytes, encoding, starts[size_t(part)], starts[size_t(part) + 1]);
    });
    return std::all_of(plain.begin(), plain.end(), [](char ok) { return ok != 0; });
}

namespace {

bool isNameStart(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}

} // namespace

namespace {

bool isNameChar(char c)
{
    return isNameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.';
}

} // namespace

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

namespace {

// The character a reference stands for ("amp", "#38", "#x26" between "&" and
// ";"), or 0 for one the general reader would not take as it is.
char32_t referenced(const char *s, size_t n)
{
    return referencedCharacter(QByteArrayView(s, qsizetype(n)));
}

} // namespace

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

namespace {

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

} // namespace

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

} // namespace wordlist
