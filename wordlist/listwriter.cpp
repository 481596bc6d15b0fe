// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "wordlist/listwriter.h"

#include <algorithm>
#include <cstring>

namespace wordlist {

WordListWriter::WordListWriter(const QString &encodingName, const QString &stylesheetBase,
                               qsizetype expectedRows, Frame frame)
    : m_encoding(encodingForName(encodingName).value_or(Encoding::Utf8)),
      m_tail(frame == Frame::WholeFile || frame == Frame::Tail)
{
    m_out.resize(256 + expectedRows * 96);
    if (frame != Frame::WholeFile && frame != Frame::Head)
        return;
    appendAscii("<?xml version='1.0' encoding='");
    append(encodingName, Escape::None);
    appendAscii("'?>\n<?xml-stylesheet type='text/xsl' href='");
    append(stylesheetBase, Escape::None);
    appendAscii(".xsl' ?>\n<dictionary>\n");
}

WordListWriter::Frame WordListWriter::frameOfPiece(int piece, int pieces)
{
    if (pieces <= 1)
        return Frame::WholeFile;
    if (piece == 0)
        return Frame::Head;
    return piece == pieces - 1 ? Frame::Tail : Frame::RowsOnly;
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

namespace {

char *put(char *out, const char *s, size_t len)
{
    memcpy(out, s, len);
    return out + len;
}

// Writes the ASCII unit `src[i]` at `out`, escaped as the serialiser escapes
// it in text (`escape`) or in an attribute (`attribute` too); where it ends.
inline char *putAscii(char *out, const char16_t *src, qsizetype i, bool escape, bool attribute)
{
    const char16_t c = src[i];
    // A control character other than tab, line feed and carriage return is
    // no XML character: the file would not load again.
    if (c < 0x20 && c != '\t' && c != '\n' && c != '\r') {
        *out++ = '?';
        return out;
    }
    if (escape) {
        switch (c) {
        case '<':
            return put(out, "&lt;", 4);
        case '&':
            return put(out, "&amp;", 5);
        case '>':
            if (i >= 2 && src[i - 1] == u']' && src[i - 2] == u']')
                return put(out, "&gt;", 4);
            break;
        case '"':
            if (attribute)
                return put(out, "&quot;", 6);
            break;
        case '\t':
            if (attribute)
                return put(out, "&#x9;", 5);
            break;
        case '\n':
            if (attribute)
                return put(out, "&#xa;", 5);
            break;
        case '\r':
            return put(out, "&#xd;", 5);
        default:
            break;
        }
    }
    *out++ = char(c);
    return out;
}

} // namespace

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
    const bool escaped = escape != Escape::None;
    const bool attribute = escape == Escape::Attribute;
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = src[i];
        if (c < 0x80) {
            out = putAscii(out, src, i, escaped, attribute);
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
            const char byte = pair ? '?' : encodeSingleByte(c, m_encoding);
            // A letter the encoding lacks; half of a pair is no character.
            if (byte == '?' && (pair || !QChar::isSurrogate(c)))
                m_lossInRow = true;
            *out++ = byte;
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
    m_lossInRow = false;
    appendAscii("<words>\n");
    appendElement("sk", slovak, slovakSound);
    appendElement("en", english, englishSound);
    appendAscii("</words>\n");
    if (m_lossInRow && m_firstLoss < 0)
        m_firstLoss = m_rows;
    ++m_rows;
}

QByteArray WordListWriter::finish()
{
    if (m_tail)
        appendAscii("</dictionary>\n");
    m_out.truncate(m_used);
    return std::move(m_out);
}

} // namespace wordlist
