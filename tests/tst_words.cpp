// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// trenivo-words: import and export in every format, the list it writes, the
// lock, check.

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLockFile>
#include <QProcess>
#include <QScopeGuard>
#include <QTableWidget>
#include <QTest>
#include <QThread>

#include "app/dictionary.h"
#include "audiocapture.h"
#include "realprogram.h"
#include "testsupport.h"
#include "wordlist/writtenform.h"
#include "wordscommand.h"

using wordlist::WordRow;

namespace {

// The accented letters of Slovak in lower and upper case, used as the text of one of the awkward
// rows. They must fit windows-1250, the encoding the test lists get by default. The one space is
// inside the text, so the trimming that import does at the ends leaves it alone.
const QString slovakLetters = QStringLiteral("áäčďéíĺľňóôŕšťúýž ÁÄČĎÉÍĹĽŇÓÔŔŠŤÚÝŽ");

// Rows that every format must carry through unchanged, with sound files of
// their own.
QList<WordRow> awkwardRows()
{
    // The rows aim at what a format has to escape: the comma, quote, tab and line break of CSV and
    // TSV, the markup characters of KVTML and Anki's HTML, and one-sided empty cells. roundTrip()
    // counts on there being 10 rows and 4 different sound names, so change its numbers with the
    // list. Give no word a space at an end, since import would trim it, and leave no row wholly
    // empty or twice in the list, since import would skip it.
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

// A small WAV file that plays and whose bytes tell it apart from the others:
// its samples are the bytes of `name`.
QByteArray soundBytes(const QString &name)
{
    // The header takes the number of bytes after the UTF-8 encoding, not of characters: "ďateľ" is
    // 5 characters but 7 bytes, as ď and ľ take two each.
    const QByteArray samples = name.toUtf8();
    return TestSupport::wavHeader(8, 1, 8000, quint32(samples.size())) + samples;
}

// Puts a file in the sound directory for each sound the rows name. QVERIFY needs a void function,
// as it returns on failure; by default that leaves this helper alone and the calling test runs on,
// already marked as failed.
void writeSounds(const WordsHome &home, const QList<WordRow> &rows)
{
    for (const WordRow &row : rows) {
        // Only the two sound columns are visited, and a cell without a value names no sound, so it
        // must be tested before it is dereferenced.
        for (int c : {WordRow::SlovakSound, WordRow::EnglishSound}) {
            if (row.cells[size_t(c)])
                QVERIFY(TestSupport::writeFile(home.soundDir() + *row.cells[size_t(c)],
                                               soundBytes(*row.cells[size_t(c)])));
        }
    }
}

// The counterpart of writeSounds(). The expected bytes are worked out again from the name, so a
// file that arrived under another row's name is found as well as one that is missing or damaged.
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

// Runs check with --json, records a failure if it exits otherwise than expected, and returns the
// parsed report. The tests expect status 0 for a list with nothing to report and 1 for one with
// findings or one that cannot be read.
QJsonObject checkReport(const WordsHome &home, int expectedStatus)
{
    const WordsResult r = home.run({QStringLiteral("check"), QStringLiteral("--json")});
    // The comparison below shows only the two numbers, so the command's own output is printed
    // first to tell why they differ.
    if (r.status != expectedStatus)
        qWarning().noquote() << r.out << r.err;
    // QCOMPARE returns without a value when it fails, which a function with a result cannot do,
    // hence the lambda. A wrong status marks the test as failed, and the report is still returned.
    [&] { QCOMPARE(r.status, expectedStatus); }();
    // Output that is not a JSON object gives an empty object here. Callers therefore pass toBool()
    // the opposite of the value they expect, so that a missing key fails instead of passing by its
    // default.
    return QJsonDocument::fromJson(r.out.toUtf8()).object();
}

// Waits up to `timeoutMs` for the lock file of `dir` to name process `pid`.
bool waitForLockHolder(const QString &dir, qint64 pid, int timeoutMs)
{
    // QLockFile writes the holder's process id as the first line of its file.
    const QString lockFile = dir + QStringLiteral("trenivo.lock");
    QDeadlineTimer deadline(timeoutMs);
    // An empty or half-written file gives 0 for the number, which matches no real process id, so
    // it counts as not locked yet. The file is read before the deadline is looked at: it is read
    // at least once, and once more after the last sleep.
    while (TestSupport::readFile(lockFile).split('\n').value(0).toLongLong() != pid) {
        if (deadline.hasExpired())
            return false;
        QThread::msleep(50);
    }
    return true;
}

} // namespace

// Most tests follow one path: put files into a fresh WordsHome, run the command on it as a user
// would, then compare the exit status, the messages and the bytes or rows left on disk. As each
// test makes its own home, none depends on what another wrote or on the order they run in. The
// statuses keep the cases apart: 0 for done, 1 for input or a list that is refused or has
// findings, 2 for a held lock, 64 for a wrong command or format name.
class TstWords : public QObject
{
    Q_OBJECT

private slots:
    void helpForEachCommand_data();
    void helpForEachCommand();
    void roundTrip_data();
    void roundTrip();
    void kwordquizFile();
    void kvtmlLesson();
    void kvtmlOtherLocales();
    void ankiTextExport();
    void csvWithoutHeader();
    void formatByOption_data();
    void formatByOption();
    void duplicatesAreSkipped();
    void takenSoundNameKeepsTheFileThere();
    void encodingCannotHoldCharacters();
    void lockRefusesWrites_data();
    void lockRefusesWrites();
    void unreadableListIsLeftAlone();
    void checkFindings();
    void checkCleanList();
    void importTrimsEachWord_data();
    void importTrimsEachWord();
    void checkReportsWordsNeverAccepted();
    void programLoadsWhatTheCommandWrote();
};

void TstWords::helpForEachCommand_data()
{
    // The second column is an option that the help of that command has to mention, which tells its
    // help from that of the other commands.
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("mentions");
    QTest::newRow("import") << "import"
                            << "--lesson";
    QTest::newRow("export") << "export"
                            << "--format";
    QTest::newRow("speak") << "speak"
                           << "--voice";
    QTest::newRow("check") << "check"
                           << "--json";
}

void TstWords::helpForEachCommand()
{
    QFETCH(QString, command);
    QFETCH(QString, mentions);
    WordsHome home;
    const WordsResult r = home.run({command, QStringLiteral("--help")});
    QCOMPARE(r.status, 0);
    // The text is compared from its very start, so nothing may be printed ahead of the usage line.
    QVERIFY2(r.out.startsWith(QStringLiteral("Usage: trenivo-words [--list words|grammar] ")
                              + command),
             qPrintable(r.out));
    QVERIFY(r.out.contains(mentions));
    // --help writes nothing
    QVERIFY(!QFile::exists(home.listFile()));
    // A command that does not exist gives the same status as an unknown --format value in
    // formatByOption().
    QCOMPARE(home.run({QStringLiteral("frobnicate")}).status, 64);
}

void TstWords::roundTrip_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("file");
    // roundTrip() passes --format to the export only; the import has to find the reader by the
    // extension. The file name therefore has to suit the format, as with .txt for anki.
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
void TstWords::roundTrip()
{
    QFETCH(QString, format);
    QFETCH(QString, file);
    WordsHome from;
    const QList<WordRow> rows = awkwardRows();
    QVERIFY(from.writeList(rows));
    writeSounds(from, rows);
    // Kept so that the test can show that export only reads the list and leaves its bytes as they
    // were.
    const QByteArray listBefore = TestSupport::readFile(from.listFile());

    const QString out = from.file(file);
    WordsResult r = from.run({QStringLiteral("export"), QStringLiteral("--format"), format, out});
    QVERIFY2(r.status == 0, qPrintable(r.err));
    QCOMPARE(TestSupport::readFile(from.listFile()), listBefore);
    // Export puts the sounds beside its file, in a directory named after the file without its
    // extension: for out.csv that is out_media. It holds 4 files, one for each sound awkwardRows()
    // names.
    const QString media = from.file(QFileInfo(file).completeBaseName() + QStringLiteral("_media"));
    QCOMPARE(QDir(media).entryList(QDir::Files).size(), 4);

    // A second, empty home: the rows and sounds found in it can have come only from the exported
    // file and its media directory.
    WordsHome to;
    r = to.run({QStringLiteral("import"), out});
    QVERIFY2(r.status == 0, qPrintable(r.err));
    // Sound files that cannot be found or taken over would be reported here with status 0, so an
    // empty error output is checked as well as the status.
    QVERIFY2(r.err.isEmpty(), qPrintable(r.err));
    QVERIFY2(r.out.contains(QStringLiteral("imported 10 rows")), qPrintable(r.out));
    COMPARE_ROWS(to.rows(), rows);
    verifySounds(to, rows);
}

// A file as KWordQuiz saves it: English first, grades, lessons, sounds
// relative to the file.
void TstWords::kwordquizFile()
{
    WordsHome home;
    // English has identifier 0 and Slovak 1, so the languages have to be told apart by their
    // locale, not by their order. The entry with id 2 is in no lesson; it is still expected, since
    // no --lesson is given.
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
    QVERIFY(TestSupport::writeFile(home.file(QStringLiteral("sound/dog.wav")),
                                   soundBytes(QStringLiteral("dog"))));
    // The bytes are a mark made from "ďateľ" without the extension, not from the file name as in
    // writeSounds(). The comparison at the end has to use the same string.
    QVERIFY(TestSupport::writeFile(home.file(QStringLiteral("sound/ďateľ.wav")),
                                   soundBytes(QStringLiteral("ďateľ"))));
    const WordsResult r =
            home.run({QStringLiteral("import"), home.file(QStringLiteral("zvierata.kvtml"))});
    QVERIFY2(r.status == 0, qPrintable(r.err));
    // Slovak comes first in a row whatever the order in the file. The grades leave no trace,
    // "&amp;" is read as a plain "&", and of "sound/dog.wav" only the last part stays, as the list
    // names files within its own sound directory.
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

void TstWords::kvtmlLesson()
{
    WordsHome home;
    // The lesson "Čísla" holds entry 10 itself and entry 12 through the lesson nested in it, while
    // entry 11 belongs to another. The ids start at 10 to show that a lesson refers to the id
    // attribute: taken as positions among three entries, they would find nothing.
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
    // "tri" is here because a lesson includes those nested in it; "dva" is left out. The locale
    // en_GB counts as English.
    COMPARE_ROWS(home.rows(),
                 (QList<WordRow>{wordRow(QStringLiteral("jeden"), QStringLiteral("one")),
                                 wordRow(QStringLiteral("tri"), QStringLiteral("three"))}));
    // A name that matches no lesson is an error and not an empty import, and the two rows from the
    // first run stay as they were.
    r = home.run(
            {QStringLiteral("import"), QStringLiteral("--lesson"), QStringLiteral("Nie je"), file});
    QCOMPARE(r.status, 1);
    QVERIFY2(r.err.contains(QStringLiteral("no lesson \"Nie je\"")), qPrintable(r.err));
    QCOMPARE(home.rows().size(), 2);
}

void TstWords::kvtmlOtherLocales()
{
    WordsHome home;
    // Neither language is Slovak or English, so nothing in the file says which one belongs in
    // which column.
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
    // The command refuses to guess. It points to --columns and does not even create the list.
    QCOMPARE(r.status, 1);
    QVERIFY2(r.err.contains(QStringLiteral("--columns")), qPrintable(r.err));
    QVERIFY(!QFile::exists(home.listFile()));
    // The first name given fills the Slovak column and the second the English one. The file has
    // German first, so it is the order in the option that counts: "cs,de" gives pes and Hund.
    r = home.run(
            {QStringLiteral("import"), QStringLiteral("--columns"), QStringLiteral("cs,de"), file});
    QVERIFY2(r.status == 0, qPrintable(r.err));
    COMPARE_ROWS(home.rows(),
                 (QList<WordRow>{wordRow(QStringLiteral("pes"), QStringLiteral("Hund"))}));
}

// Notes as Anki's "Notes in Plain Text" export writes them, with the note
// type, deck and guid columns and HTML fields.
void TstWords::ankiTextExport()
{
    WordsHome home;
    // The header lines claim columns 1 to 3 for guid, note type and deck and column 6 for the
    // tags, which leaves 4 and 5 as the Slovak and English words. The second guid holds a
    // semicolon and a comma, which must not split the line, since the header names the tab as
    // separator.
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
    // The export only names its sounds, in [sound:...] marks, so --media says in which directory
    // to look for them.
    const WordsResult r = home.run({QStringLiteral("import"), QStringLiteral("--media"),
                                    home.file(QStringLiteral("collection.media")), file});
    QVERIFY2(r.status == 0, qPrintable(r.err));
    // The mark "[sound:dog bark.mp3]" moves from the word to the sound column, and the space
    // before it goes too. A second <div> and a <br> both become a line break. Entities have to be
    // decoded after the tags are dropped: with "jeden&lt;dva" decoded first, "<dva" would look
    // like the start of a tag.
    COMPARE_ROWS(home.rows(), (QList<WordRow>{wordRow(QStringLiteral("pes"), QStringLiteral("dog"),
                                                      std::nullopt, QStringLiteral("dog bark.mp3")),
                                              wordRow(QStringLiteral("múka\nhladká"),
                                                      QStringLiteral("flour & plain")),
                                              wordRow(QStringLiteral("jeden<dva"),
                                                      QStringLiteral("one < two\nthree"))}));
    QCOMPARE(TestSupport::readFile(home.soundDir() + QStringLiteral("dog bark.mp3")),
             soundBytes(QStringLiteral("dog bark.mp3")));
}

void TstWords::csvWithoutHeader()
{
    WordsHome home;
    const QString file = home.file(QStringLiteral("plain.csv"));
    // The file starts with a UTF-8 byte order mark, which must not become part of the first word.
    // With no header, the first line is a row like the others. The last hex escape ends only
    // because "h" is not a hex digit; a first word starting with a letter from a to f would be
    // drawn into it, and the literal would have to be split.
    QVERIFY(TestSupport::writeFile(file, "\xEF\xBB\xBFhrad,castle\nmesto,\"town,city\"\n"));
    WordsResult r = home.run({QStringLiteral("import"), file});
    QVERIFY2(r.status == 0, qPrintable(r.err));
    // --columns picks columns by number; the other way round here
    const QString swapped = home.file(QStringLiteral("swapped.tsv"));
    QVERIFY(TestSupport::writeFile(swapped, "river\trieka\n"));
    // Column numbers count from 1, the Slovak one first. "2,1" takes rieka from the second column
    // and river from the first. The row is added after the two from the first import.
    r = home.run({QStringLiteral("import"), QStringLiteral("--columns"), QStringLiteral("2,1"),
                  swapped});
    QVERIFY2(r.status == 0, qPrintable(r.err));
    COMPARE_ROWS(home.rows(),
                 (QList<WordRow>{wordRow(QStringLiteral("hrad"), QStringLiteral("castle")),
                                 wordRow(QStringLiteral("mesto"), QStringLiteral("town,city")),
                                 wordRow(QStringLiteral("rieka"), QStringLiteral("river"))}));
}

void TstWords::formatByOption_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<int>("status");
    QTest::newRow("tsv") << "tsv" << 0;
    QTest::newRow("anki") << "anki" << 0;
    // the extensions that stand for them
    QTest::newRow("tab") << "tab" << 0;
    QTest::newRow("txt") << "txt" << 0;
    // Case does not matter in a format name.
    QTest::newRow("TSV") << "TSV" << 0;
    // An unknown name is wrong usage, so it gives 64 and not the 1 of a file that cannot be
    // imported.
    QTest::newRow("unknown") << "xls" << 64;
}

// --format decides how a file is read, whatever its name.
void TstWords::formatByOption()
{
    QFETCH(QString, format);
    QFETCH(int, status);
    WordsHome home;
    // The extension .dat stands for no format, so the result can come only from the option. The
    // contents are plain tab-separated lines without a header, which the tsv and the anki reader
    // have to read alike.
    const QString file = home.file(QStringLiteral("in.dat"));
    QVERIFY(TestSupport::writeFile(file, "pes\tdog\nmačka\tcat\n"));
    const WordsResult r =
            home.run({QStringLiteral("import"), QStringLiteral("--format"), format, file});
    QCOMPARE(r.status, status);
    // The refused format ends here: there must be a message and no list, so there are no rows to
    // compare.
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

void TstWords::duplicatesAreSkipped()
{
    WordsHome home;
    QVERIFY(home.writeList({wordRow(QStringLiteral("pes"), QStringLiteral("dog"))}));
    const QString file = home.file(QStringLiteral("in.csv"));
    // Traced line by line: pes,dog is in the list already; mačka,cat is new; pes,hound is new, as
    // only a pair with both words equal is a duplicate; the second mačka,cat repeats a row added
    // by this same import; the last line is empty. That makes 2 imported, 2 already in the list
    // and 1 empty.
    QVERIFY(TestSupport::writeFile(file, "sk,en\npes,dog\nmačka,cat\npes,hound\nmačka,cat\n,\n"));
    WordsResult r = home.run({QStringLiteral("import"), file});
    QVERIFY2(r.status == 0, qPrintable(r.err));
    QVERIFY2(r.out.contains(QStringLiteral("imported 2 rows"))
                     && r.out.contains(QStringLiteral("2 already in the list"))
                     && r.out.contains(QStringLiteral("1 empty")),
             qPrintable(r.out));
    // The same import once more finds its 4 filled lines in the list and must leave the file
    // unchanged byte for byte.
    const QByteArray once = TestSupport::readFile(home.listFile());
    r = home.run({QStringLiteral("import"), file});
    QVERIFY2(r.out.contains(QStringLiteral("imported 0 rows"))
                     && r.out.contains(QStringLiteral("4 already in the list")),
             qPrintable(r.out));
    QCOMPARE(TestSupport::readFile(home.listFile()), once);
    COMPARE_ROWS(home.rows(),
                 (QList<WordRow>{wordRow(QStringLiteral("pes"), QStringLiteral("dog")),
                                 wordRow(QStringLiteral("mačka"), QStringLiteral("cat")),
                                 wordRow(QStringLiteral("pes"), QStringLiteral("hound"))}));
}

// As when the user attaches a sound: a file of that name in the sound
// directory is never overwritten, and the row names it.
void TstWords::takenSoundNameKeepsTheFileThere()
{
    WordsHome home;
    // Both files are called dog.wav but are made from different strings, so the bytes show which
    // of them is in the sound directory afterwards.
    QVERIFY(TestSupport::writeFile(home.soundDir() + QStringLiteral("dog.wav"),
                                   soundBytes(QStringLiteral("the old one"))));
    QVERIFY(TestSupport::writeFile(home.file(QStringLiteral("new/dog.wav")),
                                   soundBytes(QStringLiteral("a new one"))));
    // The CSV file lies beside its sound in new/, and the plain name dog.wav in its third column
    // is looked up from there.
    const QString file = home.file(QStringLiteral("new/in.csv"));
    QVERIFY(TestSupport::writeFile(file, "sk,en,en sound\npes,dog,dog.wav\n"));
    const WordsResult r = home.run({QStringLiteral("import"), file});
    QVERIFY2(r.status == 0, qPrintable(r.err));
    // The clash is only a warning. The import succeeds, the old file keeps its bytes and the new
    // row points to it.
    QVERIFY2(r.err.contains(QStringLiteral("a different dog.wav")), qPrintable(r.err));
    QCOMPARE(TestSupport::readFile(home.soundDir() + QStringLiteral("dog.wav")),
             soundBytes(QStringLiteral("the old one")));
    COMPARE_ROWS(home.rows(), (QList<WordRow>{wordRow(QStringLiteral("pes"), QStringLiteral("dog"),
                                                      std::nullopt, QStringLiteral("dog.wav"))}));
}

void TstWords::encodingCannotHoldCharacters()
{
    WordsHome home;
    QVERIFY(home.writeList({wordRow(QStringLiteral("pes"), QStringLiteral("dog"))}));
    const QByteArray before = TestSupport::readFile(home.listFile());
    const QString file = home.file(QStringLiteral("in.csv"));
    // The list is in windows-1250, which holds "kôň" but neither the Cyrillic ж nor the frog
    // emoji, written here as its four UTF-8 bytes.
    QVERIFY(TestSupport::writeFile(file, "sk,en\nkôň,horse\nжaba,frog \xF0\x9F\x90\xB8\n"));
    WordsResult r = home.run({QStringLiteral("import"), file});
    QCOMPARE(r.status, 1);
    // Rows are counted from 1 without the header, so the third line of the file is row 2. Row 1
    // has nothing wrong and must not be named, yet it is not imported either: one row that does
    // not fit stops the whole import, as the unchanged list shows.
    QVERIFY2(r.err.contains(QStringLiteral("in.csv row 2"))
                     && !r.err.contains(QStringLiteral("row 1"))
                     && r.err.contains(QStringLiteral("--encoding utf8")),
             qPrintable(r.err));
    QCOMPARE(TestSupport::readFile(home.listFile()), before);

    r = home.run(
            {QStringLiteral("import"), QStringLiteral("--encoding"), QStringLiteral("utf8"), file});
    QVERIFY2(r.status == 0, qPrintable(r.err));
    const QByteArray after = TestSupport::readFile(home.listFile());
    // The declaration spells the encoding "utf8", without a hyphen, and the word must stand in the
    // file as real UTF-8 and not as a character reference.
    QVERIFY(after.startsWith("<?xml version='1.0' encoding='utf8'?>\n"));
    QVERIFY(after.contains("жaba"));
    COMPARE_ROWS(home.rows(),
                 (QList<WordRow>{wordRow(QStringLiteral("pes"), QStringLiteral("dog")),
                                 wordRow(QStringLiteral("kôň"), QStringLiteral("horse")),
                                 wordRow(QStringLiteral("жaba"), QStringLiteral("frog 🐸"))}));
    // the list stays in UTF-8 from then on
    QVERIFY(TestSupport::writeFile(file, "sk,en\nžaba,toad\n"));
    // This run has no --encoding, so the encoding has to come from the list that is already there.
    QCOMPARE(home.run({QStringLiteral("import"), file}).status, 0);
    QVERIFY(TestSupport::readFile(home.listFile())
                    .startsWith("<?xml version='1.0' encoding='utf8'?>"));
}

void TstWords::lockRefusesWrites_data()
{
    QTest::addColumn<QStringList>("arguments");
    // true: the program itself runs on the home and holds the lock
    QTest::addColumn<bool>("programRuns");
    // The file name is relative and has to be found in the home, where the test writes in.csv.
    const QStringList import{QStringLiteral("import"), QStringLiteral("in.csv")};
    const QStringList speak{QStringLiteral("speak"), QStringLiteral("--english")};
    QTest::newRow("import") << import << false;
    QTest::newRow("import grammar")
            << QStringList{QStringLiteral("--list"), QStringLiteral("grammar"),
                           QStringLiteral("import"), QStringLiteral("in.csv")}
            << false;
    QTest::newRow("speak") << speak << false;
    QTest::newRow("import, the program runs") << import << true;
}

// While the program holds its lock, nothing is written.
void TstWords::lockRefusesWrites()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, programRuns);
    WordsHome home;
    // A list is written first, so that the test can tell an untouched list from one that was
    // rewritten.
    QVERIFY(home.writeList({wordRow(QStringLiteral("pes"), QStringLiteral("dog"))}));
    QVERIFY(TestSupport::writeFile(home.file(QStringLiteral("in.csv")),
                                   "sk,en,sk sound\nmačka,cat,cat.wav\n"));
    QVERIFY(TestSupport::writeFile(home.file(QStringLiteral("cat.wav")),
                                   soundBytes(QStringLiteral("cat"))));
    const QByteArray before = TestSupport::readFile(home.listFile());
    {
        QLockFile lock(home.dir() + QStringLiteral("trenivo.lock"));
        // With 0, this QLockFile does not take an existing lock for abandoned merely because of
        // its age.
        lock.setStaleLockTime(0);
        QProcess program;
        // Declared after the process so that it runs before the process object goes away, also
        // when a failed check returns early. It asks the program to end and gives it 15 seconds
        // before it kills it; without it, a failed test could leave the program holding the lock.
        const auto stopProgram = qScopeGuard([&program] {
            if (program.state() == QProcess::NotRunning)
                return;
            program.terminate();
            if (!program.waitForFinished(15000))
                program.kill();
            program.waitForFinished(5000);
        });
        if (programRuns) {
            program.setProcessEnvironment(TestSupport::userEnvironment(home.path()));
            program.start(TestSupport::programPath());
            QVERIFY(program.waitForStarted(10000));
            // A started process has not yet taken its lock. Without this wait the command could
            // get there first, write the list and fail the test by chance.
            QVERIFY2(waitForLockHolder(home.dir(), program.processId(), 30000),
                     "the program did not take its lock");
        } else {
            // Without the program, the test process holds the lock itself, to the end of this
            // block.
            QVERIFY(lock.tryLock(0));
        }
        const WordsResult r = home.run(arguments);
        // Status 2 stands for the lock alone, so that a script can tell "try again later" from a
        // failed import.
        QCOMPARE(r.status, 2);
        QVERIFY2(r.err.contains(QStringLiteral("Trenivo is running")), qPrintable(r.err));
        // and it names the holder
        const qint64 holder =
                programRuns ? program.processId() : QCoreApplication::applicationPid();
        // The holder is the started program in one case and this test process in the others, so
        // the id in the message must come from the lock file.
        QVERIFY2(r.err.contains(QStringLiteral("process %1 holds").arg(holder)), qPrintable(r.err));
        QCOMPARE(TestSupport::readFile(home.listFile()), before);
        // Nothing may be there that a partial run leaves: not the grammar list, which is called
        // grammer.xml, nor the copied cat.wav, nor a backup of the list.
        QVERIFY(!QFile::exists(home.listFile(QStringLiteral("grammer.xml"))));
        QCOMPARE(QDir(home.soundDir()).entryList(QDir::Files), QStringList());
        QVERIFY(!QFile::exists(home.dir() + QStringLiteral("backup_words.xml")));
        // reading is still allowed
        QCOMPARE(home.run({QStringLiteral("check")}).status, 0);
    }
    // once the program is gone, the command writes and leaves the lock free
    if (arguments.contains(QStringLiteral("import"))) {
        const WordsResult r = home.run(arguments);
        QVERIFY2(r.status == 0, qPrintable(r.err));
        QVERIFY(QFile::exists(home.soundDir() + QStringLiteral("cat.wav")));
        // Taking the lock without waiting shows that the command has let go of it.
        QLockFile lock(home.dir() + QStringLiteral("trenivo.lock"));
        QVERIFY(lock.tryLock(0));
    }
}

void TstWords::unreadableListIsLeftAlone()
{
    WordsHome home;
    // The words and dictionary elements are never closed, so the file is no complete XML. An
    // import that took it for an empty list would write over what the user still has in it.
    const QByteArray broken = "<?xml version='1.0'?>\n<dictionary><words><sk>a</sk>";
    QVERIFY(TestSupport::writeFile(home.listFile(), broken));
    QVERIFY(TestSupport::writeFile(home.file(QStringLiteral("in.csv")), "pes,dog\n"));
    const WordsResult r = home.run({QStringLiteral("import"), home.file(QStringLiteral("in.csv"))});
    QCOMPARE(r.status, 1);
    QVERIFY2(r.err.contains(QStringLiteral("left as it is")), qPrintable(r.err));
    QCOMPARE(TestSupport::readFile(home.listFile()), broken);
    // The report must say "clean": false itself. The default of true makes a missing key fail.
    QCOMPARE(checkReport(home, 1).value(QStringLiteral("clean")).toBool(true), false);
}

void TstWords::checkFindings()
{
    WordsHome home;
    // A character reference can bring into a windows-1250 list a character
    // the encoding cannot hold.
    const QByteArray list =
            "<?xml version='1.0' encoding='windows-1250'?>\n"
            "<?xml-stylesheet type='text/xsl' href='words.xsl' ?>\n"
            "<dictionary>\n"
            "<words>\n <sk soundFile=\"pes.wav\">pes</sk>\n <en>dog</en>\n</words>\n"
            "<words>\n <sk></sk>\n <en> </en>\n</words>\n"
            "<words>\n <sk>pes</sk>\n <en soundFile=\"gone.wav\">dog</en>\n</words>\n"
            "<words>\n <sk>&#x436;aba</sk>\n <en>frog</en>\n</words>\n"
            "</dictionary>\n";
    // Row 1 has no fault and its sound is there. Row 2 is empty, though its English cell holds a
    // space. Row 3 repeats the pair of row 1 and names a sound that is not there. In row 4 the
    // reference &#x436; is the letter ж.
    QVERIFY(TestSupport::writeFile(home.listFile(), list));
    QVERIFY(TestSupport::writeFile(home.soundDir() + QStringLiteral("pes.wav"),
                                   soundBytes(QStringLiteral("pes"))));
    QVERIFY(TestSupport::writeFile(home.soundDir() + QStringLiteral("stray.wav"), "x"));
    QVERIFY(TestSupport::writeFile(home.soundDir() + QStringLiteral("grammar.wav"), "x"));
    // The grammar list is there so that grammar.wav is named by some list. The sound directory
    // serves both lists, so a file counts as unnamed only if neither mentions it.
    QVERIFY(home.writeList({wordRow(QStringLiteral("a"), QStringLiteral("b"), std::nullopt,
                                    QStringLiteral("grammar.wav"))},
                           QStringLiteral("windows-1250"), QStringLiteral("grammer.xml")));
    const QJsonObject report = checkReport(home, 1);
    QCOMPARE(report.value(QStringLiteral("rows")).toInt(), 4);
    QCOMPARE(report.value(QStringLiteral("clean")).toBool(true), false);
    // Row numbers in the report count from 1, and the row with a single space in one cell counts
    // as empty.
    QCOMPARE(report.value(QStringLiteral("emptyRows")).toArray(), QJsonArray{2});
    const QJsonArray duplicates = report.value(QStringLiteral("duplicates")).toArray();
    QCOMPARE(duplicates.size(), 1);
    // Row 3 is a duplicate although its sound differs from that of row 1: only the two words are
    // compared, and the later row is the one reported.
    QCOMPARE(duplicates[0].toObject().value(QStringLiteral("row")).toInt(), 3);
    QCOMPARE(duplicates[0].toObject().value(QStringLiteral("sameAs")).toInt(), 1);
    const QJsonArray missing = report.value(QStringLiteral("missingSounds")).toArray();
    QCOMPARE(missing.size(), 1);
    QCOMPARE(missing[0].toObject().value(QStringLiteral("name")).toString(),
             QStringLiteral("gone.wav"));
    QCOMPARE(missing[0].toObject().value(QStringLiteral("column")).toString(),
             QStringLiteral("en sound"));
    // the grammar list's sound is named, by the other list
    QCOMPARE(report.value(QStringLiteral("unnamedSounds")).toArray(),
             QJsonArray{QStringLiteral("stray.wav")});
    const QJsonArray characters = report.value(QStringLiteral("characters")).toArray();
    QCOMPARE(characters.size(), 1);
    QCOMPARE(characters[0].toObject().value(QStringLiteral("row")).toInt(), 4);
    QCOMPARE(characters[0].toObject().value(QStringLiteral("notInEncoding")).toString(),
             QStringLiteral("ж"));

    // The same findings in the form without --json, which has to give the same status.
    const WordsResult text = home.run({QStringLiteral("check")});
    QCOMPARE(text.status, 1);
    QVERIFY2(text.out.contains(QStringLiteral("row 3: the same pair as row 1")),
             qPrintable(text.out));
    QVERIFY(text.out.contains(QStringLiteral("stray.wav")));
}

void TstWords::checkCleanList()
{
    WordsHome home;
    QVERIFY(home.writeList(
            {wordRow(QStringLiteral("pes"), QStringLiteral("dog"), QStringLiteral("pes.wav"))}));
    QVERIFY(TestSupport::writeFile(home.soundDir() + QStringLiteral("pes.wav"),
                                   soundBytes(QStringLiteral("pes"))));
    // With its one sound present and named, the list has nothing to report. The encoding is what
    // writeList() uses when none is given.
    const QJsonObject report = checkReport(home, 0);
    QCOMPARE(report.value(QStringLiteral("clean")).toBool(false), true);
    QCOMPARE(report.value(QStringLiteral("encoding")).toString(), QStringLiteral("windows-1250"));
    QCOMPARE(home.run({QStringLiteral("check")}).status, 0);
}

void TstWords::importTrimsEachWord_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("contents");
    // The four cases hold the same three rows, each with the spaces a format can bring in. In CSV
    // they stand both inside and outside the quotes, and they must go in either place.
    QTest::newRow("CSV") << "trim.csv"
                         << QByteArray("sk,en\n\"  pes\t\",\u00A0dog \t\n"
                                       "\" dobré ráno \",\"good  morning\u00A0\u00A0\"\n"
                                       "mačka ,\"\t cat\"\n");
    // The tab is also the separator here, so a tab that belongs to a word has to be inside quotes,
    // as after "ráno" and "cat".
    QTest::newRow("TSV") << "trim.tsv"
                         << QByteArray("sk\ten\n pes \t\u00A0dog\u00A0\n"
                                       "\" dobré ráno\t\"\tgood  morning \n"
                                       "mačka  \t\"cat\t\"\n");
    // Here some of the spaces are entities or stand inside a tag, so the trimming works only after
    // the HTML has been turned into text. Done before, it would leave the no-break space of
    // "&nbsp;pes" in place.
    QTest::newRow("Anki text") << "trim.txt"
                               << QByteArray("#separator:tab\n#html:true\n"
                                             "&nbsp;pes \t dog&nbsp;&nbsp;\n"
                                             "<b> dobr&eacute; ráno</b>&nbsp;\t"
                                             "<div>good  morning </div>\n"
                                             "mačka\u00A0\t&#9;cat\n");
    // Besides the references for the no-break space and the tab, one text ends in a line break and
    // one in a tab typed as such. Keep both when editing; an editor that strips or converts white
    // space would weaken the case.
    QTest::newRow("KVTML") << "trim.kvtml" << QByteArray(R"(<?xml version="1.0" encoding="UTF-8"?>
<kvtml version="2.0">
 <identifiers>
  <identifier id="0"><name>Slovak</name><locale>sk</locale></identifier>
  <identifier id="1"><name>English</name><locale>en</locale></identifier>
 </identifiers>
 <entries>
  <entry id="0"><translation id="0"><text>  pes&#160;</text></translation><translation id="1"><text>&#9;dog </text></translation></entry>
  <entry id="1"><translation id="0"><text> dobré ráno
</text></translation><translation id="1"><text>good  morning&#160;</text></translation></entry>
  <entry id="2"><translation id="0"><text>mačka	</text></translation><translation id="1"><text> cat</text></translation></entry>
 </entries>
</kvtml>
)");
}

// Spaces, tabs and no-break spaces at either end of a word are dropped, as a
// typed answer's are; those inside stay.
void TstWords::importTrimsEachWord()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, contents);
    WordsHome home;
    const QString file = home.file(name);
    QVERIFY(TestSupport::writeFile(file, contents));
    const WordsResult r = home.run({QStringLiteral("import"), file});
    QVERIFY2(r.status == 0, qPrintable(r.err));
    // "good  morning" keeps its two spaces, as only the ends are trimmed.
    COMPARE_ROWS(
            home.rows(),
            (QList<WordRow>{wordRow(QStringLiteral("pes"), QStringLiteral("dog")),
                            wordRow(QStringLiteral("dobré ráno"), QStringLiteral("good  morning")),
                            wordRow(QStringLiteral("mačka"), QStringLiteral("cat"))}));
    // What import lets in must also pass check, which reports spaces at the ends as a finding.
    QCOMPARE(home.run({QStringLiteral("check")}).status, 0);
}

// Words the drill never accepts as typed: a space at an end, or one beside a
// comma between answers; reported row by row, and check exits 1.
void TstWords::checkReportsWordsNeverAccepted()
{
    WordsHome home;
    // The list is written directly, as import would trim the ends away. Rows 3 and 5 are there to
    // give no finding: a comma without a space beside it and two spaces inside a word are both
    // accepted.
    QVERIFY(home.writeList(
            {wordRow(QStringLiteral("pes "), QStringLiteral("dog")),
             wordRow(QStringLiteral("mačka"), QStringLiteral("cat, kitty")),
             wordRow(QStringLiteral("dom"), QStringLiteral("house,home")),
             wordRow(QStringLiteral("\u00A0strom"), QStringLiteral("tree ,oak")),
             wordRow(QStringLiteral("dobré ráno"), QStringLiteral("good  morning"))}));
    const QJsonObject report = checkReport(home, 1);
    const QJsonArray answers = report.value(QStringLiteral("answers")).toArray();
    // Builds a whole finding, so the comparison below also fails on a key too many, on another
    // order or on an extra finding.
    const auto finding = [](int row, const char *column, const QString &text, const char *fault) {
        return QJsonObject{{QStringLiteral("row"), row},
                           {QStringLiteral("column"), QLatin1String(column)},
                           {QStringLiteral("text"), text},
                           {QStringLiteral("fault"), QLatin1String(fault)}};
    };
    // Row 4 gives two findings, one for each column, the Slovak first. A no-break space counts as
    // a space, and a space before the comma counts as much as one after it.
    QCOMPARE(answers, (QJsonArray{finding(1, "sk", QStringLiteral("pes "), "spaceAtEnd"),
                                  finding(2, "en", QStringLiteral("cat, kitty"), "spaceAtComma"),
                                  finding(4, "sk", QStringLiteral("\u00A0strom"), "spaceAtEnd"),
                                  finding(4, "en", QStringLiteral("tree ,oak"), "spaceAtComma")}));

    const WordsResult text = home.run({QStringLiteral("check")});
    QCOMPARE(text.status, 1);
    const QStringList lines = text.out.split(u'\n', Qt::SkipEmptyParts);
    // One line for each of the 4 findings and a last one with the totals. Findings are counted and
    // not rows, so row 4 counts twice.
    QCOMPARE(lines.size(), 5);
    QVERIFY2(lines[0].startsWith(QStringLiteral("row 1: the sk \"pes \" begins or ends with a "
                                                "space")),
             qPrintable(text.out));
    QVERIFY2(lines[1].startsWith(QStringLiteral("row 2: the en \"cat, kitty\" has a space beside "
                                                "a comma")),
             qPrintable(text.out));
    QVERIFY(lines[2].startsWith(QStringLiteral("row 4: the sk")));
    QVERIFY(lines[3].startsWith(QStringLiteral("row 4: the en \"tree ,oak\"")));
    QVERIFY2(lines[4].endsWith(QStringLiteral("5 rows, 4 findings")), qPrintable(lines[4]));
}

// The program starts with the list the command wrote, and its own save at
// the end writes the very same bytes.
void TstWords::programLoadsWhatTheCommandWrote()
{
    // Declared first so that it outlives the window, which still writes its list into this
    // directory when it is deleted.
    TestSupport::ConfigDirScope scope;
    // The command is given the home and not the configuration directory, which is one level below
    // it. The path is made canonical so that no ".." stays in it.
    const QString homePath = QFileInfo(scope.dir() + QStringLiteral("..")).canonicalFilePath();
    const QString file = homePath + QStringLiteral("/in.csv");
    QVERIFY(TestSupport::writeFile(file, "sk,en\n\"ďateľ, žlna\",woodpecker\nkôň,\"horse\nsteed\"\n"
                                         "a & b,<c>\n"));
    // The import has to be finished before dictionary::instance() is called below, as the window
    // must find the list on disk when it loads.
    const WordsResult r = runWords(homePath, {QStringLiteral("import"), file});
    QVERIFY2(r.status == 0, qPrintable(r.err));
    const QByteArray written = TestSupport::readFile(scope.path(QStringLiteral("words.xml")));
    const QList<WordRow> expected{
            wordRow(QStringLiteral("ďateľ, žlna"), QStringLiteral("woodpecker")),
            wordRow(QStringLiteral("kôň"), QStringLiteral("horse\nsteed")),
            wordRow(QStringLiteral("a & b"), QStringLiteral("<c>"))};
    // The bytes are compared with those of writeWordList(), so the command and the library have to
    // agree on every detail of the file and not just on the rows.
    QCOMPARE(written, wordlist::writeWordList(expected, QStringLiteral("windows-1250"),
                                              QStringLiteral("words")));
    QVERIFY(wordlist::readWrittenForm(written).has_value());

    dictionary *window = dictionary::instance();
    const QTableWidget *table = window->ui.tableWords;
    QCOMPARE(table->rowCount(), 3);
    for (int r = 0; r < 3; ++r) {
        QCOMPARE(table->item(r, 0)->text(), *expected[r].cells[0]);
        QCOMPARE(table->item(r, 1)->text(), *expected[r].cells[1]);
        // Rows without sounds have no item at all in columns 2 and 3, not one with an empty text.
        QVERIFY(!table->item(r, 2) && !table->item(r, 3));
    }
    // The file must be read after this and not before, as it is the save on deletion that is under
    // test.
    delete window; // saves the list
    QCOMPARE(TestSupport::readFile(scope.path(QStringLiteral("words.xml"))), written);
}

QTEST_MAIN(TstWords)
#include "tst_words.moc"
