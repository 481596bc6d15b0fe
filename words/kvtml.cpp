// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "words/kvtml.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QUrl>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <algorithm>

namespace words {

namespace {

// What a file holds, in the same shape for KVTML 2 and KVTML 1. In KVTML 1
// the identifiers are the positions of <o> (0) and of each <t> (1, 2, ...)
// in an entry, their locales the first "l" attributes given for them.
struct Translation
{
    QString id;
    QString text;
    QString sound;
};

struct Entry
{
    QString id;
    QString lesson; // KVTML 1: the lesson number "m"
    QList<Translation> translations;
};

struct Identifier
{
    QString id;
    QString locale;
};

struct Lesson
{
    QString name;
    QStringList entries; // with the lessons inside it
};

struct Contents
{
    bool firstVersion = false;
    qsizetype rootLine = 0;
    QList<Identifier> identifiers;
    QList<Entry> entries;
    QList<Lesson> lessons;
};

const QString idName = QStringLiteral("id");

void readTranslation(QXmlStreamReader &xml, Translation &t)
{
    while (xml.readNextStartElement()) {
        if (xml.name() == u"text")
            t.text = xml.readElementText(QXmlStreamReader::IncludeChildElements);
        else if (xml.name() == u"sound")
            t.sound = xml.readElementText(QXmlStreamReader::IncludeChildElements);
        else
            xml.skipCurrentElement();
    }
}

void readEntries(QXmlStreamReader &xml, Contents &c)
{
    while (xml.readNextStartElement()) {
        if (xml.name() != u"entry") {
            xml.skipCurrentElement();
            continue;
        }
        Entry entry;
        entry.id = xml.attributes().value(idName).toString();
        while (xml.readNextStartElement()) {
            if (xml.name() != u"translation") {
                xml.skipCurrentElement();
                continue;
            }
            Translation t;
            t.id = xml.attributes().value(idName).toString();
            readTranslation(xml, t);
            entry.translations << std::move(t);
        }
        c.entries << std::move(entry);
    }
}

void readIdentifiers(QXmlStreamReader &xml, Contents &c)
{
    while (xml.readNextStartElement()) {
        if (xml.name() != u"identifier") {
            xml.skipCurrentElement();
            continue;
        }
        Identifier identifier{xml.attributes().value(idName).toString(), QString()};
        while (xml.readNextStartElement()) {
            if (xml.name() == u"locale")
                identifier.locale = xml.readElementText().trimmed();
            else
                xml.skipCurrentElement();
        }
        c.identifiers << identifier;
    }
}

// A lesson container and those inside it: each lesson gets its own entries
// and those of the lessons inside it. Returns the entries of this one.
QStringList readContainer(QXmlStreamReader &xml, Contents &c)
{
    const qsizetype at = c.lessons.size();
    c.lessons << Lesson();
    QStringList entries;
    while (xml.readNextStartElement()) {
        if (xml.name() == u"name") {
            c.lessons[at].name = xml.readElementText();
        } else if (xml.name() == u"entry") {
            entries << xml.attributes().value(idName).toString();
            xml.skipCurrentElement();
        } else if (xml.name() == u"container") {
            entries += readContainer(xml, c);
        } else {
            xml.skipCurrentElement();
        }
    }
    c.lessons[at].entries = entries;
    return entries;
}

// KVTML 1: <e m="LESSON"><o l="LOCALE">..</o><t l="LOCALE">..</t></e>.
void readFirstVersionEntry(QXmlStreamReader &xml, Contents &c)
{
    c.firstVersion = true;
    Entry entry;
    entry.id = QString::number(c.entries.size() + 1);
    entry.lesson = xml.attributes().value(QStringLiteral("m")).toString();
    while (xml.readNextStartElement()) {
        if (xml.name() != u"o" && xml.name() != u"t") {
            xml.skipCurrentElement();
            continue;
        }
        const qsizetype position =
                xml.name() == u"o" ? 0 : qMax<qsizetype>(1, entry.translations.size());
        const QString locale = xml.attributes().value(QStringLiteral("l")).toString().trimmed();
        while (c.identifiers.size() <= position)
            c.identifiers << Identifier{QString::number(c.identifiers.size()), QString()};
        if (c.identifiers[position].locale.isEmpty())
            c.identifiers[position].locale = locale;
        entry.translations << Translation{
                QString::number(position),
                xml.readElementText(QXmlStreamReader::IncludeChildElements), QString()};
    }
    c.entries << std::move(entry);
}

// KVTML 1 lessons: <lesson><desc no="N">NAME</desc>...</lesson>.
void readFirstVersionLessons(QXmlStreamReader &xml, Contents &c)
{
    c.firstVersion = true;
    while (xml.readNextStartElement()) {
        if (xml.name() == u"desc") {
            const QString number = xml.attributes().value(QStringLiteral("no")).toString();
            c.lessons << Lesson{xml.readElementText(), {number}};
        } else {
            xml.skipCurrentElement();
        }
    }
}

bool readContents(const QByteArray &bytes, const QString &path, Contents &c, QString &error)
{
    QXmlStreamReader xml(bytes);
    if (!xml.readNextStartElement() || xml.name() != u"kvtml") {
        error = xml.hasError() ? QString() : QStringLiteral("%1 is not a KVTML file").arg(path);
    } else {
        c.rootLine = xml.lineNumber();
        while (xml.readNextStartElement()) {
            if (xml.name() == u"identifiers")
                readIdentifiers(xml, c);
            else if (xml.name() == u"entries")
                readEntries(xml, c);
            else if (xml.name() == u"lessons")
                while (xml.readNextStartElement())
                    xml.name() == u"container" ? void(readContainer(xml, c))
                                               : xml.skipCurrentElement();
            else if (xml.name() == u"e")
                readFirstVersionEntry(xml, c);
            else if (xml.name() == u"lesson")
                readFirstVersionLessons(xml, c);
            else
                xml.skipCurrentElement();
        }
    }
    if (xml.hasError() && error.isEmpty())
        error = QStringLiteral("%1 is not an XML file: %2 (line %3, column %4)")
                        .arg(path, xml.errorString())
                        .arg(xml.lineNumber())
                        .arg(xml.columnNumber());
    return error.isEmpty();
}

// The identifier `choice` names by number (from 1, in file order) or by
// locale; -1 for none.
qsizetype identifierFor(const QString &choice, const QList<Identifier> &identifiers)
{
    bool isNumber = false;
    const int number = choice.toInt(&isNumber);
    if (isNumber)
        return number >= 1 && number <= identifiers.size() ? number - 1 : -1;
    for (qsizetype i = 0; i < identifiers.size(); ++i) {
        if (identifiers[i].locale.compare(choice, Qt::CaseInsensitive) == 0)
            return i;
    }
    // "en" also finds "en_US" and "en-GB".
    for (qsizetype i = 0; i < identifiers.size(); ++i) {
        const QString locale = identifiers[i].locale.toLower();
        if (locale.startsWith(choice.toLower() + u'_')
            || locale.startsWith(choice.toLower() + u'-'))
            return i;
    }
    return -1;
}

// A sound reference: a URL or a path, relative to the file's directory.
QString soundPath(const QString &reference, const QDir &base)
{
    const QString ref = reference.trimmed();
    if (ref.isEmpty())
        return QString();
    if (ref.startsWith(QLatin1String("file:"), Qt::CaseInsensitive))
        return QUrl(ref).toLocalFile();
    const QString plain = base.absoluteFilePath(ref);
    if (QFileInfo::exists(plain))
        return plain;
    // A relative URL with percent-encoded characters ("my%20dog.wav").
    const QString decoded = QUrl::fromPercentEncoding(ref.toUtf8());
    if (decoded != ref && QFileInfo::exists(base.absoluteFilePath(decoded)))
        return base.absoluteFilePath(decoded);
    return plain;
}

// The identifiers of the Slovak and the English words; false with a message.
bool chooseIdentifiers(const Contents &c, const QString &path, const ColumnChoice &columns,
                       QString ids[2], QString &error)
{
    const bool noLanguages = std::all_of(c.identifiers.cbegin(), c.identifiers.cend(),
                                         [](const Identifier &i) { return i.locale.isEmpty(); });
    if (c.firstVersion && noLanguages && !columns.isSet()) {
        error = QStringLiteral("%1 line %2: a KVTML 1 file that names no languages (no \"l\" "
                               "attributes); choose the columns with --columns SLOVAK,ENGLISH "
                               "(1 is <o>, 2 the first <t>)")
                        .arg(path)
                        .arg(c.rootLine);
        return false;
    }
    const QString choices[2] = {columns.isSet() ? columns.slovak : QStringLiteral("sk"),
                                columns.isSet() ? columns.english : QStringLiteral("en")};
    for (int side = 0; side < 2; ++side) {
        const qsizetype i = identifierFor(choices[side], c.identifiers);
        if (i >= 0) {
            ids[side] = c.identifiers[i].id;
            continue;
        }
        QStringList known;
        for (qsizetype k = 0; k < c.identifiers.size(); ++k)
            known << QStringLiteral("%1 \"%2\"").arg(k + 1).arg(c.identifiers[k].locale);
        error = QStringLiteral("%1: no identifier for the %2 words (identifiers: %3); "
                               "choose them with --columns SLOVAK,ENGLISH (numbers from 1)")
                        .arg(path, side == 0 ? QStringLiteral("Slovak") : QStringLiteral("English"),
                             known.join(QStringLiteral(", ")));
        return false;
    }
    return true;
}

} // namespace

SourceFile readKvtmlFile(const QString &path, const ColumnChoice &columns, const QString &lesson)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        SourceFile result;
        result.error = QStringLiteral("cannot read %1: %2").arg(path, file.errorString());
        return result;
    }
    return readKvtml(file.readAll(), path, columns, lesson);
}

SourceFile readKvtml(const QByteArray &bytes, const QString &path, const ColumnChoice &columns,
                     const QString &lesson)
{
    SourceFile result;
    Contents c;
    QString ids[2];
    if (!readContents(bytes, path, c, result.error)
        || !chooseIdentifiers(c, path, columns, ids, result.error))
        return result;
    QSet<QString> wanted; // with a lesson, its entries (KVTML 1: its number)
    if (!lesson.isEmpty()) {
        const auto it = std::find_if(c.lessons.cbegin(), c.lessons.cend(),
                                     [&](const Lesson &l) { return l.name == lesson; });
        if (it == c.lessons.cend()) {
            result.error = QStringLiteral("%1 has no lesson \"%2\"").arg(path, lesson);
            return result;
        }
        wanted = QSet<QString>(it->entries.cbegin(), it->entries.cend());
    }
    const QDir base = QFileInfo(path).absoluteDir();
    const QString fileName = QFileInfo(path).fileName();
    result.rows.reserve(c.entries.size());
    for (qsizetype n = 0; n < c.entries.size(); ++n) {
        const Entry &entry = c.entries[n];
        if (!lesson.isEmpty() && !wanted.contains(c.firstVersion ? entry.lesson : entry.id))
            continue;
        SourceRow row;
        row.origin = QStringLiteral("%1 entry %2")
                             .arg(fileName, entry.id.isEmpty() ? QString::number(n + 1) : entry.id);
        for (const Translation &t : entry.translations) {
            if (t.id == ids[0] && row.slovak.isNull()) {
                row.slovak = t.text;
                row.slovakSound = soundPath(t.sound, base);
            } else if (t.id == ids[1] && row.english.isNull()) {
                row.english = t.text;
                row.englishSound = soundPath(t.sound, base);
            }
        }
        result.rows << std::move(row);
    }
    return result;
}

namespace {

// A carriage return written as such would be read back as a line feed.
void writeText(QXmlStreamWriter &xml, const QString &name, const QString &text)
{
    xml.writeStartElement(name);
    const QStringList parts = text.split(u'\r');
    for (qsizetype i = 0; i < parts.size(); ++i) {
        if (i > 0)
            xml.writeEntityReference(QStringLiteral("#13"));
        if (!parts[i].isEmpty())
            xml.writeCharacters(parts[i]);
    }
    xml.writeEndElement();
}

} // namespace

QByteArray writeKvtml(const QList<ExportRow> &entries, const QString &title)
{
    QByteArray out;
    QXmlStreamWriter xml(&out);
    xml.setAutoFormatting(true);
    xml.setAutoFormattingIndent(1);
    xml.writeStartDocument();
    xml.writeDTD(QStringLiteral(
            "<!DOCTYPE kvtml PUBLIC \"kvtml2.dtd\" \"http://edu.kde.org/kvtml/kvtml2.dtd\">"));
    xml.writeStartElement(QStringLiteral("kvtml"));
    xml.writeAttribute(QStringLiteral("version"), QStringLiteral("2.0"));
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
    xml.writeStartElement(QStringLiteral("entries"));
    for (qsizetype e = 0; e < entries.size(); ++e) {
        const ExportRow &entry = entries[e];
        xml.writeStartElement(QStringLiteral("entry"));
        xml.writeAttribute(QStringLiteral("id"), QString::number(e));
        const QString *texts[2] = {&entry.slovak, &entry.english};
        const QString *sounds[2] = {&entry.slovakSound, &entry.englishSound};
        for (int i = 0; i < 2; ++i) {
            xml.writeStartElement(QStringLiteral("translation"));
            xml.writeAttribute(QStringLiteral("id"), QString::number(i));
            writeText(xml, QStringLiteral("text"), *texts[i]);
            if (!sounds[i]->isEmpty())
                xml.writeTextElement(QStringLiteral("sound"), *sounds[i]);
            xml.writeEndElement();
        }
        xml.writeEndElement();
    }
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeEndDocument();
    return out;
}

} // namespace words
