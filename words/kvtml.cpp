// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "words/kvtml.h"

#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QUrl>
#include <QXmlStreamWriter>

namespace words {

namespace {

// The identifier `choice` names by locale or by number; -1 for none.
int identifierFor(const QString &choice, const QHash<int, QString> &locales)
{
    bool isNumber = false;
    const int id = choice.toInt(&isNumber);
    if (isNumber)
        return locales.contains(id) ? id : -1;
    for (auto it = locales.cbegin(); it != locales.cend(); ++it) {
        if (it.value().compare(choice, Qt::CaseInsensitive) == 0)
            return it.key();
    }
    // "en" also finds "en_US" and "en-GB".
    for (auto it = locales.cbegin(); it != locales.cend(); ++it) {
        const QString locale = it.value().toLower();
        if (locale.startsWith(choice.toLower() + u'_')
            || locale.startsWith(choice.toLower() + u'-'))
            return it.key();
    }
    return -1;
}

// The entry numbers of a lesson and of the lessons inside it, in file order.
void collectLessonEntries(const QDomElement &container, QList<int> &ids)
{
    for (QDomElement e = container.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
        if (e.tagName() == u"entry") {
            bool ok = false;
            const int id = e.attribute(QStringLiteral("id")).toInt(&ok);
            if (ok)
                ids << id;
        } else if (e.tagName() == u"container") {
            collectLessonEntries(e, ids);
        }
    }
}

bool findLesson(const QDomElement &parent, const QString &name, QList<int> &ids)
{
    for (QDomElement c = parent.firstChildElement(QStringLiteral("container")); !c.isNull();
         c = c.nextSiblingElement(QStringLiteral("container"))) {
        if (c.firstChildElement(QStringLiteral("name")).text() == name) {
            collectLessonEntries(c, ids);
            return true;
        }
        if (findLesson(c, name, ids))
            return true;
    }
    return false;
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
    QDomDocument doc;
    QString message;
    int line = 0;
    int column = 0;
    if (!doc.setContent(bytes, &message, &line, &column)) {
        result.error = QStringLiteral("%1 is not an XML file: %2 (line %3, column %4)")
                               .arg(path, message)
                               .arg(line)
                               .arg(column);
        return result;
    }
    const QDomElement root = doc.documentElement();
    if (root.tagName() != u"kvtml") {
        result.error = QStringLiteral("%1 is not a KVTML file").arg(path);
        return result;
    }
    if (!root.attribute(QStringLiteral("version")).startsWith(u'2'))
        result.warnings << QStringLiteral("%1: KVTML version \"%2\", read as 2.0")
                                   .arg(path, root.attribute(QStringLiteral("version")));

    QHash<int, QString> locales;
    const QDomElement identifiers = root.firstChildElement(QStringLiteral("identifiers"));
    for (QDomElement id = identifiers.firstChildElement(QStringLiteral("identifier")); !id.isNull();
         id = id.nextSiblingElement(QStringLiteral("identifier"))) {
        locales.insert(id.attribute(QStringLiteral("id")).toInt(),
                       id.firstChildElement(QStringLiteral("locale")).text().trimmed());
    }
    const int slovakId =
            identifierFor(columns.isSet() ? columns.slovak : QStringLiteral("sk"), locales);
    const int englishId =
            identifierFor(columns.isSet() ? columns.english : QStringLiteral("en"), locales);
    if (slovakId < 0 || englishId < 0) {
        QStringList known;
        for (auto it = locales.cbegin(); it != locales.cend(); ++it)
            known << QStringLiteral("%1 \"%2\"").arg(it.key()).arg(it.value());
        known.sort();
        result.error =
                QStringLiteral("%1: no identifier for the %2 words (identifiers: %3); "
                               "choose them with --columns SLOVAK,ENGLISH")
                        .arg(path,
                             slovakId < 0 ? QStringLiteral("Slovak") : QStringLiteral("English"),
                             known.join(QStringLiteral(", ")));
        return result;
    }

    QSet<int> wanted; // with a lesson, its entries
    if (!lesson.isEmpty()) {
        QList<int> ids;
        if (!findLesson(root.firstChildElement(QStringLiteral("lessons")), lesson, ids)) {
            result.error = QStringLiteral("%1 has no lesson \"%2\"").arg(path, lesson);
            return result;
        }
        wanted = QSet<int>(ids.cbegin(), ids.cend());
    }

    const QDir base = QFileInfo(path).absoluteDir();
    const QString fileName = QFileInfo(path).fileName();
    const QDomElement entries = root.firstChildElement(QStringLiteral("entries"));
    int number = 0;
    for (QDomElement entry = entries.firstChildElement(QStringLiteral("entry")); !entry.isNull();
         entry = entry.nextSiblingElement(QStringLiteral("entry"))) {
        ++number;
        if (!lesson.isEmpty() && !wanted.contains(entry.attribute(QStringLiteral("id")).toInt()))
            continue;
        SourceRow row;
        row.origin = QStringLiteral("%1 entry %2")
                             .arg(fileName,
                                  entry.attribute(QStringLiteral("id"), QString::number(number)));
        for (QDomElement t = entry.firstChildElement(QStringLiteral("translation")); !t.isNull();
             t = t.nextSiblingElement(QStringLiteral("translation"))) {
            const int id = t.attribute(QStringLiteral("id")).toInt();
            const QString text = t.firstChildElement(QStringLiteral("text")).text();
            const QString sound =
                    soundPath(t.firstChildElement(QStringLiteral("sound")).text(), base);
            if (id == slovakId) {
                row.slovak = text;
                row.slovakSound = sound;
            } else if (id == englishId) {
                row.english = text;
                row.englishSound = sound;
            }
        }
        result.rows << row;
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
