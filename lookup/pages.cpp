// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "lookup/pages.h"

namespace Pages {

const QString TranslationTableFirst = QStringLiteral(
        R"re(<table class="p"><tr><td class="z" width="100%"><span><a href="[^"]*"><span class="highlight">)re");
// Group 1 is what follows the word's own cell. Since `.` matches line breaks and `.*` is greedy,
// it reaches to the last closing table tag of the page.
const QString TranslationTableLast = QStringLiteral(R"re(</span></a></span></td>(.*)</table>)re");
const QString TranslationRow = QStringLiteral(
        R"re(<td class="do" width="100%"><a href="[^"]*"><span>([^<]*)</span></a> <a class="lupa" title="[^"]*"><img src="[^"]*" alt="" /></a><div id="s[\d]+" class="h"></div></td>)re");
const QString WavAddress = QStringLiteral(R"re((http://[/.a-zA-Z0-9_/]+.wav))re");
// Group 3 is the inside of the list; findSuggestedWord() looks for links only there.
const QString Suggestions = QStringLiteral(
        R"re((Did You Mean?).*(<ul class="topic\-list">[ \n]+(.*)[ \n]+</ul>[ \n]+))re");
const QString SuggestedLink = QStringLiteral(R"re(href="\/([/\-\w.]+)")re");

namespace {

// PCRE's Unicode \w leaves out combining marks; spell the class out.
QString widenWordClass(const QString &pattern)
{
    // Has no brackets of its own, so that it can be put into a class that is already open; outside
    // a class the brackets are added.
    static const QString members = QStringLiteral(R"re(\p{L}\p{N}\p{M}_)re");
    QString out;
    bool inClass = false;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern.at(i);
        // An escape is copied as a pair, so that `\[` and `\]` neither open nor close a class. In
        // SuggestedLink, `[/\-\w.]` becomes `[/\-\p{L}\p{N}\p{M}_.]`.
        if (c == QLatin1Char('\\') && i + 1 < pattern.size()) {
            const QChar next = pattern.at(i + 1);
            if (next == QLatin1Char('w'))
                out += inClass ? members : QLatin1Char('[') + members + QLatin1Char(']');
            else
                out += c + QString(next);
            ++i;
            continue;
        }
        if (c == QLatin1Char('[') && !inClass) {
            inClass = true;
            out += c;
            // a ']' right after '[' or '[^' is a member, not the end
            if (i + 1 < pattern.size() && pattern.at(i + 1) == QLatin1Char('^'))
                out += pattern.at(++i);
            if (i + 1 < pattern.size() && pattern.at(i + 1) == QLatin1Char(']'))
                out += pattern.at(++i);
            continue;
        }
        if (c == QLatin1Char(']') && inClass)
            inClass = false;
        out += c;
    }
    return out;
}

} // namespace

QRegularExpression compile(const QString &pattern)
{
    return QRegularExpression(widenWordClass(pattern),
                              QRegularExpression::DotMatchesEverythingOption
                                      | QRegularExpression::UseUnicodePropertiesOption);
}

QStringList collect(const QRegularExpression &re, const QString &text, int group)
{
    QStringList found;
    // An invalid pattern gives an empty list, which findTranslations() treats as a page without
    // the table.
    if (!re.isValid())
        return found;
    qsizetype offset = 0;
    // The end of the text is a valid offset, as an empty match can still lie there. For `b*` on
    // "ab" the offsets are 0, 1 and 2 and the matches "", "b" and ""; offset 3 ends the loop.
    while (offset <= text.size()) {
        const QRegularExpressionMatch m = re.match(text, offset);
        if (!m.hasMatch())
            break;
        found.append(m.captured(group));
        // an empty match would find itself again
        offset = m.capturedStart(0) + qMax<qsizetype>(m.capturedLength(0), 1);
    }
    return found;
}

Translations findTranslations(const QByteArray &page, const QString &word)
{
    Translations result;
    const QString key = word.trimmed().toLower();
    const QString text = QString::fromUtf8(page);
    const QStringList tables =
            collect(compile(TranslationTableFirst + key + TranslationTableLast), text, 1);
    if (tables.isEmpty())
        return result;
    // Tells a table without usable rows (true, no texts) from a missing table (false);
    // extractTranslation() logs only the latter.
    result.tableFound = true;
    QString section = tables.first();
    // The greedy capture may run across later tables, whose rows do not belong to the word.
    // "A</table>B" is cut to "A"; with a single table the capture holds no closing tag and stays
    // whole.
    const qsizetype end = section.indexOf(QLatin1String("</table>"));
    if (end >= 0)
        section.truncate(end);
    for (const QString &row : collect(compile(TranslationRow), section, 1))
        result.texts.append(row.trimmed());
    return result;
}

QString searchPageText(const QByteArray &page)
{
    // Without a zero byte the index is -1 and the whole page is used.
    const qsizetype zero = page.indexOf('\0');
    return QString::fromLatin1(zero < 0 ? page : page.left(zero));
}

QString findWavAddress(const QByteArray &page)
{
    // Compiled on the first call and kept for later lookups.
    static const QRegularExpression re = compile(WavAddress);
    const QRegularExpressionMatch m = re.match(searchPageText(page));
    return m.hasMatch() ? m.captured(1) : QString();
}

QString findSuggestedWord(const QByteArray &page)
{
    static const QRegularExpression suggestions = compile(Suggestions);
    static const QRegularExpression link = compile(SuggestedLink);
    const QRegularExpressionMatch list = suggestions.match(searchPageText(page));
    if (!list.hasMatch())
        return QString();
    // Searching the list instead of the page keeps links that stand elsewhere, such as in a menu,
    // from being taken as the suggestion.
    const QRegularExpressionMatch first = link.match(list.captured(3));
    return first.hasMatch() ? first.captured(1) : QString();
}

QString fileNameOf(const QUrl &url)
{
    const QString path = url.path();
    // "/a/cat.wav" gives "cat.wav" and "/" gives an empty name. Without any slash the index is -1,
    // so the whole path is returned.
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

} // namespace Pages
