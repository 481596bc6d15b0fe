// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "words/delimited.h"

#include <QDir>
#include <QFileInfo>

#include <optional>

#include "words/textfile.h"

namespace words {

QList<QStringList> parseDelimited(const QString &text, QChar separator, QString *error)
{
    QList<QStringList> records;
    QStringList record;
    QString field;
    bool quoted = false; // inside a quoted field
    bool any = false; // the current record has begun
    qsizetype line = 1;
    qsizetype quoteLine = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (quoted) {
            if (c == u'"') {
                if (i + 1 < n && text[i + 1] == u'"') {
                    field += u'"';
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                if (c == u'\n')
                    ++line;
                field += c;
            }
            continue;
        }
        if (c == u'"' && field.isEmpty()) {
            quoted = true;
            quoteLine = line;
            any = true;
        } else if (c == separator) {
            record << field;
            field.clear();
            any = true;
        } else if (c == u'\n' || (c == u'\r' && i + 1 < n && text[i + 1] == u'\n')) {
            if (c == u'\r')
                ++i;
            ++line;
            record << field;
            records << record;
            record.clear();
            field.clear();
            any = false;
        } else {
            field += c;
            any = true;
        }
    }
    if (quoted && error)
        *error = QStringLiteral("a quoted field that begins in line %1 is not closed")
                         .arg(quoteLine);
    if (any || quoted) {
        record << field;
        records << record;
    }
    return records;
}

QString formatRecord(const QStringList &fields, QChar separator)
{
    QString out;
    for (qsizetype i = 0; i < fields.size(); ++i) {
        if (i > 0)
            out += separator;
        const QString &f = fields[i];
        const bool quote = f.contains(separator) || f.contains(u'"') || f.contains(u'\n')
                           || f.contains(u'\r')
                           || (!f.isEmpty() && (f.front() == u' ' || f.back() == u' '));
        if (!quote) {
            out += f;
            continue;
        }
        out += u'"';
        QString inner = f;
        inner.replace(QStringLiteral("\""), QStringLiteral("\"\""));
        out += inner;
        out += u'"';
    }
    return out;
}

QStringList csvHeader()
{
    return {QStringLiteral("sk"), QStringLiteral("en"), QStringLiteral("sk sound"),
            QStringLiteral("en sound")};
}

namespace {

std::optional<CsvColumn> headerColumn(const QString &cell)
{
    const QString name = cell.trimmed().toLower();
    if (name == u"sk" || name == u"slovak")
        return CsvColumn::Slovak;
    if (name == u"en" || name == u"english")
        return CsvColumn::English;
    if (name == u"sk sound" || name == u"slovak sound")
        return CsvColumn::SlovakSound;
    if (name == u"en sound" || name == u"english sound")
        return CsvColumn::EnglishSound;
    return std::nullopt;
}

} // namespace

int chosenColumn(const QString &choice, const QStringList &names)
{
    bool isNumber = false;
    const int number = choice.toInt(&isNumber);
    if (isNumber)
        return number >= 1 ? number - 1 : -1;
    for (qsizetype i = 0; i < names.size(); ++i) {
        if (names[i].trimmed().compare(choice.trimmed(), Qt::CaseInsensitive) == 0)
            return int(i);
    }
    return -1;
}

SourceFile readCsvFile(const QString &path, QChar separator, const ColumnChoice &columns,
                       const QString &mediaDir)
{
    SourceFile result;
    QString text;
    if (!readTextFile(path, text, result.error))
        return result;
    QString parseError;
    const QList<QStringList> records = parseDelimited(text, separator, &parseError);
    if (!parseError.isEmpty()) {
        result.error = parseError;
        return result;
    }

    // A first record whose every cell names a column is the header.
    int index[4] = {0, 1, 2, 3};
    qsizetype first = 0;
    QStringList header;
    if (!records.isEmpty()) {
        bool all = true;
        for (const QString &cell : records.first())
            all = all && headerColumn(cell).has_value();
        if (all) {
            header = records.first();
            first = 1;
            for (int &i : index)
                i = -1;
            for (qsizetype i = 0; i < header.size(); ++i)
                index[int(*headerColumn(header[i]))] = int(i);
        }
    }
    if (columns.isSet()) {
        index[int(CsvColumn::Slovak)] = chosenColumn(columns.slovak, header);
        index[int(CsvColumn::English)] = chosenColumn(columns.english, header);
        if (index[0] < 0 || index[1] < 0) {
            result.error = QStringLiteral("--columns names no column of the file");
            return result;
        }
        // Without a header the sound columns are not known; with one they
        // stay where it puts them.
        if (header.isEmpty()) {
            index[int(CsvColumn::SlovakSound)] = -1;
            index[int(CsvColumn::EnglishSound)] = -1;
        }
    }

    const QString base = mediaDir.isEmpty() ? QFileInfo(path).absolutePath() : mediaDir;
    const QString fileName = QFileInfo(path).fileName();
    for (qsizetype r = first; r < records.size(); ++r) {
        const QStringList &record = records[r];
        const auto cell = [&record](int i) {
            return i >= 0 && i < record.size() ? record[i] : QString();
        };
        SourceRow row;
        row.origin = QStringLiteral("%1 row %2").arg(fileName).arg(r - first + 1);
        row.slovak = cell(index[int(CsvColumn::Slovak)]);
        row.english = cell(index[int(CsvColumn::English)]);
        const auto sound = [&](int i) {
            const QString name = cell(i);
            return name.isEmpty() ? QString() : QDir(base).absoluteFilePath(name);
        };
        row.slovakSound = sound(index[int(CsvColumn::SlovakSound)]);
        row.englishSound = sound(index[int(CsvColumn::EnglishSound)]);
        result.rows << row;
    }
    return result;
}

QByteArray writeCsv(const QList<ExportRow> &rows, QChar separator)
{
    const QString end = separator == u',' ? QStringLiteral("\r\n") : QStringLiteral("\n");
    QString out = formatRecord(csvHeader(), separator) + end;
    for (const ExportRow &row : rows)
        out += formatRecord({row.slovak, row.english, row.slovakSound, row.englishSound}, separator)
               + end;
    return out.toUtf8();
}

} // namespace words
