// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "words/ankitext.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>

#include "words/delimited.h"
#include "words/textfile.h"

namespace words {

// Reads and writes notes in Anki's text form, and holds the field handling that reading a
// collection shares. readAnkiTextFile takes the "#" lines first, settles the separator, parses the
// records, and works out which columns are fields before it makes a row of each record that is not
// cloze. The order matters, as the column names can be split only once the separator is known, and
// field numbers count only after the other columns are dropped. A failure in these steps returns
// with the error set and no rows. writeAnkiText builds the same form from finished rows.
QString fieldText(const QString &field, bool html, QString *sound)
{
    static const QRegularExpression tag(QStringLiteral("[ \\t]*\\[sound:([^\\]]*)\\][ \\t]*"));
    QString raw = field;
    bool first = true;
    // Matching starts over after each replacement because the positions have shifted; each round
    // shortens the text, so the loop ends. "A [sound:a.mp3] b" becomes "A b". Without a tag the
    // caller's sound string is left untouched.
    for (QRegularExpressionMatch m = tag.match(raw); m.hasMatch(); m = tag.match(raw)) {
        if (first && sound)
            *sound = m.captured(1);
        first = false;
        // Spaces on both sides of a tag between words leave one.
        const bool between = m.capturedStart() > 0 && m.capturedEnd() < raw.size()
                             && m.captured(0).front().isSpace() && m.captured(0).back().isSpace();
        raw.replace(m.capturedStart(), m.capturedLength(),
                    between ? QStringLiteral(" ") : QString());
    }
    return html ? htmlToText(raw) : raw;
}

// A cloze note: its text holds deletions, "{{c1::...}}".
bool isClozeNote(const QStringList &fields)
{
    static const QRegularExpression deletion(QStringLiteral("\\{\\{c\\d+::"));
    return std::any_of(fields.cbegin(), fields.cend(),
                       [](const QString &f) { return f.contains(deletion); });
}

namespace {

// Takes a known name in any case, or a single character as it is. A null QChar means neither,
// which readHeader turns into an error.
QChar separatorFor(const QString &value)
{
    const QString v = value.trimmed();
    static const struct
    {
        const char *name;
        char c;
    } names[] = {{"tab", '\t'},  {"comma", ','}, {"semicolon", ';'},
                 {"space", ' '}, {"pipe", '|'},  {"colon", ':'}};
    for (const auto &n : names) {
        if (v.compare(QLatin1String(n.name), Qt::CaseInsensitive) == 0)
            return QLatin1Char(n.c);
    }
    // Tests the value as given, since trimming a lone tab or space would leave nothing.
    if (value == u"\t" || value.size() == 1)
        return value.front();
    return QChar();
}

bool isTrue(const QString &value)
{
    const QString v = value.trimmed().toLower();
    return v == u"true" || v == u"yes" || v == u"1";
}

// What the "#key:value" lines at the head of the file say.
struct AnkiTextHeader
{
    QChar separator; // null: guessed from the first line
    bool html = false;
    // Kept unsplit, because the separator may be named on a later line or be guessed after the
    // head is read.
    QString columnsLine;
    QSet<int> notFields; // 0-based columns of note type, deck, tags, guid
    qsizetype bodyStart = 0;
};

// Reads the head's lines of `text`; false with `error` for a separator of
// no known name.
bool readHeader(const QString &text, const QString &path, AnkiTextHeader &header, QString &error)
{
    qsizetype &bodyStart = header.bodyStart;
    while (bodyStart < text.size() && text[bodyStart] == u'#') {
        qsizetype end = text.indexOf(u'\n', bodyStart);
        if (end < 0)
            end = text.size();
        QString line = text.mid(bodyStart + 1, end - bodyStart - 1);
        // Without this a file with CRLF line ends would leave a carriage return on the last column
        // name.
        if (line.endsWith(u'\r'))
            line.chop(1);
        // Stands one past the end of the text when the last head line has no line end; the caller
        // limits it.
        bodyStart = end + 1;
        const qsizetype colon = line.indexOf(u':');
        // A "#" line without a colon says nothing but still belongs to the head.
        if (colon < 0)
            continue;
        const QString key = line.left(colon).trimmed().toLower();
        // Not trimmed, as a space or tab may itself be the separator. The split is at the first
        // colon, so "#separator::" gives the value ":".
        const QString value = line.mid(colon + 1);
        if (key == u"separator") {
            header.separator = separatorFor(value);
            if (header.separator.isNull()) {
                error = QStringLiteral("%1: unknown separator \"%2\"").arg(path, value);
                return false;
            }
        } else if (key == u"html") {
            header.html = isTrue(value);
        } else if (key == u"columns") {
            header.columnsLine = value;
        } else if (key.endsWith(QLatin1String(" column"))) {
            // notetype, deck, tags, guid
            const int number = value.trimmed().toInt();
            // toInt gives 0 for text that is no number, which is left out. "#deck column:3" stores
            // index 2.
            if (number >= 1)
                header.notFields.insert(number - 1);
        }
    }
    return true;
}

} // namespace

SourceFile readAnkiTextFile(const QString &path, const ColumnChoice &columns,
                            const QString &mediaDir)
{
    SourceFile result;
    QString text;
    if (!readTextFile(path, text, result.error))
        return result;

    AnkiTextHeader header;
    if (!readHeader(text, path, header, result.error))
        return result;
    const QSet<int> &notFields = header.notFields;
    const bool html = header.html;
    QChar separator = header.separator;
    const QString body = text.mid(qMin(header.bodyStart, text.size()));
    if (separator.isNull()) {
        // Anki guesses; a tab on the first line is the usual case.
        const QString firstLine = body.section(u'\n', 0, 0);
        // Tried in this order, so a first line "a;b, c" is split at the semicolon. A line with
        // none of the three is read as one column.
        separator = firstLine.contains(u'\t')  ? QChar(u'\t')
                    : firstLine.contains(u';') ? QChar(u';')
                    : firstLine.contains(u',') ? QChar(u',')
                                               : QChar(u'\t');
    }
    QString parseError;
    const QList<QStringList> records = parseDelimited(body, separator, &parseError);
    if (!parseError.isEmpty()) {
        result.error = QStringLiteral("%1: %2").arg(path, parseError);
        return result;
    }

    // The columns that are fields, in order, with their names.
    QStringList columnNames;
    if (!header.columnsLine.isEmpty())
        columnNames = parseDelimited(header.columnsLine, separator).value(0);
    QStringList fieldNames;
    // Names are numbered without the dropped columns. With "#guid column:1" and the columns guid,
    // Slovak, English, Slovak becomes field 0 and English field 1.
    for (qsizetype i = 0; i < columnNames.size(); ++i) {
        if (!notFields.contains(int(i)))
            fieldNames << columnNames[i];
    }
    int slovakField = 0;
    int englishField = 1;
    if (columns.isSet()) {
        slovakField = chosenColumn(columns.slovak, fieldNames);
        englishField = chosenColumn(columns.english, fieldNames);
        if (slovakField < 0 || englishField < 0) {
            result.error = QStringLiteral("%1: --columns names no field of the file").arg(path);
            return result;
        }
    }

    // Sound names are resolved against the given media folder, or the folder of the text file when
    // none is given.
    const QDir media(mediaDir.isEmpty() ? QFileInfo(path).absolutePath() : mediaDir);
    const QString fileName = QFileInfo(path).fileName();
    for (qsizetype r = 0; r < records.size(); ++r) {
        // Drops the same columns as for fieldNames, so the field indexes chosen above fit each
        // record.
        QStringList fields;
        for (qsizetype i = 0; i < records[r].size(); ++i) {
            if (!notFields.contains(int(i)))
                fields << records[r][i];
        }
        // There are no note type definitions to ask here, so the text of the fields decides.
        if (isClozeNote(fields)) {
            ++result.cloze;
            continue;
        }
        SourceRow row;
        // The number counts records, cloze ones included, so it still points to the record's place
        // in the file.
        row.origin = QStringLiteral("%1 note %2").arg(fileName).arg(r + 1);
        QString slovakSound;
        QString englishSound;
        row.slovak = fieldText(fields.value(slovakField), html, &slovakSound);
        row.english = fieldText(fields.value(englishField), html, &englishSound);
        if (!slovakSound.isEmpty())
            row.slovakSound = media.absoluteFilePath(slovakSound);
        if (!englishSound.isEmpty())
            row.englishSound = media.absoluteFilePath(englishSound);
        result.rows << row;
    }
    return result;
}

QByteArray writeAnkiText(const QList<ExportRow> &notes, const QString &deck)
{
    const QChar tab(u'\t');
    QString out = QStringLiteral("#separator:tab\n#html:true\n#columns:Slovak\tEnglish\n"
                                 "#notetype:Basic\n#deck:")
                  + deck + u'\n';
    const auto field = [](const QString &text, const QString &sound) {
        QString html = textToHtml(text);
        if (sound.isEmpty())
            return html;
        // A space before the tag would be taken for part of the tag.
        qsizetype spaces = 0;
        // Trailing spaces become entities, which the pattern in fieldText does not swallow with
        // the tag: "dom " with a sound is written as "dom&#32;[sound:a.mp3]".
        while (spaces < html.size() && html[html.size() - 1 - spaces] == u' ')
            ++spaces;
        html.chop(spaces);
        html += QStringLiteral("&#32;").repeated(spaces);
        return html + QStringLiteral("[sound:") + sound + u']';
    };
    for (const ExportRow &note : notes)
        out += formatRecord({field(note.slovak, note.slovakSound),
                             field(note.english, note.englishSound)},
                            tab)
               + u'\n';
    return out.toUtf8();
}

} // namespace words
