// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// trenivo-words: import and export in every format, and files as other
// programs write them.

#include <QDir>
#include <QFile>
#include <QTest>

#include "testsupport.h"
#include "wordscommand.h"

using wordlist::WordRow;

namespace {

// Checks import and export by carrying word lists through files. The round trip exports awkward
// rows from one WordsHome and imports them into another, with writeSounds and verifySounds making
// and checking the sound files by the same rule. The other tests write a file as another program
// would, run import on it, and compare the resulting list row by row. Where an import is refused,
// they also check that the list was not created or did not change.
const QString slovakLetters = QStringLiteral("áäčďéíĺľňóôŕšťúýž ÁÄČĎÉÍĹĽŇÓÔŔŠŤÚÝŽ");

// Rows that every format must carry through unchanged, with sound files of
// their own.
QList<WordRow> awkwardRows()
{
    // Each row attacks some format's syntax: quotes, tabs, line breaks of three kinds, XML markup,
    // separators, an empty cell on either side. roundTrip relies on the totals, ten rows and four
    // distinct sound names, so adding a row or a sound here means changing the numbers there.
    return {
            wordRow(QStringLiteral("pes"), QStringLiteral("dog,hound"), QStringLiteral("pes.wav"),
                    QStringLiteral("my dog.wav")),
            wordRow(QStringLiteral("povedal \"áno\""), QStringLiteral("he said \"yes\"")),
            wordRow(QStringLiteral("stĺpec\tďalší"), QStringLiteral("column\tnext")),
            wordRow(QStringLiteral("prvý riadok\ndruhý"), QStringLiteral("first line\nsecond")),
            wordRow(QStringLiteral("a & b < c > d"), QStringLiteral("Tom & Jerry <3")),
            wordRow(slovakLetters, QStringLiteral("all the letters"), QStringLiteral("ľúbiť.wav")),
            wordRow(QStringLiteral("prázdne"), QString()),
            wordRow(QString(), QStringLiteral("empty Slovak"), std::nullopt,
                    QStringLiteral("sound with spaces.wav")),
            wordRow(QStringLiteral("čiarka, bodkočiarka;"), QStringLiteral("a;b|c:d")),
            wordRow(QStringLiteral("riadok\r\nkoniec"), QStringLiteral("carriage\rreturn")),
    };
}

// Gives every sound the rows name a file whose bytes are derived from its name by soundBytes.
// Nothing has to be remembered for later: verifySounds can make the expected bytes again from the
// name alone. Cells without a value name no sound and are skipped.
void writeSounds(const WordsHome &home, const QList<WordRow> &rows)
{
    for (const WordRow &row : rows) {
        for (int c : {WordRow::SlovakSound, WordRow::EnglishSound}) {
            if (row.cells[size_t(c)])
                QVERIFY(TestSupport::writeFile(home.soundDir() + *row.cells[size_t(c)],
                                               soundBytes(*row.cells[size_t(c)])));
        }
    }
}

// The counterpart of writeSounds, run on the home that imported. It returns void because QVERIFY
// and QCOMPARE leave the function with a plain return when they fail.
void verifySounds(const WordsHome &home, const QList<WordRow> &rows)
{
    for (const WordRow &row : rows) {
        for (int c : {WordRow::SlovakSound, WordRow::EnglishSound}) {
            if (row.cells[size_t(c)]) {
                const QString name = *row.cells[size_t(c)];
                QCOMPARE(TestSupport::readFile(home.soundDir() + name), soundBytes(name));
            }
        }
    }
}

} // namespace

// Qt Test runs the private slots and pairs a test with its table by name: roundTrip_data feeds
// roundTrip, formatByOption_data feeds formatByOption. Renaming one of a pair means renaming the
// other.
class TstWordsFormats : public QObject
{
    Q_OBJECT

private slots:
    void roundTrip_data();
    void roundTrip();
    void kwordquizFile();
    void kvtmlLesson();
    void kvtmlOtherLocales();
    void ankiTextExport();
    void csvWithoutHeader();
    void formatByOption_data();
    void formatByOption();
};

// The file names matter as much as the formats. Export is told the format, but the import in
// roundTrip is not, so it has to work it out from the file; for Anki that means a name ending in
// .txt.
void TstWordsFormats::roundTrip_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("file");
    QTest::newRow("csv") << "csv"
                         << "out.csv";
    QTest::newRow("tsv") << "tsv"
                         << "out.tsv";
    QTest::newRow("kvtml") << "kvtml"
                           << "out.kvtml";
    QTest::newRow("anki") << "anki"
                          << "out.txt";
}

// What export writes, import reads back to the same rows and sounds.
void TstWordsFormats::roundTrip()
{
    QFETCH(QString, format);
    QFETCH(QString, file);
    WordsHome from;
    const QList<WordRow> rows = awkwardRows();
    QVERIFY(from.writeList(rows));
    writeSounds(from, rows);
    // Kept to show that exporting leaves the list file unchanged to the byte.
    const QByteArray listBefore = TestSupport::readFile(from.listFile());

    const QString out = from.file(file);
    WordsResult r = from.run({QStringLiteral("export"), QStringLiteral("--format"), format, out});
    QVERIFY2(r.status == 0, qPrintable(r.err));
    QCOMPARE(TestSupport::readFile(from.listFile()), listBefore);
    // The sounds go to a directory named after the file without its extension: out.csv gives
    // out_media. The rows name four sounds.
    const QString media = from.file(QFileInfo(file).completeBaseName() + QStringLiteral("_media"));
    QCOMPARE(QDir(media).entryList(QDir::Files).size(), 4);

    // A second home, so that neither the list nor the sounds of the first can make the comparison
    // pass. The import gets no --media option and must find the exported sounds from the file's
    // path and content.
    WordsHome to;
    r = to.run({QStringLiteral("import"), out});
    QVERIFY2(r.status == 0, qPrintable(r.err));
    // Exit status 0 is not enough here: a warning on stderr would mean that something did not
    // travel whole.
    QVERIFY2(r.err.isEmpty(), qPrintable(r.err));
    QVERIFY2(r.out.contains(QStringLiteral("imported 10 rows")), qPrintable(r.out));
    COMPARE_ROWS(to.rows(), rows);
    verifySounds(to, rows);
}

// A file as KWordQuiz saves it: English first, grades, lessons, sounds
// relative to the file.
void TstWordsFormats::kwordquizFile()
{
    WordsHome home;
    // The text begins directly after the opening parenthesis because an XML declaration must be
    // the very first thing in the document. English has translation id 0 here, so the languages
    // have to be told apart by locale, not by position.
    const QByteArray kvtml = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE kvtml PUBLIC "kvtml2.dtd" "http://edu.kde.org/kvtml/kvtml2.dtd">
<kvtml version="2.0">
  <information>
    <generator>kwordquiz 0.9.2</generator>
    <title>Zvieratá</title>
  </information>
  <identifiers>
    <identifier id="0">
      <name>English</name>
      <locale>en</locale>
    </identifier>
    <identifier id="1">
      <name>Slovenčina</name>
      <locale>sk</locale>
    </identifier>
  </identifiers>
  <entries>
    <entry id="0">
      <translation id="0">
        <text>dog</text>
        <sound>sound/dog.wav</sound>
        <grade>
          <currentgrade>2</currentgrade>
          <count>3</count>
          <errorcount>1</errorcount>
          <date>2024-03-01T10:20:30</date>
        </grade>
      </translation>
      <translation id="1">
        <text>pes</text>
      </translation>
    </entry>
    <entry id="1">
      <translation id="0">
        <text>woodpecker</text>
      </translation>
      <translation id="1">
        <text>ďateľ</text>
        <sound>sound/ďateľ.wav</sound>
      </translation>
    </entry>
    <entry id="2">
      <translation id="0">
        <text>fish &amp; chips</text>
      </translation>
      <translation id="1">
        <text>ryba s hranolkami</text>
      </translation>
    </entry>
  </entries>
  <lessons>
    <container>
      <name>Lesson 1</name>
      <inpractice>true</inpractice>
      <entry id="0"/>
      <entry id="1"/>
    </container>
  </lessons>
</kvtml>
)";
    QVERIFY(TestSupport::writeFile(home.file(QStringLiteral("zvierata.kvtml")), kvtml));
    // The sounds lie where the file's relative paths lead, in a directory sound beside it.
    QVERIFY(TestSupport::writeFile(home.file(QStringLiteral("sound/dog.wav")),
                                   soundBytes(QStringLiteral("dog"))));
    QVERIFY(TestSupport::writeFile(home.file(QStringLiteral("sound/ďateľ.wav")),
                                   soundBytes(QStringLiteral("ďateľ"))));
    // No --lesson is given, so entry 2, which belongs to no lesson, is expected as well.
    const WordsResult r =
            home.run({QStringLiteral("import"), home.file(QStringLiteral("zvierata.kvtml"))});
    QVERIFY2(r.status == 0, qPrintable(r.err));
    // The file's order English, Slovak is turned round in the rows, sound/dog.wav becomes the bare
    // name dog.wav, and &amp; is read as an ampersand.
    COMPARE_ROWS(home.rows(),
                 (QList<WordRow>{wordRow(QStringLiteral("pes"), QStringLiteral("dog"), std::nullopt,
                                         QStringLiteral("dog.wav")),
                                 wordRow(QStringLiteral("ďateľ"), QStringLiteral("woodpecker"),
                                         QStringLiteral("ďateľ.wav")),
                                 wordRow(QStringLiteral("ryba s hranolkami"),
                                         QStringLiteral("fish & chips"))}));
    QCOMPARE(TestSupport::readFile(home.soundDir() + QStringLiteral("ďateľ.wav")),
             soundBytes(QStringLiteral("ďateľ")));
}

// Choosing a lesson takes in the lessons nested within it. Čísla lists entry 10 itself and entry
// 12 through its inner container Viac, so jeden and tri are imported, while dva, entry 11, belongs
// to Iné and stays out. The ids start at 10, so a lesson's entries must be found by id and not by
// position. The locale en_GB also has to pass for English.
void TstWordsFormats::kvtmlLesson()
{
    WordsHome home;
    const QByteArray kvtml = R"(<?xml version="1.0" encoding="UTF-8"?>
<kvtml version="2.0">
 <identifiers>
  <identifier id="0"><name>Slovak</name><locale>sk</locale></identifier>
  <identifier id="1"><name>English</name><locale>en_GB</locale></identifier>
 </identifiers>
 <entries>
  <entry id="10"><translation id="0"><text>jeden</text></translation><translation id="1"><text>one</text></translation></entry>
  <entry id="11"><translation id="0"><text>dva</text></translation><translation id="1"><text>two</text></translation></entry>
  <entry id="12"><translation id="0"><text>tri</text></translation><translation id="1"><text>three</text></translation></entry>
 </entries>
 <lessons>
  <container><name>Čísla</name>
   <entry id="10"/>
   <container><name>Viac</name><entry id="12"/></container>
  </container>
  <container><name>Iné</name><entry id="11"/></container>
 </lessons>
</kvtml>
)";
    const QString file = home.file(QStringLiteral("cisla.kvtml"));
    QVERIFY(TestSupport::writeFile(file, kvtml));
    WordsResult r = home.run(
            {QStringLiteral("import"), QStringLiteral("--lesson"), QStringLiteral("Čísla"), file});
    QVERIFY2(r.status == 0, qPrintable(r.err));
    COMPARE_ROWS(home.rows(),
                 (QList<WordRow>{wordRow(QStringLiteral("jeden"), QStringLiteral("one")),
                                 wordRow(QStringLiteral("tri"), QStringLiteral("three"))}));
    // A lesson name the file does not have fails the import, and the two rows from the first
    // import stay as they were.
    r = home.run(
            {QStringLiteral("import"), QStringLiteral("--lesson"), QStringLiteral("Nie je"), file});
    QCOMPARE(r.status, 1);
    QVERIFY2(r.err.contains(QStringLiteral("no lesson \"Nie je\"")), qPrintable(r.err));
    QCOMPARE(home.rows().size(), 2);
}

// With neither Slovak nor English among the locales there is no telling which language goes into
// which column. The import must then stop with a hint at --columns, before it creates a list file.
void TstWordsFormats::kvtmlOtherLocales()
{
    WordsHome home;
    const QByteArray kvtml = R"(<?xml version="1.0" encoding="UTF-8"?>
<kvtml version="2.0">
 <identifiers>
  <identifier id="0"><name>Deutsch</name><locale>de</locale></identifier>
  <identifier id="1"><name>Česky</name><locale>cs</locale></identifier>
 </identifiers>
 <entries>
  <entry id="0"><translation id="0"><text>Hund</text></translation><translation id="1"><text>pes</text></translation></entry>
 </entries>
</kvtml>
)";
    const QString file = home.file(QStringLiteral("de.kvtml"));
    QVERIFY(TestSupport::writeFile(file, kvtml));
    WordsResult r = home.run({QStringLiteral("import"), file});
    QCOMPARE(r.status, 1);
    QVERIFY2(r.err.contains(QStringLiteral("--columns")), qPrintable(r.err));
    QVERIFY(!QFile::exists(home.listFile()));
    // The first name given fills the Slovak column and the second the English one: cs,de puts pes
    // before Hund although the file has German first.
    r = home.run(
            {QStringLiteral("import"), QStringLiteral("--columns"), QStringLiteral("cs,de"), file});
    QVERIFY2(r.status == 0, qPrintable(r.err));
    COMPARE_ROWS(home.rows(),
                 (QList<WordRow>{wordRow(QStringLiteral("pes"), QStringLiteral("Hund"))}));
}

// Notes as Anki's "Notes in Plain Text" export writes them, with the note
// type, deck and guid columns and HTML fields.
void TstWordsFormats::ankiTextExport()
{
    WordsHome home;
    // The header lines give columns 1, 2, 3 and 6 to guid, note type, deck and tags, which leaves
    // 4 and 5 for the two words. The guids contain commas, semicolons and other punctuation, so
    // the reader must split only at the tab that the first line announces. The second note has its
    // fields in quotes, which must not end up in the words.
    const QByteArray text = "#separator:tab\n"
                            "#html:true\n"
                            "#guid column:1\n"
                            "#notetype column:2\n"
                            "#deck column:3\n"
                            "#tags column:6\n"
                            "f~{9QZo@Q>\tBasic\tSlovensky::Zvierata\t<b>pes</b>\tdog [sound:dog "
                            "bark.mp3]\tzviera\n"
                            "Bx7;c,e)xN\tBasic\tSlovensky::Zvierata\t\"<div>m&uacute;ka</div>"
                            "<div>hladk&aacute;</div>\"\t\"flour&nbsp;&amp; <i>plain</i>\"\t\n"
                            "Ls-%`mo4Xr\tBasic (and reversed card)\tSlovensky\tjeden&lt;dva\tone "
                            "&lt; two<br>three\t\n";
    const QString file = home.file(QStringLiteral("Slovensky.txt"));
    QVERIFY(TestSupport::writeFile(file, text));
    QVERIFY(TestSupport::writeFile(home.file(QStringLiteral("collection.media/dog bark.mp3")),
                                   soundBytes(QStringLiteral("dog bark.mp3"))));
    // The directory is not named after the text file as an exported one would be, so --media has
    // to point to it.
    const WordsResult r = home.run({QStringLiteral("import"), QStringLiteral("--media"),
                                    home.file(QStringLiteral("collection.media")), file});
    QVERIFY2(r.status == 0, qPrintable(r.err));
    // The markup becomes plain text: adjoining div elements and br turn into line breaks, b and i
    // disappear, and entities are resolved, so jeden&lt;dva gives jeden<dva. The sound tag moves
    // from the English text to the sound cell, and no space is left behind dog.
    COMPARE_ROWS(home.rows(), (QList<WordRow>{wordRow(QStringLiteral("pes"), QStringLiteral("dog"),
                                                      std::nullopt, QStringLiteral("dog bark.mp3")),
                                              wordRow(QStringLiteral("múka\nhladká"),
                                                      QStringLiteral("flour & plain")),
                                              wordRow(QStringLiteral("jeden<dva"),
                                                      QStringLiteral("one < two\nthree"))}));
    QCOMPARE(TestSupport::readFile(home.soundDir() + QStringLiteral("dog bark.mp3")),
             soundBytes(QStringLiteral("dog bark.mp3")));
}

void TstWordsFormats::csvWithoutHeader()
{
    WordsHome home;
    const QString file = home.file(QStringLiteral("plain.csv"));
    // The three bytes in front are a UTF-8 byte order mark, which must not become part of hrad. A
    // hex escape takes in every hex digit that follows, so a first word starting with a to f would
    // need the literal split after \xBF. The first line is data, not a header, and the quoted
    // comma belongs to the word.
    QVERIFY(TestSupport::writeFile(file, "\xEF\xBB\xBFhrad,castle\nmesto,\"town,city\"\n"));
    WordsResult r = home.run({QStringLiteral("import"), file});
    QVERIFY2(r.status == 0, qPrintable(r.err));
    // --columns picks columns by number; the other way round here
    const QString swapped = home.file(QStringLiteral("swapped.tsv"));
    QVERIFY(TestSupport::writeFile(swapped, "river\trieka\n"));
    // The numbers count from 1, the Slovak column first: 2,1 takes rieka as Slovak and river as
    // English.
    r = home.run({QStringLiteral("import"), QStringLiteral("--columns"), QStringLiteral("2,1"),
                  swapped});
    QVERIFY2(r.status == 0, qPrintable(r.err));
    // The second import adds its row after the two of the first and replaces nothing.
    COMPARE_ROWS(home.rows(),
                 (QList<WordRow>{wordRow(QStringLiteral("hrad"), QStringLiteral("castle")),
                                 wordRow(QStringLiteral("mesto"), QStringLiteral("town,city")),
                                 wordRow(QStringLiteral("rieka"), QStringLiteral("river"))}));
}

void TstWordsFormats::formatByOption_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<int>("status");
    // The second column is the exit status expected from the import.
    QTest::newRow("tsv") << "tsv" << 0;
    QTest::newRow("anki") << "anki" << 0;
    // the extensions that stand for them
    QTest::newRow("tab") << "tab" << 0;
    QTest::newRow("txt") << "txt" << 0;
    // Format names are accepted in capitals too.
    QTest::newRow("TSV") << "TSV" << 0;
    // An unknown format ends with 64, not with the 1 that a missing lesson or unmatched locales
    // give.
    QTest::newRow("unknown") << "xls" << 64;
}

// --format decides how a file is read, whatever its name.
void TstWordsFormats::formatByOption()
{
    QFETCH(QString, format);
    QFETCH(int, status);
    WordsHome home;
    // The extension .dat stands for none of the formats in the table, so the option alone can
    // decide. The content is two tab-separated columns without header lines, and every accepted
    // name must read it to the same two rows.
    const QString file = home.file(QStringLiteral("in.dat"));
    QVERIFY(TestSupport::writeFile(file, "pes\tdog\nmačka\tcat\n"));
    const WordsResult r =
            home.run({QStringLiteral("import"), QStringLiteral("--format"), format, file});
    QCOMPARE(r.status, status);
    // A refused format must leave no list behind, and there are no rows to compare, so the test
    // ends here.
    if (status != 0) {
        QVERIFY2(r.err.contains(QStringLiteral("unknown format")), qPrintable(r.err));
        QVERIFY(!QFile::exists(home.listFile()));
        return;
    }
    QVERIFY2(r.err.isEmpty(), qPrintable(r.err));
    COMPARE_ROWS(home.rows(),
                 (QList<WordRow>{wordRow(QStringLiteral("pes"), QStringLiteral("dog")),
                                 wordRow(QStringLiteral("mačka"), QStringLiteral("cat"))}));
}

// The class is declared in this source file and not in a header, so the moc output included after
// this line is needed to link it.
QTEST_MAIN(TstWordsFormats)
#include "tst_words_formats.moc"
