// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// trenivo-words import of CSV from spreadsheets: their separators, headers
// and encodings, and bad lines.

#include <QFile>
#include <QStringEncoder>
#include <QTest>

#include "words/csvimport.h"
#include "wordscommand.h"
#include "wordsimport.h"

namespace {

// Runs CSV through the import at two levels: small texts go straight to words::guessSeparator and
// words::headerColumns, and whole files go through the trenivo-words command. Cases for whole
// files come from three row functions that csv_data() calls one after the other. Their values
// always stand in one order: file name, bytes, further arguments, exit status, rows expected in
// the list, and a piece of the expected message, empty when none is named. endlessLine() writes
// its own input to disk instead of using the table.
QByteArray utf16(const QString &text, QStringConverter::Encoding encoding, bool bom)
{
    QStringEncoder encoder(encoding, bom ? QStringConverter::Flag::WriteBom
                                         : QStringConverter::Flag::Default);
    // The call gives a lazy proxy, and the encoding happens as it is converted to the returned
    // QByteArray, while the encoder is still alive.
    return encoder(text);
}

// An array and not a pointer, so that sizeof counts past the NUL in the middle; anything using
// strlen would stop at "ma". The escape ends at the k, which is no octal digit.
const char withNul[] = "pes,dog\nma\0ka,cat\nvlk,wolf\n";

// The separators and the header row, guessed or given.
void addSeparatorRows()
{
    // The comma in "dog, hound" is the trap: split at commas, the line "pes;dog, hound" would give
    // "pes;dog" and "hound".
    const Rows dogCat = {row("pes", "dog, hound"), row("mačka", "cat")};
    QTest::newRow("semicolons, Slovak header")
            << "words.csv" << QByteArray("Slovensky;Anglicky\r\npes;dog, hound\r\nmačka;cat\r\n")
            << QStringList() << 0 << dogCat << QString();
    QTest::newRow("semicolons without header")
            << "words.csv" << QByteArray("pes;dog, hound\nmačka;cat\n") << QStringList() << 0
            << dogCat << QString();
    // The header decides the order, so "dog;pes" becomes the row pes, dog.
    QTest::newRow("English first in the header")
            << "words.csv" << QByteArray("English;Slovak\ndog;pes\n") << QStringList() << 0
            << Rows{row("pes", "dog")} << QString();
    // The capital Č is outside ASCII, so matching the names needs Unicode case folding.
    QTest::newRow("language names in any case")
            << "words.csv" << QByteArray("ANGLIČTINA,Slovenčina\ncat,mačka\n") << QStringList() << 0
            << Rows{row("mačka", "cat")} << QString();
    QTest::newRow("Front and Back, tabs")
            << "words.csv" << QByteArray("Front\tBack\npes\tdog\n") << QStringList() << 0
            << Rows{row("pes", "dog")} << QString();
    QTest::newRow("pipes, sk and en")
            << "words.csv" << QByteArray("sk|en\npes|dog\nvlk|wolf\n") << QStringList() << 0
            << Rows{row("pes", "dog"), row("vlk", "wolf")} << QString();
    // Each line holds one semicolon and one pipe, so both would split it evenly. The option
    // settles it, and the semicolon stays part of the word.
    QTest::newRow("--separator over the guess")
            << "words.csv" << QByteArray("pes;psík|dog\nvlk;vlček|wolf\n")
            << args({"--separator", "|"}) << 0
            << Rows{row("pes;psík", "dog"), row("vlk;vlček", "wolf")} << QString();
    QTest::newRow("--separator tab")
            << "words.csv" << QByteArray("pes, psík\tdog\n") << args({"--separator", "tab"}) << 0
            << Rows{row("pes, psík", "dog")} << QString();
    // A bad option value exits with 64, as the unknown encoding name does further down; a file
    // that gives no words exits with 1.
    QTest::newRow("--separator unknown")
            << "words.csv" << QByteArray("pes:dog\n") << args({"--separator", ":"}) << 64 << Rows()
            << "--separator takes";
}

// The encodings: UTF-16 with and without its mark, the code pages, and text
// that is not in the encoding it is read as.
void addEncodingRows()
{
    const QString text = QStringLiteral("sk,en\nďateľ,woodpecker\nčaj,tea\n");
    const Rows unicode = {row("ďateľ", "woodpecker"), row("čaj", "tea")};
    QTest::newRow("UTF-16 LE with its mark")
            << "words.csv" << utf16(text, QStringConverter::Utf16LE, true) << QStringList() << 0
            << unicode << QString();
    QTest::newRow("a spreadsheet's Unicode text, .txt")
            << "unicode.txt"
            << utf16(QStringLiteral("pes\tdog\nmačka\tcat\n"), QStringConverter::Utf16LE, true)
            << QStringList() << 0 << Rows{row("pes", "dog"), row("mačka", "cat")} << QString();
    QTest::newRow("UTF-16 BE with its mark")
            << "words.csv" << utf16(text, QStringConverter::Utf16BE, true) << QStringList() << 0
            << unicode << QString();
    // Read as windows-1250, the mark FF FE would be two ordinary characters and a NUL would follow
    // each ASCII letter, so the mark has to be looked at before the option.
    QTest::newRow("the mark decides over --input-encoding")
            << "words.csv" << utf16(text, QStringConverter::Utf16LE, true)
            << args({"--input-encoding", "windows-1250"}) << 0 << unicode << QString();
    // Neither the option nor the bytes tell the byte order here; little-endian is what must be
    // read.
    QTest::newRow("UTF-16 without a mark, given")
            << "words.csv" << utf16(text, QStringConverter::Utf16LE, false)
            << args({"--input-encoding", "utf-16"}) << 0 << unicode << QString();
    // Every byte of this file is below 0x80 (ď is 01 0F), so it would decode as UTF-8 without an
    // error. What gives it away is the NUL before each ASCII character, as in 00 73 for s.
    QTest::newRow("UTF-16 without a mark, not given")
            << "words.csv" << utf16(text, QStringConverter::Utf16BE, false) << QStringList() << 1
            << Rows() << "words.csv line 1: not utf-8 text; it reads as utf-16";
    // The literals are split after each \x escape because a and b are hex digits: "\xe8aj" would
    // be read as the one escape \xe8a. Here E8 is č and 9E is ž.
    QTest::newRow("windows-1250") << "words.csv"
                                  << QByteArray("sk;en\n\xe8"
                                                "aj;tea\n\x9e"
                                                "aba;frog\n")
                                  << args({"--input-encoding", "windows-1250"}) << 0
                                  << Rows{row("čaj", "tea"), row("žaba", "frog")} << QString();
    // The same ž is BE here and 9E in windows-1250, so a mix-up of the two code pages shows in the
    // words. The name is given in capitals and must still be known.
    QTest::newRow("iso-8859-2") << "words.csv"
                                << QByteArray("sk;en\n\xbe"
                                              "aba;frog\n\xb9"
                                              "kola;school\n")
                                << args({"--input-encoding", "ISO-8859-2"}) << 0
                                << Rows{row("žaba", "frog"), row("škola", "school")} << QString();
    QTest::newRow("not UTF-8: the line and what reads it")
            << "words.csv"
            << QByteArray("sk,en\npes,dog\n\x9e"
                          "aba,frog\n")
            << QStringList() << 1 << Rows()
            << "words.csv line 3: not utf-8 text; it reads as windows-1250";
    // In ISO 8859-2 the bytes 80 to 9F are control characters, so decoding 9E does not fail by
    // itself; the import has to take such a character as a sign of the wrong encoding.
    QTest::newRow("not ISO 8859-2, but code page 1250")
            << "words.csv"
            << QByteArray("sk,en\n\x9e"
                          "aba,frog\n")
            << args({"--input-encoding", "iso-8859-2"}) << 1 << Rows()
            << "line 2: not iso-8859-2 text; it reads as windows-1250";
    QTest::newRow("unknown encoding name") << "words.csv" << QByteArray("sk,en\npes,dog\n")
                                           << args({"--input-encoding", "klingon"}) << 64 << Rows()
                                           << "unknown encoding \"klingon\"";
}

// Rows that do not fit the file's, NUL bytes, open quotes: left out and
// named, or the file refused when nothing is good.
void addBadLineRows()
{
    // One bad line does not fail the import: the status stays 0 as long as other rows are good.
    QTest::newRow("ragged rows") << "words.csv"
                                 << QByteArray("sk,en\npes,dog\nmačka,cat,extra\nvlk,wolf\n")
                                 << QStringList() << 0
                                 << Rows{row("pes", "dog"), row("vlk", "wolf")}
                                 << "words.csv line 3: 3 fields where the file's rows have 2";
    // The header has three columns, yet "pes,dog" is not ragged, because only the sound is
    // lacking. An empty third field, as in "vlk,wolf,", means the same.
    QTest::newRow("sound columns left out at a row's end")
            << "words.csv" << QByteArray("sk,en,en sound\npes,dog\nvlk,wolf,\n") << QStringList()
            << 0 << Rows{row("pes", "dog"), row("vlk", "wolf")} << QString();
    QTest::newRow("a header only")
            << "words.csv" << QByteArray("Slovensky;Anglicky\r\n") << QStringList() << 1 << Rows()
            << "words.csv holds a header row (line 1) and no words";
    // fromRawData() does not copy, which is fine for an array that lives as long as the program.
    // The 1 taken off is the literal's own closing NUL.
    QTest::newRow("a NUL byte") << "words.csv"
                                << QByteArray::fromRawData(withNul, sizeof withNul - 1)
                                << QStringList() << 0 << Rows{row("pes", "dog"), row("vlk", "wolf")}
                                << "words.csv line 2: it holds a NUL byte";
    // The open quote runs on to the end of the file, so the fox line is lost with it; the message
    // names the line where the quote opened.
    QTest::newRow("a quote not closed")
            << "words.csv" << QByteArray("pes,dog\n\"vlk,wolf\nliška,fox\n") << QStringList() << 0
            << Rows{row("pes", "dog")} << "words.csv line 2: a quoted field";
    // a quote only opens a quoted field at the field's start
    QTest::newRow("quotes inside unquoted fields")
            << "words.csv"
            << QByteArray("sk,en\npalec,1\" inch\nnoha,12\" is \"a foot\"\nvlk,wolf\n")
            << QStringList() << 0
            << Rows{row("palec", "1\" inch"), row("noha", "12\" is \"a foot\""), row("vlk", "wolf")}
            << QString();
    // a list of single words has nothing to pair
    QTest::newRow("one word a line")
            << "words.csv" << QByteArray("pes\nvlk\n") << QStringList() << 1 << Rows()
            << "words.csv line 1: 1 field, but the words are in fields 1 and 2";
    QTest::newRow("nothing good") << "words.csv" << QByteArray("sk,en\npes,dog,hound\nvlk\n")
                                  << QStringList() << 1 << Rows()
                                  << "words.csv line 2: 3 fields where the file's rows have 2";
}

} // namespace

// QTest calls a slot ending in _data first, then runs the slot of the same name once for each row
// it added.
class TstWordsImportCsv : public QObject
{
    Q_OBJECT

private slots:
    void separatorGuess_data();
    void separatorGuess();
    void headerRow_data();
    void headerRow();
    void csv_data();
    void csv();
    void endlessLine();
};

// The rows pin down the order of the guess: a separator that splits all lines alike wins, tab goes
// before the others on a tie, then comes the one that splits most, and comma when nothing splits.
void TstWordsImportCsv::separatorGuess_data()
{
    QTest::addColumn<QString>("head");
    QTest::addColumn<QString>("separator");
    QTest::newRow("commas") << "pes,dog\nvlk,wolf\n"
                            << ",";
    // Semicolons count 1 and 1, commas 1 and 0, so only the semicolon splits both lines alike.
    QTest::newRow("semicolons, commas inside") << "pes;dog, hound\nvlk;wolf\n"
                                               << ";";
    // Semicolon and tab both occur once in each line; the tie goes to the tab.
    QTest::newRow("tabs before the others") << "a;b\tc\nd;e\tf\n"
                                            << "\t";
    QTest::newRow("pipes") << "pes|dog\nvlk|wolf"
                           << "|";
    // Each line has one comma, but within quotes. Counted, they would tie with the semicolons.
    QTest::newRow("quoted commas") << "\"pes, psík\";dog\n\"vlk\";\"wolf, grey\"\n"
                                   << ";";
    // Counted as a line, the blank one would make the semicolons 1, 0, 1 and so uneven.
    QTest::newRow("blank lines do not count") << "pes;dog\n\nvlk;wolf\n"
                                              << ";";
    // Semicolons come to 1, 2, 0 and commas to 0, 0, 1: neither is even, and the semicolon splits
    // more.
    QTest::newRow("none the same: the one splitting most") << "a;b\nc;d;e\nf,g\n"
                                                           << ";";
    QTest::newRow("one column") << "pes\nvlk\n"
                                << ",";
}

void TstWordsImportCsv::separatorGuess()
{
    QFETCH(QString, head);
    QFETCH(QString, separator);
    QCOMPARE(QString(words::guessSeparator(head)), separator);
}

void TstWordsImportCsv::headerRow_data()
{
    QTest::addColumn<QStringList>("cells");
    QTest::addColumn<bool>("header");
    // These indices count from 0, with -1 for a column that is not there, while --columns on the
    // command line counts from 1.
    QTest::addColumn<QList<int>>("columns"); // Slovak, English, their sounds
    QTest::newRow("sk en") << args({"sk", "en"}) << true << QList<int>{0, 1, -1, -1};
    QTest::newRow("English Slovak")
            << args({"English", "Slovak"}) << true << QList<int>{1, 0, -1, -1};
    QTest::newRow("Slovensky Anglicky, spaces")
            << args({" Slovensky ", "Anglicky"}) << true << QList<int>{0, 1, -1, -1};
    QTest::newRow("diacritics, any case")
            << args({"ANGLIČTINA", "slovenčina"}) << true << QList<int>{1, 0, -1, -1};
    QTest::newRow("Front Back") << args({"Front", "Back"}) << true << QList<int>{0, 1, -1, -1};
    QTest::newRow("sounds") << args({"en sound", "sk", "en", "sk sound"}) << true
                            << QList<int>{1, 2, 3, 0};
    QTest::newRow("an empty cell") << args({"sk", "en", ""}) << true << QList<int>{0, 1, -1, -1};
    QTest::newRow("words") << args({"pes", "dog"}) << false << QList<int>();
    // One known name is not enough: both languages must be named, or the row is taken as words.
    QTest::newRow("one name only") << args({"sk", "dog"}) << false << QList<int>();
    // Two Slovak columns leave it open which one is meant, so this is no header either.
    QTest::newRow("a column twice") << args({"sk", "en", "Slovak"}) << false << QList<int>();
}

void TstWordsImportCsv::headerRow()
{
    QFETCH(QStringList, cells);
    QFETCH(bool, header);
    QFETCH(QList<int>, columns);
    const std::optional<words::CsvColumns> found = words::headerColumns(cells);
    QCOMPARE(found.has_value(), header);
    // The comparison above has already left the test on a mismatch, so found holds a value here.
    // The inner parentheses keep the macro from splitting the list at its commas.
    if (header)
        QCOMPARE((QList<int>{found->slovak, found->english, found->slovakSound,
                             found->englishSound}),
                 columns);
}

void TstWordsImportCsv::csv_data()
{
    // The columns must be declared before any of the functions below adds a row.
    addImportColumns();
    addSeparatorRows();
    addEncodingRows();
    addBadLineRows();
}

void TstWordsImportCsv::csv()
{
    importTheRow();
}

// A line of 64 MiB (a sparse file: its bytes are zeros) is left out and
// named; the rows around it come in.
void TstWordsImportCsv::endlessLine()
{
    WordsHome home;
    const QString file = home.file(QStringLiteral("huge.csv"));
    QFile f(file);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("pes,dog\n");
    // The position is 8 after the first line, so the file grows to 8 + 67108864 bytes without the
    // zeros being written one by one.
    QVERIFY(f.resize(f.pos() + (qint64(64) << 20)));
    // resize() does not move the position. Without this the last line would land at byte 8, right
    // behind the first, and there would be no long line between them.
    QVERIFY(f.seek(f.size()));
    f.write("\nvlk,wolf\n");
    f.close();
    const WordsResult r = home.run({QStringLiteral("import"), file});
    QVERIFY2(r.status == 0, qPrintable(r.err));
    // The line is also full of NUL bytes, but it is its length that must be reported. The wolf row
    // below shows that reading goes on at the next line break.
    QVERIFY2(r.err.contains(QStringLiteral("huge.csv line 2: longer than")), qPrintable(r.err));
    COMPARE_ROWS(home.rows(), (Rows{row("pes", "dog"), row("vlk", "wolf")}));
}

// No window is opened, so a QCoreApplication is enough and the test runs without a display. The
// .moc is included because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TstWordsImportCsv)
#include "tst_words_import_csv.moc"
