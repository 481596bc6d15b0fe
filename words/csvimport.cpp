// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "words/csvimport.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

#include "words/delimited.h"

namespace words {

namespace {

// The records the separator guess looks at.
constexpr int guessRecords = 20;

// Turns a CSV or TSV file into source rows without holding its whole text at once. readCsvFile
// reads enough of the beginning to guess the separator, feeds that and the later pieces to a
// DelimitedParser, and passes the finished records to a CsvReader. The first undamaged record
// settles the columns and the field count, by which the later ones are judged. Damaged records
// become warnings and reading goes on, while a non-empty error in the shared SourceFile stops it.
QString fieldsText(qsizetype n)
{
    return n == 1 ? QStringLiteral("1 field") : QStringLiteral("%1 fields").arg(n);
}

enum class Named { None, Slovak, English, SlovakSound, EnglishSound };

// Cells are trimmed and lowercased before the comparison, so a name added to the table must be in
// lowercase to match. Accents count, which is why some names stand there with and without them.
Named columnName(const QString &cell)
{
    static const struct
    {
        const char16_t *name;
        Named column;
    } names[] = {
            {u"sk", Named::Slovak},
            {u"slovak", Named::Slovak},
            {u"slovensky", Named::Slovak},
            {u"slovenský", Named::Slovak},
            {u"slovenčina", Named::Slovak},
            {u"slovencina", Named::Slovak},
            {u"front", Named::Slovak},
            {u"en", Named::English},
            {u"english", Named::English},
            {u"anglicky", Named::English},
            {u"anglický", Named::English},
            {u"angličtina", Named::English},
            {u"anglictina", Named::English},
            {u"back", Named::English},
            {u"sk sound", Named::SlovakSound},
            {u"slovak sound", Named::SlovakSound},
            {u"en sound", Named::EnglishSound},
            {u"english sound", Named::EnglishSound},
    };
    const QString name = cell.trimmed().toLower();
    for (const auto &n : names) {
        if (name == QStringView(n.name))
            return n.column;
    }
    return Named::None;
}

} // namespace

QChar guessSeparator(const QString &head)
{
    QChar best(u',');
    qsizetype bestSplit = 0;
    for (const QChar candidate : {QChar(u'\t'), QChar(u';'), QChar(u','), QChar(u'|')}) {
        DelimitedParser parser(candidate);
        parser.feed(head);
        QList<DelimitedRecord> records = parser.takeRecords();
        // Only finished records are looked at, as the last one may be cut off by the end of the
        // head. When there is none, the parser is told to finish so that a single line can still
        // be judged.
        if (records.isEmpty()) { // one line without a line end
            parser.finish();
            records = parser.takeRecords();
        }
        qsizetype fields = -1;
        bool same = true;
        qsizetype split = 0;
        for (qsizetype i = 0; i < records.size() && i < guessRecords; ++i) {
            const qsizetype n = records[i].fields.size();
            // A blank line comes as one empty field and would spoil an otherwise even count.
            if (n == 1 && records[i].fields.first().isEmpty())
                continue; // a blank line
            same = same && (fields < 0 || n == fields);
            fields = n;
            split += n >= 2;
        }
        // For "a;b" and "c;d,e" the semicolon gives 2 and 2 fields and is returned before the
        // comma is tried. A candidate that never splits also gives even counts, of 1, hence the
        // lower bound.
        if (same && fields >= 2)
            return candidate;
        // Strictly more is needed, so on a tie the earlier candidate stays, and the comma remains
        // when nothing splits a record.
        if (split > bestSplit) {
            best = candidate;
            bestSplit = split;
        }
    }
    return best;
}

std::optional<CsvColumns> headerColumns(const QStringList &cells)
{
    // Indexed by the value of Named; the slot for None stays unused.
    int index[5] = {-1, -1, -1, -1, -1};
    for (qsizetype i = 0; i < cells.size(); ++i) {
        // A nameless column does not stop the row from being a header; its cells are simply not
        // read.
        if (cells[i].trimmed().isEmpty())
            continue;
        const Named column = columnName(cells[i]);
        // One unknown cell makes the whole row data. So does a second name for the same column:
        // "sk" beside "Front" is no header.
        if (column == Named::None || index[int(column)] >= 0)
            return std::nullopt;
        index[int(column)] = int(i);
    }
    if (index[int(Named::Slovak)] < 0 || index[int(Named::English)] < 0)
        return std::nullopt;
    // Sound columns that the header does not name keep -1, which addRow reads as an empty cell.
    return CsvColumns{index[int(Named::Slovak)], index[int(Named::English)],
                      index[int(Named::SlovakSound)], index[int(Named::EnglishSound)]};
}

namespace {

// Reads the records of a file piece by piece and makes rows of them.
class CsvReader
{
public:
    CsvReader(const QString &path, const CsvOptions &options, SourceFile &result)
        : m_options(options),
          m_result(result),
          m_fileName(QFileInfo(path).fileName()),
          m_base(options.mediaDir.isEmpty() ? QFileInfo(path).absolutePath() : options.mediaDir)
    { }

    void take(QList<DelimitedRecord> records);
    // False after a remark when the file ends with its header.
    bool finish();

private:
    bool chooseColumns(const DelimitedRecord &first);
    void addRow(const DelimitedRecord &record);
    void leaveOut(const DelimitedRecord &record, const QString &why);

    // References, so the options and the result must outlive the reader.
    const CsvOptions &m_options;
    SourceFile &m_result;
    QString m_fileName;
    QDir m_base;
    CsvColumns m_columns;
    qsizetype m_fields = -1; // of every row; -1 before the first record
    bool m_header = false;
    qsizetype m_headerLine = 0;
    qsizetype m_rows = 0;
    qsizetype m_records = 0; // after the header
};

// Returns true when the record is a header and so must not become a row as well. Without a header
// or a choice by the user, m_columns keeps its defaults: Slovak, English and the two sounds in the
// first four fields.
bool CsvReader::chooseColumns(const DelimitedRecord &first)
{
    const std::optional<CsvColumns> named = headerColumns(first.fields);
    m_header = named.has_value();
    m_fields = first.fields.size();
    if (m_header) {
        m_columns = *named;
        m_headerLine = first.line;
    }
    // The user's choice comes after the header and replaces only its word columns; the sound
    // columns a header named stay in force.
    if (!m_options.columns.isSet())
        return m_header;
    // Without a header the list of names is empty, so only column numbers can be chosen.
    const QStringList names = m_header ? first.fields : QStringList();
    m_columns.slovak = chosenColumn(m_options.columns.slovak, names);
    m_columns.english = chosenColumn(m_options.columns.english, names);
    // A negative index means an unknown name or a number below 1. A number beyond the last field
    // gets through here, and take then leaves out the records that are too short for it.
    if (m_columns.slovak < 0 || m_columns.english < 0) {
        m_result.error =
                QStringLiteral("%1: --columns names no column of the file").arg(m_fileName);
    } else if (!m_header) {
        // Without a header the sound columns are not known.
        m_columns.slovakSound = m_columns.englishSound = -1;
    }
    return m_header;
}

void CsvReader::leaveOut(const DelimitedRecord &record, const QString &why)
{
    m_result.warnings
            << QStringLiteral("%1 line %2: %3; left out").arg(m_fileName).arg(record.line).arg(why);
    ++m_result.badRows;
}

void CsvReader::addRow(const DelimitedRecord &record)
{
    const QStringList &fields = record.fields;
    // A column that is absent (-1) or past the end of a short record reads as empty.
    const auto cell = [&fields](int i) {
        return i >= 0 && i < fields.size() ? fields[i] : QString();
    };
    const auto sound = [&](int i) {
        const QString name = cell(i);
        // An empty cell must stay empty, as joining it to the directory would name the directory
        // itself. A relative name is joined to m_base, an absolute one is kept.
        return name.isEmpty() ? QString() : m_base.absoluteFilePath(name);
    };
    SourceRow row;
    // Only rows that are taken are counted, so the number in the origin skips the header and left
    // out records and can differ from the line in the file.
    row.origin = m_fileName + QStringLiteral(" row ") + QString::number(++m_rows);
    row.slovak = cell(m_columns.slovak);
    row.english = cell(m_columns.english);
    row.slovakSound = sound(m_columns.slovakSound);
    row.englishSound = sound(m_columns.englishSound);
    m_result.rows << std::move(row);
}

void CsvReader::take(QList<DelimitedRecord> records)
{
    for (const DelimitedRecord &record : records) {
        if (!m_result.error.isEmpty())
            return;
        // Too long or unclosed records cannot tell the columns, so m_fields stays -1 until a whole
        // one comes. A header is consumed here; a first record of data goes on to the checks
        // below.
        if (m_fields < 0 && !record.tooLong && !record.unclosed && chooseColumns(record))
            continue;
        ++m_records;
        const qsizetype n = record.fields.size();
        const bool blank = n == 1 && record.fields.first().isEmpty();
        // This test comes first because a record that is too long has lost its fields, and the
        // counts below would give the wrong reason. Fewer fields than m_fields are accepted as
        // long as both words are there: with words in fields 1 and 2 of 4, a record of 2 comes in
        // without sounds and one of 1 is left out.
        if (record.tooLong)
            leaveOut(record, QStringLiteral("longer than %1 characters").arg(m_options.maxRecord));
        else if (record.unclosed)
            leaveOut(record, QStringLiteral("a quoted field that begins in line %1 is not "
                                            "closed")
                                     .arg(record.quoteLine));
        else if (std::any_of(record.fields.cbegin(), record.fields.cend(),
                             [](const QString &f) { return f.contains(QChar(0)); }))
            leaveOut(record, QStringLiteral("it holds a NUL byte"));
        else if (!blank && n > m_fields)
            leaveOut(record,
                     fieldsText(n)
                             + QStringLiteral(" where the file's rows have %1").arg(m_fields));
        else if (!blank && n <= qMax(m_columns.slovak, m_columns.english))
            leaveOut(record, fieldsText(n)
                                     + QStringLiteral(", but the words are in fields %1 and %2")
                                               .arg(m_columns.slovak + 1)
                                               .arg(m_columns.english + 1));
        else
            addRow(record);
    }
}

bool CsvReader::finish()
{
    // Left out records count as well, so a header followed only by damaged rows gives their
    // warnings and not this error.
    if (m_header && m_records == 0 && m_result.error.isEmpty())
        m_result.error = QStringLiteral("%1 holds a header row (line %2) and no words")
                                 .arg(m_fileName)
                                 .arg(m_headerLine);
    return m_result.error.isEmpty();
}

} // namespace

SourceFile readCsvFile(const QString &path, const CsvOptions &options)
{
    SourceFile result;
    TextInput input;
    if (!input.open(path, options.encoding, result.error))
        return result;
    // The first lines tell the separator.
    QString head;
    QString piece;
    // Stops at 20 line ends, 65536 characters or an empty piece, which marks the end of the input.
    // Line ends inside quotes count too, so there may be fewer than 20 records.
    do {
        if (!input.read(piece, result.error))
            return result;
        head += piece;
    } while (!piece.isEmpty() && head.count(u'\n') < guessRecords && head.size() < (64 << 10));
    // A copy, because the options are const and the guessed separator has to be stored. The reader
    // refers to it until the end.
    CsvOptions chosen = options;
    if (chosen.separator.isNull())
        chosen.separator = guessSeparator(head);
    DelimitedParser parser(chosen.separator, chosen.maxRecord);
    CsvReader reader(path, chosen, result);
    // The head was read only to guess from, and its records are still needed, so it is the first
    // thing parsed.
    parser.feed(head);
    head = QString();
    // The finished records are taken before each further read, so they do not pile up in the
    // parser. If the head already reached the end, piece is empty and the loop is skipped.
    while (!piece.isEmpty() && result.error.isEmpty()) {
        reader.take(parser.takeRecords());
        if (!input.read(piece, result.error))
            return result;
        parser.feed(piece);
    }
    // Ends a last record that has no line end, which the take below then collects.
    parser.finish();
    reader.take(parser.takeRecords());
    reader.finish();
    return result;
}

} // namespace words
