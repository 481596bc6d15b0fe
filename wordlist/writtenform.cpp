// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "wordlist/writtenform.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <vector>

#include "wordlist/parts.h"
#include "wordlist/references.h"

namespace wordlist {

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
        const char32_t c = referencedCharacter(name);
        if (!c)
            return false;
        out += QStringView(QChar::fromUcs4(c));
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

} // namespace wordlist
