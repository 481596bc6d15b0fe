// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "words/textfile.h"

#include "words/textinput.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>

namespace words {

// Reads text files whole, writes files in one step, and turns plain text into HTML and back.
// readTextFile() joins pieces from a TextInput until an empty one comes, so after a failed read
// `text` keeps the pieces before the fault. htmlToText() deals with the tags first and then hands
// the rest to decodeEntities(), which asks namedCharacter() for names it does not handle itself.
// textToHtml() writes only what htmlToText() can undo, so plain text survives the round trip:
// "a<b" becomes "a&lt;b" and comes back the same.
bool readTextFile(const QString &path, QString &text, QString &error)
{
    TextInput input;
    if (!input.open(path, InputEncoding::Utf8, error))
        return false;
    text.clear();
    for (QString piece;;) {
        if (!input.read(piece, error))
            return false;
        if (piece.isEmpty())
            return true;
        text += piece;
    }
}

bool writeWholeFile(const QString &path, const QByteArray &bytes, QString &error, bool overwrite)
{
    // This first check spares the work of writing a temporary file; the one after the write
    // catches a file that appeared at `path` in the meantime.
    if (!overwrite && QFileInfo::exists(path)) {
        error = QStringLiteral("%1 is already there").arg(path);
        return false;
    }
    // QSaveFile writes to a temporary file and puts it in place only in commit(), so each early
    // return below leaves an existing file as it was.
    QSaveFile file(path);
    // Unbuffered, so that a write that fails (a full disk) is seen here and
    // not only when commit() flushes it.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)
        || file.write(bytes) != bytes.size()) {
        // A short count from write() ends here just as a failed open does. The message is built
        // while the file still holds that error.
        error = QStringLiteral("cannot write %1: %2").arg(path, file.errorString());
        file.cancelWriting();
        return false;
    }
    if (!overwrite && QFileInfo::exists(path)) {
        file.cancelWriting();
        error = QStringLiteral("%1 is already there").arg(path);
        return false;
    }
    if (!file.commit()) {
        error = QStringLiteral("cannot write %1: %2").arg(path, file.errorString());
        return false;
    }
    return true;
}

namespace {

// The named references of accented letters ("aacute", "ccaron", "ouml", ...)
// and of a few signs that hand-written HTML uses.
QString namedCharacter(const QString &name)
{
    static const struct
    {
        const char *suffix;
        char16_t mark;
    } marks[] = {{"acute", 0x301}, {"grave", 0x300}, {"circ", 0x302}, {"uml", 0x308},
                 {"tilde", 0x303}, {"caron", 0x30C}, {"ring", 0x30A}, {"cedil", 0x327}};
    for (const auto &m : marks) {
        const QLatin1String suffix(m.suffix);
        if (name.size() == suffix.size() + 1 && name.endsWith(suffix) && name[0].isLetter()) {
            // Letter and combining mark are joined by normalization, which keeps the case of the
            // letter: "Ccaron" is "C" plus U+030C and becomes the single character "Č".
            const QString composed =
                    (QString(name[0]) + QChar(m.mark)).normalized(QString::NormalizationForm_C);
            // A pair with no composed form stays two characters long, as with "qacute"; the null
            // string then tells decodeEntities() to leave the reference alone.
            return composed.size() == 1 ? composed : QString();
        }
    }
    static const struct
    {
        const char *name;
        char16_t c;
    } signs[] = {{"szlig", 0xDF},    {"euro", 0x20AC},  {"ndash", 0x2013}, {"mdash", 0x2014},
                 {"hellip", 0x2026}, {"laquo", 0xAB},   {"raquo", 0xBB},   {"bdquo", 0x201E},
                 {"ldquo", 0x201C},  {"rdquo", 0x201D}, {"lsquo", 0x2018}, {"rsquo", 0x2019},
                 {"copy", 0xA9},     {"deg", 0xB0},     {"shy", 0xAD}};
    for (const auto &s : signs) {
        if (name == QLatin1String(s.name))
            return QString(QChar(s.c));
    }
    return QString();
}

QString decodeEntities(const QString &text)
{
    // At most seven decimal or six hexadecimal digits are taken, so the number always fits a uint.
    // An "&" that starts no such reference stays plain text.
    static const QRegularExpression entity(
            QStringLiteral("&(#[0-9]{1,7}|#[xX][0-9A-Fa-f]{1,6}|[A-Za-z]{2,8});"));
    QString out;
    qsizetype last = 0;
    for (auto it = entity.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const QString name = m.captured(1);
        QString value;
        if (name.startsWith(u'#')) {
            bool ok = false;
            const uint code = name.size() > 1 && (name[1] == u'x' || name[1] == u'X')
                                      ? QStringView(name).sliced(2).toUInt(&ok, 16)
                                      : QStringView(name).sliced(1).toUInt(&ok, 10);
            // Zero, surrogates and numbers past the last code point leave `value` null. So "&#0;"
            // stays as written, while "&#225;" becomes "á".
            if (ok && code > 0 && code <= 0x10FFFF && !(code >= 0xD800 && code <= 0xDFFF)) {
                const char32_t c = code;
                value = QString::fromUcs4(&c, 1);
            }
        } else if (name == u"amp") {
            value = QStringLiteral("&");
        } else if (name == u"lt") {
            value = QStringLiteral("<");
        } else if (name == u"gt") {
            value = QStringLiteral(">");
        } else if (name == u"quot") {
            value = QStringLiteral("\"");
        } else if (name == u"apos") {
            value = QStringLiteral("'");
        } else if (name == u"nbsp") {
            value = QStringLiteral(" ");
        } else {
            value = namedCharacter(name);
        }
        // For an unknown reference `last` does not move, so the next copy takes it along
        // unchanged.
        if (value.isNull())
            continue;
        out += QStringView(text).sliced(last, m.capturedStart() - last);
        out += value;
        // The matches come from the original text, so nothing is decoded twice: "&amp;lt;" gives
        // "&lt;", not "<".
        last = m.capturedEnd();
    }
    out += QStringView(text).sliced(last);
    return out;
}

} // namespace

QString htmlToText(const QString &html)
{
    QString text = html;
    static const QRegularExpression lineBreak(QStringLiteral("<br\\s*/?>"),
                                              QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression block(QStringLiteral("</?(div|p)(\\s[^>]*)?>"),
                                          QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression tag(QStringLiteral("</?[A-Za-z][^>]*>|<!--.*?-->"),
                                        QRegularExpression::DotMatchesEverythingOption);
    // Raw line breaks in the source are not breaks of the text. They must go before the tags are
    // turned into "\n", or the two could not be told apart.
    text.replace(QLatin1Char('\n'), QString());
    text.replace(QLatin1Char('\r'), QString());
    text.replace(lineBreak, QStringLiteral("\n"));
    // This has to be asked before the replacement below removes the block tags.
    const bool blocks = text.contains(block);
    text.replace(block, QStringLiteral("\n"));
    // A tag needs a letter after "<" or "</", so a loose "a < b" stays. Tags inside an HTML
    // comment may already have become "\n", which is why the dot must match line breaks too.
    text.remove(tag);
    if (blocks) {
        // "<div>a</div><div>b</div>": one break between blocks, none around.
        static const QRegularExpression runs(QStringLiteral("\n{2,}"));
        // The example is "\na\n\nb\n" at this point, then "\na\nb\n", and "a\nb" after both ends
        // are trimmed. Without blocks this step is skipped, and "a<br>" keeps its final break.
        text.replace(runs, QStringLiteral("\n"));
        while (text.startsWith(u'\n'))
            text.remove(0, 1);
        while (text.endsWith(u'\n'))
            text.chop(1);
    }
    // Entities come last, so that "&lt;b&gt;" ends as the visible text "<b>" and is not removed as
    // a tag.
    return decodeEntities(text);
}

QString textToHtml(const QString &text)
{
    QString out;
    // This is only a lower bound, as escapes make the result longer.
    out.reserve(text.size());
    for (const QChar c : text) {
        switch (c.unicode()) {
        case u'&':
            out += QStringLiteral("&amp;");
            break;
        case u'<':
            out += QStringLiteral("&lt;");
            break;
        case u'>':
            out += QStringLiteral("&gt;");
            break;
        case u'\n':
            out += QStringLiteral("<br>");
            break;
        case u'\r':
            // htmlToText() drops raw carriage returns but decodes this reference after that step,
            // so the character is kept.
            out += QStringLiteral("&#13;");
            break;
        default:
            out += c;
        }
    }
    return out;
}

} // namespace words
