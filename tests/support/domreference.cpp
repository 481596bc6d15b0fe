// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "domreference.h"

#include <QDomDocument>
#include <QIODevice>
#include <QStringEncoder>

using wordlist::ReadResult;
using wordlist::WordRow;

// Turns word-list rows into file bytes and file bytes back into rows with Qt's DOM classes.
// domWrite builds the row elements, puts the header and the dictionary tags around them as plain
// text and has encodeAs make the bytes. domRead parses bytes into rows or an error, and domRows
// reduces that to rows or nothing. The describe functions turn readings into strings that a test
// can compare. No state is kept between calls.
ReadResult wordlist::readWordList(QIODevice *device)
{
    return readWordList(device->readAll());
}

namespace TestSupport {

namespace {

// Only the exact spelling "utf8" takes the direct path; other names have to be known to
// QStringEncoder.
QByteArray encodeAs(const QString &text, const QString &encoding)
{
    if (encoding == u"utf8")
        return text.toUtf8();
    QStringEncoder encoder(encoding.toLatin1().constData());
    if (!encoder.isValid())
        return {};
    QByteArray out;
    // One character is encoded at a time, so that a failure can be tied to its character. A
    // surrogate pair is passed as one, since neither half can be encoded alone.
    for (qsizetype i = 0; i < text.size(); ++i) {
        QString ch(text[i]);
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ch += text[++i];
        const QByteArray b = encoder.encode(ch);
        // An encoder may give the byte 0x1A or nothing for a character it lacks; both become "?".
        // A real U+001A in the text is kept.
        out += (b == "\x1a" && ch != u"\x1a") || (b.isEmpty() && !ch.isEmpty()) ? QByteArray("?")
                                                                                : b;
    }
    return out;
}

} // namespace

WordRow wordRow(std::optional<QString> slovak, std::optional<QString> english,
                std::optional<QString> slovakSound, std::optional<QString> englishSound)
{
    WordRow r;
    // The order matters: domWrite takes the sound of word i from cell i + 2.
    r.cells = {std::move(slovak), std::move(english), std::move(slovakSound),
               std::move(englishSound)};
    return r;
}

QByteArray domWrite(const QList<WordRow> &rows, const QString &encoding,
                    const QString &stylesheetBase)
{
    QDomDocument doc;
    for (const WordRow &r : rows) {
        QDomElement words = doc.createElement(QStringLiteral("words"));
        // Rows are added straight to the document, without a common root; the dictionary element
        // exists only as text in the return value.
        doc.appendChild(words);
        const char *tags[2] = {"sk", "en"};
        for (int i = 0; i < 2; ++i) {
            QDomElement e = doc.createElement(QString::fromLatin1(tags[i]));
            // A missing sound leaves the attribute out, while an empty one is written as an empty
            // attribute; domRead keeps the two apart.
            if (r.cells[size_t(i + 2)])
                e.setAttribute(QStringLiteral("soundFile"), *r.cells[size_t(i + 2)]);
            words.appendChild(e);
            // A missing word is written as empty text, so domRead returns it as an empty word and
            // not as a missing one.
            e.appendChild(doc.createTextNode(r.cells[size_t(i)].value_or(QString())));
        }
    }
    return encodeAs(QStringLiteral("<?xml version='1.0' encoding='") + encoding
                            + QStringLiteral("'?>\n<?xml-stylesheet type='text/xsl' href='")
                            + stylesheetBase + QStringLiteral(".xsl' ?>\n<dictionary>\n")
                            + doc.toString(1) + QStringLiteral("</dictionary>\n"),
                    encoding);
}

ReadResult domRead(const QByteArray &bytes)
{
    ReadResult result;
    QDomDocument doc;
    QString message;
    int line = 0;
    int column = 0;
    if (!doc.setContent(bytes, true, &message, &line, &column)) {
        result.errorMessage = message;
        result.line = line;
        result.column = column;
        return result;
    }
    result.ok = true;
    const QDomNodeList all = doc.elementsByTagName(QStringLiteral("words"));
    for (int i = 0; i < all.size(); ++i) {
        const QDomNode w = all.at(i);
        // Nodes are counted, not elements: a comment between the two words makes three, and the
        // row is left out.
        if (w.childNodes().size() != 2)
            continue;
        WordRow r;
        // Position decides the language, not the tag name. A child that is no element gives an
        // empty word and no sound.
        const QDomElement first = w.firstChild().toElement();
        const QDomElement second = w.firstChild().nextSibling().toElement();
        r.cells[WordRow::Slovak] = first.text();
        r.cells[WordRow::English] = second.text();
        if (first.hasAttribute(QStringLiteral("soundFile")))
            r.cells[WordRow::SlovakSound] = first.attribute(QStringLiteral("soundFile"));
        if (second.hasAttribute(QStringLiteral("soundFile")))
            r.cells[WordRow::EnglishSound] = second.attribute(QStringLiteral("soundFile"));
        result.rows.append(r);
    }
    return result;
}

// The words "pes" and "dog" without sounds give " |[pes][dog] - -"; an empty cell shows as "[]",
// so it differs from a missing one.
QString describeRows(const QList<WordRow> &rows)
{
    QString s;
    for (const WordRow &w : rows) {
        s += QStringLiteral(" |");
        for (const std::optional<QString> &c : w.cells)
            s += c ? QLatin1Char('[') + *c + QLatin1Char(']') : QStringLiteral(" -");
    }
    return s;
}

std::optional<QList<WordRow>> domRows(const QByteArray &bytes)
{
    const ReadResult result = domRead(bytes);
    if (!result.ok)
        return std::nullopt;
    return result.rows;
}

QString describeReading(const ReadResult &r)
{
    return (r.ok ? QStringLiteral("ok")
                 : QStringLiteral("error '%1' %2:%3").arg(r.errorMessage).arg(r.line).arg(r.column))
           + describeRows(r.rows);
}

// Unlike the other overload this puts no "ok" before the rows, so compare only strings made by the
// same overload.
QString describeReading(const std::optional<QList<WordRow>> &rows)
{
    return rows ? describeRows(*rows) : QStringLiteral("(not read)");
}

// The body goes in as raw bytes: `encoding` is only named in the header, and the caller must have
// encoded the body to match.
QByteArray listFile(QByteArrayView encoding, const QByteArray &body)
{
    return "<?xml version='1.0' encoding='" + encoding.toByteArray()
           + "'?>\n<?xml-stylesheet type='text/xsl' href='words.xsl' ?>\n<dictionary>\n" + body
           + "</dictionary>\n";
}

} // namespace TestSupport
