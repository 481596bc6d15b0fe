// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringView>

#include <array>
#include <functional>
#include <optional>
#include <vector>

#include "wordlist/encodings.h"

class QIODevice;

// Reading and writing word-list files, apart from the table and from files.
namespace wordlist {

// One row of the word table: the Slovak word, the English word and the sound
// files of each. A cell without a value is a table cell without an item.
struct WordRow
{
    enum Column { Slovak = 0, English = 1, SlovakSound = 2, EnglishSound = 3 };
    std::array<std::optional<QString>, 4> cells;

    friend bool operator==(const WordRow &a, const WordRow &b) { return a.cells == b.cells; }
    friend bool operator!=(const WordRow &a, const WordRow &b) { return !(a == b); }
};

struct ReadResult
{
    QList<WordRow> rows;
    bool ok = false;
    QString errorMessage; // the XML parser's own message when !ok
    qint64 line = 0;
    qint64 column = 0;
};

// Parses a word-list file. The text encoding comes from the file's XML
// declaration; an encoding the platform does not know is a parse error.
// Every "words" element anywhere with exactly two child nodes gives one row,
// in document order; whitespace-only text does not count as a node.
ReadResult readWordList(const QByteArray &bytes);
ReadResult readWordList(QIODevice *device);

// The rows of a file in exactly the form writeWordList gives it (one of the
// three encodings it names, no other markup), read without a general XML
// parser; nullopt for anything else, which readWordList then hands to the
// general reader. Where it gives rows they are the general reader's rows.
std::optional<QList<WordRow>> readWrittenForm(QByteArrayView bytes);

// The same scan, with the rows cut into up to `parts` consecutive runs that
// are scanned at the same time, each on a thread of its own (the first on the
// calling one). `onRow(part, row)` is called on the part's thread for each of
// its rows in order; the rows of the first part come first in the file, then
// those of the second, and so on. False when the file is not in the written form: whatever
// rows were handed over are then to be dropped.
bool scanWrittenForm(QByteArrayView bytes, int parts,
                     const std::function<void(int part, WordRow &&row)> &onRow);

// A file in the written form cut at row starts into consecutive runs, each
// of which can be scanned on its own and on any thread.
class WrittenFormRuns
{
public:
    // Up to `runs` runs; nullopt when the file does not begin and end as the
    // written form does. Whether the rows are in that form only the scan of
    // each run tells.
    static std::optional<WrittenFormRuns> cut(QByteArrayView bytes, int runs);

    int count() const { return int(m_starts.size()) - 1; }

    // Hands over the rows of run `run` in order; false when the run is not
    // in the written form, and then the whole file is not either.
    bool scan(int run, const std::function<void(WordRow &&row)> &onRow) const;

private:
    WrittenFormRuns() = default;

    std::vector<const char *> m_starts; // of each run, and the end of the last
    Encoding m_encoding = Encoding::Utf8;
};

// The general reader alone.
ReadResult readWordListXml(const QByteArray &bytes);

// The whole file: the XML declaration naming `encodingName`, the stylesheet
// line naming `stylesheetBase` + ".xsl", the rows, LF line ends, no BOM.
// An unknown encoding name is written as UTF-8 under that name.
QByteArray writeWordList(const QList<WordRow> &rows, const QString &encodingName,
                         const QString &stylesheetBase);

// Writes the same bytes as writeWordList row by row, encoding as it goes.
class WordListWriter
{
public:
    WordListWriter(const QString &encodingName, const QString &stylesheetBase,
                   qsizetype expectedRows = 0);

    // A null pointer is a cell without a value.
    void addRow(const QString *slovak, const QString *english, const QString *slovakSound,
                const QString *englishSound);
    QByteArray finish();

private:
    enum class Escape { None, Text, Attribute };
    void ensure(qsizetype bytes);
    void appendAscii(const char *text, size_t length);
    template<size_t N>
    void appendAscii(const char (&text)[N])
    {
        appendAscii(text, N - 1);
    }
    void append(QStringView text, Escape escape);
    void appendElement(const char *tag, const QString *text, const QString *sound);

    QByteArray m_out;
    qsizetype m_used = 0;
    Encoding m_encoding;
};

// The warning shown when a list file cannot be parsed.
QString parseErrorText(const ReadResult &result);

} // namespace wordlist
