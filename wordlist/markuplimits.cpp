// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "wordlist/markuplimits.h"

#include <QStringConverter>
#include <QStringDecoder>

#include <string_view>
#include <vector>

namespace wordlist {

namespace {

inline char16_t unitAt(const QByteArray &text, qsizetype i)
{
    return static_cast<unsigned char>(text[i]);
}
inline char16_t unitAt(const QString &text, qsizetype i)
{
    return text[i].unicode();
}

bool isSpace(char16_t c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r';
}

// One pass over the markup: comments, processing instructions, CDATA
// sections and the DOCTYPE are skipped, start tags counted, end tags close
// what the start tags opened.
template<typename Text>
class Counter
{
public:
    explicit Counter(const Text &text)
        : m_text(text),
          m_n(text.size())
    { }

    std::optional<ReadResult> run()
    {
        while (m_at < m_n) {
            const qsizetype lt = find(u'<', m_at);
            if (lt < 0)
                return std::nullopt;
            m_at = lt;
            bool ok = true;
            if (startsWith(u"<!--"))
                ok = skipPast(u"-->", 4);
            else if (startsWith(u"<![CDATA["))
                ok = skipPast(u"]]>", 9);
            else if (startsWith(u"<?"))
                ok = skipPast(u"?>", 2);
            else if (startsWith(u"<!"))
                ok = skipDeclaration();
            else if (startsWith(u"</"))
                ok = endTag();
            else
                ok = startTag();
            if (!ok)
                return m_refusal;
        }
        return std::nullopt;
    }

private:
    char16_t at(qsizetype i) const { return i < m_n ? unitAt(m_text, i) : u'\0'; }

    qsizetype find(char16_t c, qsizetype from) const
    {
        for (qsizetype i = from; i < m_n; ++i) {
            if (unitAt(m_text, i) == c)
                return i;
        }
        return -1;
    }

    bool startsWith(std::u16string_view s, qsizetype from = -1) const
    {
        const qsizetype i0 = from < 0 ? m_at : from;
        for (size_t k = 0; k < s.size(); ++k) {
            if (at(i0 + qsizetype(k)) != s[k])
                return false;
        }
        return true;
    }

    // Moves past the first `end` after `skip` units; false where there is none.
    bool skipPast(std::u16string_view end, qsizetype skip)
    {
        for (qsizetype i = m_at + skip; i < m_n; ++i) {
            if (startsWith(end, i)) {
                m_at = i + qsizetype(end.size());
                return true;
            }
        }
        return false;
    }

    // "<!DOCTYPE ...>", with an internal subset in brackets whose
    // declarations may hold quoted text, comments and processing
    // instructions. The attributes its ATTLIST declarations define count
    // too: each element they name gets them all, checked against each other.
    bool skipDeclaration()
    {
        int brackets = 0;
        bool attlist = false;
        int defined = 0;
        for (qsizetype i = m_at + 2; i < m_n; ++i) {
            const char16_t c = unitAt(m_text, i);
            // An attribute definition ends in a default value, "#REQUIRED"
            // or "#IMPLIED".
            const bool definition = attlist
                                    && (c == u'"' || c == u'\'' || startsWith(u"#REQUIRED", i)
                                        || startsWith(u"#IMPLIED", i));
            if (definition && ++defined > maxAttributes)
                return refuse(i, QStringLiteral("The file declares more than %1 attributes.")
                                         .arg(maxAttributes));
            if (c == u'"' || c == u'\'') {
                const qsizetype close = find(c, i + 1);
                if (close < 0)
                    return false;
                i = close;
            } else if (brackets > 0 && startsWith(u"<!ATTLIST", i)) {
                attlist = true;
                i += 8;
            } else if (attlist && c == u'>') {
                attlist = false;
            } else if (brackets > 0 && startsWith(u"<!--", i)) {
                m_at = i;
                if (!skipPast(u"-->", 4))
                    return false;
                i = m_at - 1;
            } else if (brackets > 0 && startsWith(u"<?", i)) {
                m_at = i;
                if (!skipPast(u"?>", 2))
                    return false;
                i = m_at - 1;
            } else if (c == u'[') {
                ++brackets;
            } else if (c == u']') {
                --brackets;
            } else if (c == u'>' && brackets <= 0) {
                m_at = i + 1;
                return true;
            }
        }
        return false;
    }

    bool endTag()
    {
        const qsizetype gt = find(u'>', m_at);
        if (gt < 0)
            return false;
        if (!m_open.empty()) {
            m_declarations -= m_open.back();
            m_open.pop_back();
        }
        m_at = gt + 1;
        return true;
    }

    // False with m_refusal set past a limit, or with it unset where the
    // tag is no markup this count understands (the reader then reports it).
    bool startTag()
    {
        qsizetype i = m_at + 1;
        while (i < m_n && !isSpace(at(i)) && at(i) != u'>' && at(i) != u'/')
            ++i;
        int attributes = 0;
        int declarations = 0;
        for (;;) {
            while (i < m_n && isSpace(at(i)))
                ++i;
            if (i >= m_n)
                return false;
            if (at(i) == u'>' || (at(i) == u'/' && at(i + 1) == u'>'))
                break;
            const qsizetype name = i;
            while (i < m_n && !isSpace(at(i)) && at(i) != u'=' && at(i) != u'>')
                ++i;
            const bool declares = startsWith(u"xmlns", name)
                                  && (i == name + 5 || (i > name + 5 && at(name + 5) == u':'));
            while (i < m_n && isSpace(at(i)))
                ++i;
            if (at(i) != u'=')
                return false;
            ++i;
            while (i < m_n && isSpace(at(i)))
                ++i;
            const char16_t quote = at(i);
            if (quote != u'"' && quote != u'\'')
                return false;
            const qsizetype close = find(quote, i + 1);
            if (close < 0)
                return false;
            i = close + 1;
            if (++attributes > maxAttributes)
                return refuse(name, QStringLiteral("An element has more than %1 attributes.")
                                            .arg(maxAttributes));
            if (declares && m_declarations + ++declarations > maxNamespaceDeclarations)
                return refuse(name, QStringLiteral("More than %1 namespace declarations are in "
                                                   "scope.")
                                            .arg(maxNamespaceDeclarations));
        }
        if (at(i) == u'/') {
            m_at = i + 2;
        } else {
            m_open.push_back(declarations);
            m_declarations += declarations;
            m_at = i + 1;
        }
        return true;
    }

    bool refuse(qsizetype where, const QString &message)
    {
        ReadResult result;
        result.errorMessage = message;
        result.line = 1;
        qsizetype lineStart = 0;
        for (qsizetype i = 0; i < where; ++i) {
            if (unitAt(m_text, i) == u'\n') {
                ++result.line;
                lineStart = i + 1;
            }
        }
        result.column = where - lineStart + 1;
        m_refusal = result;
        return false;
    }

    const Text &m_text;
    const qsizetype m_n;
    qsizetype m_at = 0;
    // The namespace declarations each open element made, and all of them.
    std::vector<int> m_open;
    int m_declarations = 0;
    std::optional<ReadResult> m_refusal;
};

} // namespace

std::optional<ReadResult> markupPastLimits(const QString &text)
{
    return Counter<QString>(text).run();
}

std::optional<ReadResult> markupPastLimits(const QByteArray &bytes)
{
    // Text in UTF-16 or UTF-32 is counted in its characters; in any other
    // encoding the markup is ASCII, and the bytes are counted as they are.
    const std::optional<QStringConverter::Encoding> encoding =
            QStringConverter::encodingForData(bytes, u'<');
    if (encoding && *encoding != QStringConverter::Utf8 && *encoding != QStringConverter::Latin1) {
        QStringDecoder decoder(*encoding);
        return markupPastLimits(QString(decoder(bytes)));
    }
    return Counter<QByteArray>(bytes).run();
}

} // namespace wordlist
