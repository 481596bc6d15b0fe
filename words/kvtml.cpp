// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "words/kvtml.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QUrl>
#include <QRegularExpression>

#include <algorithm>
#include <vector>
#include <cstring>
#include <optional>

#include <pugixml.hpp>

#include "wordlist/encodings.h"
#include "words/kvtmlgrades.h"

namespace words {

namespace {

// What a file holds. In KVTML 1 the identifiers are the positions of <o>
// (0) and of each <t> (1, 2, ...) in an entry <e>, their locales the first
// "l" attributes given for them; its entries name their lesson by number.
struct Identifier
{
    QByteArray id;
    QString locale;
};

struct Lesson
{
    QString name;
    QStringList entries; // with those of the lessons inside it (KVTML 1: its number)
};

struct Contents
{
    pugi::xml_document doc;
    bool firstVersion = false;
    qsizetype rootLine = 0;
    QList<Identifier> identifiers;
    std::vector<pugi::xml_node> entries;
    QList<Lesson> lessons;
};

bool named(const pugi::xml_node &node, const char *name)
{
    return std::strcmp(node.name(), name) == 0;
}

// The text of the element with that of any elements inside it, in document
// order; without recursion, however deep they nest.
QString text(const pugi::xml_node &node)
{
    const pugi::xml_node only = node.first_child();
    if (only && !only.next_sibling() && only.type() == pugi::node_pcdata)
        return QString::fromUtf8(only.value());
    QString out;
    for (pugi::xml_node n = node.first_child(); n;) {
        if (n.type() == pugi::node_pcdata || n.type() == pugi::node_cdata)
            out += QString::fromUtf8(n.value());
        if (n.type() == pugi::node_element && n.first_child()) {
            n = n.first_child();
            continue;
        }
        while (!n.next_sibling()) {
            n = n.parent();
            if (n == node)
                return out;
        }
        n = n.next_sibling();
    }
    return out;
}

QString attribute(const pugi::xml_node &node, const char *name)
{
    return QString::fromUtf8(node.attribute(name).value());
}

void readIdentifiers(const pugi::xml_node &identifiers, Contents &c)
{
    for (pugi::xml_node i = identifiers.child("identifier"); i; i = i.next_sibling("identifier"))
        c.identifiers << Identifier{i.attribute("id").value(), text(i.child("locale")).trimmed()};
}

// Lessons nested deeper than any file needs are left out, so that the
// recursion below stays within the stack.
constexpr int maxLessonDepth = 64;

// A lesson container and those inside it: each lesson gets its own entries
// and those of the lessons inside it. Returns the entries of this one.
QStringList readContainer(const pugi::xml_node &container, Contents &c, int depth = 0)
{
    const qsizetype at = c.lessons.size();
    c.lessons << Lesson{text(container.child("name")), {}};
    QStringList entries;
    for (pugi::xml_node n = container.first_child(); n; n = n.next_sibling()) {
        if (named(n, "entry"))
            entries << attribute(n, "id");
        else if (named(n, "container") && depth < maxLessonDepth)
            entries += readContainer(n, c, depth + 1);
    }
    c.lessons[at].entries = entries;
    return entries;
}

// The position of each <o> and <t> of a KVTML 1 entry: <o> is 0, the <t>
// are 1, 2, ...; -1 for another element.
template<typename Use>
void forEachSide(const pugi::xml_node &e, Use use)
{
    qsizetype next = 1;
    for (pugi::xml_node n = e.first_child(); n; n = n.next_sibling()) {
        if (named(n, "o"))
            use(n, 0);
        else if (named(n, "t"))
            use(n, next++);
    }
}

void readFirstVersionEntry(const pugi::xml_node &e, Contents &c)
{
    c.firstVersion = true;
    c.entries.push_back(e);
    forEachSide(e, [&c](const pugi::xml_node &n, qsizetype position) {
        while (c.identifiers.size() <= position)
            c.identifiers << Identifier{QByteArray::number(c.identifiers.size()), QString()};
        if (c.identifiers[position].locale.isEmpty())
            c.identifiers[position].locale = attribute(n, "l").trimmed();
    });
}

// KVTML 1 lessons: <lesson><desc no="N">NAME</desc>...</lesson>.
void readFirstVersionLessons(const pugi::xml_node &lesson, Contents &c)
{
    c.firstVersion = true;
    for (pugi::xml_node d = lesson.child("desc"); d; d = d.next_sibling("desc"))
        c.lessons << Lesson{text(d), {attribute(d, "no")}};
}

// The bytes as UTF-8 or UTF-16 for the parser: a file that declares one of
// the Central European code pages is decoded first.
QByteArray parserBytes(const QByteArray &bytes)
{
    static const QRegularExpression declared(
            QStringLiteral("^<\\?xml[^>]*encoding\\s*=\\s*['\"]([A-Za-z0-9._-]+)['\"]"));
    const QString name = declared.match(QString::fromLatin1(bytes.left(200))).captured(1).toLower();
    const std::optional<wordlist::Encoding> e = wordlist::encodingForName(name);
    if (!e || *e == wordlist::Encoding::Utf8)
        return bytes;
    return wordlist::decode(bytes, *e).toUtf8();
}

qsizetype lineAt(const QByteArray &bytes, qsizetype offset)
{
    return QByteArrayView(bytes).first(qBound<qsizetype>(0, offset, bytes.size())).count('\n') + 1;
}

bool readContents(const QByteArray &bytes, const QString &path, Contents &c, QString &error)
{
    const QByteArray input = parserBytes(bytes);
    const pugi::xml_parse_result parsed = c.doc.load_buffer(
            input.constData(), size_t(input.size()), pugi::parse_default, pugi::encoding_auto);
    if (!parsed) {
        error = QStringLiteral("%1 is not an XML file: %2 (line %3)")
                        .arg(path, QString::fromUtf8(parsed.description()))
                        .arg(lineAt(input, qsizetype(parsed.offset)));
        return false;
    }
    const pugi::xml_node root = c.doc.document_element();
    if (!named(root, "kvtml")) {
        error = QStringLiteral("%1 is not a KVTML file").arg(path);
        return false;
    }
    c.rootLine = lineAt(input, qsizetype(root.offset_debug()));
    for (pugi::xml_node n = root.first_child(); n; n = n.next_sibling()) {
        if (named(n, "identifiers")) {
            readIdentifiers(n, c);
        } else if (named(n, "entries")) {
            for (pugi::xml_node e = n.child("entry"); e; e = e.next_sibling("entry"))
                c.entries.push_back(e);
        } else if (named(n, "lessons")) {
            for (pugi::xml_node l = n.child("container"); l; l = l.next_sibling("container"))
                readContainer(l, c);
        } else if (named(n, "e")) {
            readFirstVersionEntry(n, c);
        } else if (named(n, "lesson")) {
            readFirstVersionLessons(n, c);
        }
    }
    return true;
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
                       QByteArray ids[2], QString &error)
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

// The entries of a lesson (KVTML 1: its number); false with a message.
bool lessonEntries(const Contents &c, const QString &path, const QString &lesson,
                   QSet<QString> &wanted, QString &error)
{
    const auto it = std::find_if(c.lessons.cbegin(), c.lessons.cend(),
                                 [&](const Lesson &l) { return l.name == lesson; });
    if (it == c.lessons.cend()) {
        error = QStringLiteral("%1 has no lesson \"%2\"").arg(path, lesson);
        return false;
    }
    wanted = QSet<QString>(it->entries.cbegin(), it->entries.cend());
    return true;
}

// The words and sounds of one entry.
void fillRow(const Contents &c, const pugi::xml_node &entry, const QByteArray ids[2],
             const QDir &base, SourceRow &row)
{
    bool done[2] = {false, false};
    const auto take = [&](int side, const QString &word, const QString &sound) {
        if (done[side])
            return;
        done[side] = true;
        (side == 0 ? row.slovak : row.english) = word;
        (side == 0 ? row.slovakSound : row.englishSound) = soundPath(sound, base);
    };
    if (c.firstVersion) {
        forEachSide(entry, [&](const pugi::xml_node &n, qsizetype position) {
            for (int side = 0; side < 2; ++side) {
                if (ids[side] == QByteArray::number(position))
                    take(side, text(n), QString());
            }
        });
        return;
    }
    for (pugi::xml_node t = entry.child("translation"); t; t = t.next_sibling("translation")) {
        const char *id = t.attribute("id").value();
        for (int side = 0; side < 2; ++side) {
            if (ids[side] == id)
                take(side, text(t.child("text")), text(t.child("sound")));
        }
    }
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
    QByteArray ids[2];
    QSet<QString> wanted;
    if (!readContents(bytes, path, c, result.error)
        || !chooseIdentifiers(c, path, columns, ids, result.error)
        || (!lesson.isEmpty() && !lessonEntries(c, path, lesson, wanted, result.error)))
        return result;
    const QDir base = QFileInfo(path).absoluteDir();
    const QString origin = QFileInfo(path).fileName() + QStringLiteral(" entry ");
    result.rows.reserve(qsizetype(c.entries.size()));
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    for (size_t n = 0; n < c.entries.size(); ++n) {
        const pugi::xml_node &entry = c.entries[n];
        const QString id = c.firstVersion ? QString::number(n + 1) : attribute(entry, "id");
        if (!lesson.isEmpty() && !wanted.contains(c.firstVersion ? attribute(entry, "m") : id))
            continue;
        SourceRow row;
        row.origin = origin + (id.isEmpty() ? QString::number(n + 1) : id);
        fillRow(c, entry, ids, base, row);
        if (!c.firstVersion)
            readEntryGrades(entry, ids, result.rows.size(), now, result);
        result.rows << std::move(row);
    }
    return result;
}

} // namespace words
