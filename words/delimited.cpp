// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "words/delimited.h"

namespace words {

// Splits delimited text into records and writes records back as such text. DelimitedParser is a
// state machine that may be fed in pieces: an open quote, a quote just seen and a pending carriage
// return are members, so a piece may end between any two characters. Finished records gather until
// they are taken, and finish must follow the last piece to bring out what has no line end. Plain
// stretches are added in one go, and only special characters go through the single steps.
bool DelimitedParser::isSpecial(QChar c) const
{
    return c == u'"' || c == u'\n' || c == u'\r' || c == m_separator;
}

// Once the record passes the limit, its fields are dropped and nothing more is stored, so its
// memory stays bounded; the flag lives on until endRecord.
void DelimitedParser::add(QChar c)
{
    m_begun = true;
    if (++m_length > m_maxRecord) {
        m_record.tooLong = true;
        m_record.fields.clear();
        m_field.clear();
    }
    if (!m_record.tooLong)
        m_field += c;
}

void DelimitedParser::endField()
{
    if (!m_record.tooLong)
        m_record.fields << m_field;
    m_field.clear();
}

void DelimitedParser::endRecord()
{
    // The last field has no separator after it and is closed here. A blank line thus gives one
    // empty field, and a record that is too long gives none.
    endField();
    m_records << std::exchange(m_record, {});
    m_length = 0;
    m_begun = false;
}

void DelimitedParser::addRun(QStringView run)
{
    m_begun = true;
    m_length += run.size();
    if (m_length > m_maxRecord) {
        m_record.tooLong = true;
        m_record.fields.clear();
        m_field.clear();
    }
    if (!m_record.tooLong)
        m_field += run;
}

void DelimitedParser::feed(QStringView text)
{
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        // The rest of a record that is too long, unquoted, up to its line end.
        if (m_record.tooLong && !m_quoted && !m_quoteSeen && !m_carriageReturn) {
            // Jumps straight to the line end, which the code below handles as usual. Within quotes
            // this would be wrong, as a line end there does not end the record.
            const qsizetype end = text.indexOf(u'\n', i);
            if (end < 0)
                return;
            i = end;
        }
        const QChar c = text[i];
        // The plain characters up to the next one that means something, at once.
        if (!m_carriageReturn && !m_quoteSeen) {
            qsizetype end = i;
            while (end < n && !isSpecial(text[end]))
                ++end;
            if (end > i) {
                // A record's line is where it begins, so it is set before addRun marks the record
                // as begun.
                if (!m_begun && !m_quoted)
                    m_record.line = m_line;
                addRun(text.sliced(i, end - i));
                i = end - 1;
                continue;
            }
        }
        // A carriage return waits for the next character, perhaps in the next piece. Before a line
        // feed it is part of the line end and dropped; otherwise it is text.
        if (m_carriageReturn) {
            m_carriageReturn = false;
            if (c == u'\n') {
                ++m_line;
                endRecord();
                continue;
            }
            add(u'\r');
        }
        // A quote within a quoted field is either the first of a doubled pair, which adds one
        // quote, or the closing one. In the latter case the current character is still to be
        // handled and falls through.
        if (m_quoteSeen) {
            m_quoteSeen = false;
            if (c == u'"') {
                add(c);
                continue;
            }
            m_quoted = false;
        } else if (m_quoted) {
            if (c == u'"') {
                m_quoteSeen = true;
                continue;
            }
            if (c == u'\n')
                ++m_line;
            add(c);
            continue;
        }
        if (!m_begun)
            m_record.line = m_line;
        // A quote opens a quoted field only while the field is empty; in 5"x it is plain text.
        if (c == u'"' && m_field.isEmpty() && !m_record.tooLong) {
            m_quoted = true;
            m_record.quoteLine = m_line;
            m_begun = true;
        } else if (c == m_separator) {
            m_begun = true;
            ++m_length;
            endField();
        } else if (c == u'\n') {
            ++m_line;
            endRecord();
        } else if (c == u'\r') {
            m_carriageReturn = true;
        } else {
            add(c);
        }
    }
}

void DelimitedParser::finish()
{
    if (m_carriageReturn)
        add(u'\r');
    m_carriageReturn = false;
    // A text that ends right after a closing quote leaves m_quoted set, as no further character
    // came to clear it, so m_quoteSeen tells it from an open field.
    m_record.unclosed = m_quoted && !m_quoteSeen;
    // After a final line end nothing has begun, so no empty record is added.
    if (m_begun || m_quoted)
        endRecord();
    m_quoted = m_quoteSeen = false;
}

QList<QStringList> parseDelimited(const QString &text, QChar separator, QString *error)
{
    // The limit is one more than the whole text, so no record can be too long.
    DelimitedParser parser(separator, text.size() + 1);
    parser.feed(text);
    parser.finish();
    QList<QStringList> records;
    for (DelimitedRecord &r : parser.takeRecords()) {
        // Only the last record can be unclosed. It is returned like the others, and the error is
        // left untouched when there is nothing to report.
        if (r.unclosed && error)
            *error = QStringLiteral("a quoted field that begins in line %1 is not closed")
                             .arg(r.quoteLine);
        records << std::move(r.fields);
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
        // Quotes are doubled, the form feed reads back: a "b" is written as "a ""b""".
        inner.replace(QStringLiteral("\""), QStringLiteral("\"\""));
        out += inner;
        out += u'"';
    }
    return out;
}

// These names are all known to headerColumns, so a file with just these four columns is recognised
// when read back.
QStringList csvHeader()
{
    return {QStringLiteral("sk"), QStringLiteral("en"), QStringLiteral("sk sound"),
            QStringLiteral("en sound")};
}

int chosenColumn(const QString &choice, const QStringList &names)
{
    bool isNumber = false;
    const int number = choice.toInt(&isNumber);
    // Numbers count from 1 and the result from 0: "2" gives 1 and "0" gives -1. A choice that is a
    // number is never looked up as a name, and it is not compared with the number of columns.
    if (isNumber)
        return number >= 1 ? number - 1 : -1;
    for (qsizetype i = 0; i < names.size(); ++i) {
        if (names[i].trimmed().compare(choice.trimmed(), Qt::CaseInsensitive) == 0)
            return int(i);
    }
    return -1;
}

QByteArray writeCsv(const QList<ExportRow> &rows, QChar separator)
{
    return writeCsv(rows, separator, {}, {});
}

QByteArray writeCsv(const QList<ExportRow> &rows, QChar separator, const QStringList &extraHeader,
                    const QList<QStringList> &extra)
{
    // Comma files get CRLF line ends, the form common for CSV; other separators get a plain line
    // feed.
    const QString end = separator == u',' ? QStringLiteral("\r\n") : QStringLiteral("\n");
    QString out = formatRecord(csvHeader() + extraHeader, separator) + end;
    for (qsizetype r = 0; r < rows.size(); ++r) {
        const ExportRow &row = rows[r];
        QStringList fields{row.slovak, row.english, row.slovakSound, row.englishSound};
        // Extra fields are matched to rows by position; rows past the end of the list go without.
        if (r < extra.size())
            fields += extra[r];
        out += formatRecord(fields, separator) + end;
    }
    return out.toUtf8();
}

} // namespace words
