// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Writing KVTML 2.0 files: the words, their sounds and the grades of each
// direction that has been reviewed.

#include <QDateTime>
#include <QXmlStreamWriter>

#include "words/kvtml.h"

namespace words {

namespace {

// A carriage return written as such would be read back as a line feed.
void writeText(QXmlStreamWriter &xml, const QString &name, const QString &text)
{
    xml.writeStartElement(name);
    // Splitting "a\rb" gives "a" and "b", written as a&#13;b. Text without a carriage return is a
    // single part and gets no reference.
    const QStringList parts = text.split(u'\r');
    for (qsizetype i = 0; i < parts.size(); ++i) {
        if (i > 0)
            xml.writeEntityReference(QStringLiteral("#13"));
        // A part is empty where a carriage return starts or ends the text or follows another one.
        if (!parts[i].isEmpty())
            xml.writeCharacters(parts[i]);
    }
    xml.writeEndElement();
}

// The grade of the direction that asks the translation `asked` (0 Slovak,
// 1 English) from the other; nothing for a direction never reviewed.
void writeGrade(QXmlStreamWriter &xml, int asked, const WordGrade &grade)
{
    if (grade.box <= 0)
        return;
    xml.writeStartElement(QStringLiteral("grade"));
    // With two identifiers, 0 and 1, the language shown is the other one: asking English (1)
    // writes "fromid" 0.
    xml.writeAttribute(QStringLiteral("fromid"), QString::number(1 - asked));
    xml.writeTextElement(QStringLiteral("currentgrade"), QString::number(grade.box));
    xml.writeTextElement(QStringLiteral("count"), QString::number(grade.count));
    xml.writeTextElement(QStringLiteral("errorcount"), QString::number(grade.errors));
    // Local time in the form kvtmlDate reads back. Milliseconds are dropped, so a time read back
    // can be up to 999 ms earlier.
    xml.writeTextElement(QStringLiteral("date"),
                         QDateTime::fromMSecsSinceEpoch(grade.lastMs)
                                 .toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")));
    xml.writeEndElement();
}

// The identifiers declared here are the ones writeEntry and writeGrade refer to by number, so
// their order must stay Slovak, then English. The reader finds them by the locales "sk" and "en"
// when no columns are chosen.
void writeHead(QXmlStreamWriter &xml, const QString &title)
{
    xml.writeStartElement(QStringLiteral("information"));
    xml.writeTextElement(QStringLiteral("generator"), QStringLiteral("trenivo-words"));
    xml.writeTextElement(QStringLiteral("title"), title);
    xml.writeEndElement();
    xml.writeStartElement(QStringLiteral("identifiers"));
    const QString names[2] = {QStringLiteral("Slovak"), QStringLiteral("English")};
    const QString localeNames[2] = {QStringLiteral("sk"), QStringLiteral("en")};
    for (int i = 0; i < 2; ++i) {
        xml.writeStartElement(QStringLiteral("identifier"));
        xml.writeAttribute(QStringLiteral("id"), QString::number(i));
        xml.writeTextElement(QStringLiteral("name"), names[i]);
        xml.writeTextElement(QStringLiteral("locale"), localeNames[i]);
        xml.writeEndElement();
    }
    xml.writeEndElement();
}

void writeEntry(QXmlStreamWriter &xml, qsizetype number, const ExportRow &entry)
{
    xml.writeStartElement(QStringLiteral("entry"));
    xml.writeAttribute(QStringLiteral("id"), QString::number(number));
    // Both arrays are indexed by identifier number, the same order as in writeHead.
    const QString *texts[2] = {&entry.slovak, &entry.english};
    const QString *sounds[2] = {&entry.slovakSound, &entry.englishSound};
    for (int i = 0; i < 2; ++i) {
        xml.writeStartElement(QStringLiteral("translation"));
        xml.writeAttribute(QStringLiteral("id"), QString::number(i));
        writeText(xml, QStringLiteral("text"), *texts[i]);
        // English is asked when the Slovak word is shown, and back.
        writeGrade(xml, i, entry.grades[i == 1 ? int(AskedWay::SkToEn) : int(AskedWay::EnToSk)]);
        // A word without a sound gets no element; the reader takes a missing one as an empty path.
        if (!sounds[i]->isEmpty())
            xml.writeTextElement(QStringLiteral("sound"), *sounds[i]);
        xml.writeEndElement();
    }
    xml.writeEndElement();
}

} // namespace

// Builds the whole document in memory and returns its bytes. Entry ids are the positions in the
// list, from 0, so they change when rows are added or reordered.
QByteArray writeKvtml(const QList<ExportRow> &entries, const QString &title)
{
    // The writer appends to this array through a pointer, so it is declared first and outlives the
    // writer.
    QByteArray out;
    QXmlStreamWriter xml(&out);
    xml.setAutoFormatting(true);
    xml.setAutoFormattingIndent(1);
    xml.writeStartDocument();
    // The document type has to stand after the XML declaration and before the root element.
    xml.writeDTD(QStringLiteral(
            "<!DOCTYPE kvtml PUBLIC \"kvtml2.dtd\" \"http://edu.kde.org/kvtml/kvtml2.dtd\">"));
    xml.writeStartElement(QStringLiteral("kvtml"));
    xml.writeAttribute(QStringLiteral("version"), QStringLiteral("2.0"));
    writeHead(xml, title);
    xml.writeStartElement(QStringLiteral("entries"));
    for (qsizetype e = 0; e < entries.size(); ++e)
        writeEntry(xml, e, entries[e]);
    // Closes the entries; the next call closes the root.
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeEndDocument();
    return out;
}

} // namespace words
