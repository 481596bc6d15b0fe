// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// trenivo-words: the list it writes (duplicates, sound names, encodings,
// trimmed words) and the program loading it.

#include <QDir>
#include <QFile>
#include <QTableWidget>
#include <QTest>

#include "app/dictionary.h"
#include "testsupport.h"
#include "wordlist/writtenform.h"
#include "wordscommand.h"

using wordlist::WordRow;

// Runs the import on small files and then looks at what it left behind: the list file's bytes, its
// rows, the sound directory and the messages. Each test works in a home of its own, so none
// depends on another. Most read the list back through the test helpers; the last one opens it in
// the program's own window and lets the program save it again.
class TstWordsListFile : public QObject
{
    Q_OBJECT

private slots:
    void duplicatesAreSkipped();
    void takenSoundNameKeepsTheFileThere();
    void encodingCannotHoldCharacters();
    void importTrimsEachWord_data();
    void importTrimsEachWord();
    void programLoadsWhatTheCommandWrote();
};

void TstWordsListFile::duplicatesAreSkipped()
{
    WordsHome home;
    QVERIFY(home.writeList({wordRow(QStringLiteral("pes"), QStringLiteral("dog"))}));
    const QString file = home.file(QStringLiteral("in.csv"));
    // Of the five rows, pes,dog is in the list already and the second mačka,cat repeats a row of
    // this same file, which makes 2 already there; the lone comma is the empty one. pes,hound is
    // new, because both words must match for a duplicate.
    QVERIFY(TestSupport::writeFile(file, "sk,en\npes,dog\nmačka,cat\npes,hound\nmačka,cat\n,\n"));
    WordsResult r = home.run({QStringLiteral("import"), file});
    QVERIFY2(r.status == 0, qPrintable(r.err));
    QVERIFY2(r.out.contains(QStringLiteral("imported 2 rows"))
                     && r.out.contains(QStringLiteral("2 already in the list"))
                     && r.out.contains(QStringLiteral("1 empty")),
             qPrintable(r.out));
    const QByteArray once = TestSupport::readFile(home.listFile());
    r = home.run({QStringLiteral("import"), file});
    // Now all four rows with words are known, and the list file must stay the same byte for byte.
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
void TstWordsListFile::takenSoundNameKeepsTheFileThere()
{
    WordsHome home;
    QVERIFY(TestSupport::writeFile(home.soundDir() + QStringLiteral("dog.wav"),
                                   soundBytes(QStringLiteral("the old one"))));
    // The sound lies beside the CSV file, and the bare name dog.wav in the row is looked up there,
    // not in the sound directory.
    QVERIFY(TestSupport::writeFile(home.file(QStringLiteral("new/dog.wav")),
                                   soundBytes(QStringLiteral("a new one"))));
    const QString file = home.file(QStringLiteral("new/in.csv"));
    QVERIFY(TestSupport::writeFile(file, "sk,en,en sound\npes,dog,dog.wav\n"));
    const WordsResult r = home.run({QStringLiteral("import"), file});
    QVERIFY2(r.status == 0, qPrintable(r.err));
    QVERIFY2(r.err.contains(QStringLiteral("a different dog.wav")), qPrintable(r.err));
    QCOMPARE(TestSupport::readFile(home.soundDir() + QStringLiteral("dog.wav")),
             soundBytes(QStringLiteral("the old one")));
    // The third cell is the Slovak sound, absent here, and the fourth the English one. The row
    // names dog.wav although that is the old sound.
    COMPARE_ROWS(home.rows(), (QList<WordRow>{wordRow(QStringLiteral("pes"), QStringLiteral("dog"),
                                                      std::nullopt, QStringLiteral("dog.wav"))}));
}

void TstWordsListFile::encodingCannotHoldCharacters()
{
    WordsHome home;
    QVERIFY(home.writeList({wordRow(QStringLiteral("pes"), QStringLiteral("dog"))}));
    const QByteArray before = TestSupport::readFile(home.listFile());
    const QString file = home.file(QStringLiteral("in.csv"));
    // ô and ň exist in windows-1250, the list's encoding here; the Cyrillic ж and the frog, given
    // as its four UTF-8 bytes, do not.
    QVERIFY(TestSupport::writeFile(file, "sk,en\nkôň,horse\nжaba,frog \xF0\x9F\x90\xB8\n"));
    WordsResult r = home.run({QStringLiteral("import"), file});
    QCOMPARE(r.status, 1);
    QVERIFY2(r.err.contains(QStringLiteral("in.csv row 2"))
                     && !r.err.contains(QStringLiteral("row 1"))
                     && r.err.contains(QStringLiteral("--encoding utf8")),
             qPrintable(r.err));
    // It is all or nothing: kôň could have been written, but one row that does not fit keeps the
    // whole import out of the list.
    QCOMPARE(TestSupport::readFile(home.listFile()), before);

    r = home.run(
            {QStringLiteral("import"), QStringLiteral("--encoding"), QStringLiteral("utf8"), file});
    QVERIFY2(r.status == 0, qPrintable(r.err));
    const QByteArray after = TestSupport::readFile(home.listFile());
    // The encoding belongs to the whole file, so the row that was there before is rewritten in
    // UTF-8 along with the new ones.
    QVERIFY(after.startsWith("<?xml version='1.0' encoding='utf8'?>\n"));
    QVERIFY(after.contains("жaba"));
    COMPARE_ROWS(home.rows(),
                 (QList<WordRow>{wordRow(QStringLiteral("pes"), QStringLiteral("dog")),
                                 wordRow(QStringLiteral("kôň"), QStringLiteral("horse")),
                                 wordRow(QStringLiteral("жaba"), QStringLiteral("frog 🐸"))}));
    // the list stays in UTF-8 from then on
    QVERIFY(TestSupport::writeFile(file, "sk,en\nžaba,toad\n"));
    // Run without --encoding: the encoding is taken from the list that is already there.
    QCOMPARE(home.run({QStringLiteral("import"), file}).status, 0);
    QVERIFY(TestSupport::readFile(home.listFile())
                    .startsWith("<?xml version='1.0' encoding='utf8'?>"));
}

// Each row writes the same three word pairs in another format, so that one expected list serves
// them all. The two spaces in "good  morning" must come through in each.
void TstWordsListFile::importTrimsEachWord_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("contents");
    // Quotes do not protect spaces: "  pes\t" is trimmed like a bare field.
    QTest::newRow("CSV") << "trim.csv"
                         << QByteArray("sk,en\n\"  pes\t\",\u00A0dog \t\n"
                                       "\" dobré ráno \",\"good  morning\u00A0\u00A0\"\n"
                                       "mačka ,\"\t cat\"\n");
    // A tab within quotes belongs to the word and does not separate, so "cat\t" is one field that
    // then loses its tab.
    QTest::newRow("TSV") << "trim.tsv"
                         << QByteArray("sk\ten\n pes \t\u00A0dog\u00A0\n"
                                       "\" dobré ráno\t\"\tgood  morning \n"
                                       "mačka  \t\"cat\t\"\n");
    // With html:true the spaces may be written as entities. They have to be decoded and the tags
    // removed before trimming, or &nbsp; and &#9; would stay at the ends.
    QTest::newRow("Anki text") << "trim.txt"
                               << QByteArray("#separator:tab\n#html:true\n"
                                             "&nbsp;pes \t dog&nbsp;&nbsp;\n"
                                             "<b> dobr&eacute; ráno</b>&nbsp;\t"
                                             "<div>good  morning </div>\n"
                                             "mačka\u00A0\t&#9;cat\n");
    // Here the blanks are character references, a literal tab and a line break before </text>.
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
void TstWordsListFile::importTrimsEachWord()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, contents);
    WordsHome home;
    const QString file = home.file(name);
    QVERIFY(TestSupport::writeFile(file, contents));
    const WordsResult r = home.run({QStringLiteral("import"), file});
    QVERIFY2(r.status == 0, qPrintable(r.err));
    COMPARE_ROWS(
            home.rows(),
            (QList<WordRow>{wordRow(QStringLiteral("pes"), QStringLiteral("dog")),
                            wordRow(QStringLiteral("dobré ráno"), QStringLiteral("good  morning")),
                            wordRow(QStringLiteral("mačka"), QStringLiteral("cat"))}));
    QCOMPARE(home.run({QStringLiteral("check")}).status, 0);
}

// The program starts with the list the command wrote, and its own save at
// the end writes the very same bytes.
void TstWordsListFile::programLoadsWhatTheCommandWrote()
{
    TestSupport::ConfigDirScope scope;
    // The command is given the directory above the scope's as its home, so that it writes the very
    // words.xml the program will load. canonicalFilePath() resolves the "..", and gives an empty
    // string if the path does not exist.
    const QString homePath = QFileInfo(scope.dir() + QStringLiteral("..")).canonicalFilePath();
    const QString file = homePath + QStringLiteral("/in.csv");
    // The words are chosen to be awkward: a comma and a line break within quotes, and & and <,
    // which XML must escape.
    QVERIFY(TestSupport::writeFile(file, "sk,en\n\"ďateľ, žlna\",woodpecker\nkôň,\"horse\nsteed\"\n"
                                         "a & b,<c>\n"));
    const WordsResult r = runWords(homePath, {QStringLiteral("import"), file});
    QVERIFY2(r.status == 0, qPrintable(r.err));
    const QByteArray written = TestSupport::readFile(scope.path(QStringLiteral("words.xml")));
    const QList<WordRow> expected{
            wordRow(QStringLiteral("ďateľ, žlna"), QStringLiteral("woodpecker")),
            wordRow(QStringLiteral("kôň"), QStringLiteral("horse\nsteed")),
            wordRow(QStringLiteral("a & b"), QStringLiteral("<c>"))};
    // The rows alone determine the bytes: writing the expected ones with the same encoding gives
    // the same file, so nothing else of the import may show in it.
    QCOMPARE(written, wordlist::writeWordList(expected, QStringLiteral("windows-1250"),
                                              QStringLiteral("words")));
    QVERIFY(wordlist::readWrittenForm(written).has_value());

    // Must come after the import and while scope is alive, since the window is to load the list
    // just written.
    dictionary *window = dictionary::instance();
    const QTableWidget *table = window->ui.tableWords;
    QCOMPARE(table->rowCount(), 3);
    for (int r = 0; r < 3; ++r) {
        QCOMPARE(table->item(r, 0)->text(), *expected[r].cells[0]);
        QCOMPARE(table->item(r, 1)->text(), *expected[r].cells[1]);
        // A sound that is absent leaves its cell without any item, not with an empty one.
        QVERIFY(!table->item(r, 2) && !table->item(r, 3));
    }
    // scope is still alive here, so the save goes to the test's own directory. It has to happen
    // before the last comparison, which would otherwise read the command's file again.
    delete window; // saves the list
    QCOMPARE(TestSupport::readFile(scope.path(QStringLiteral("words.xml"))), written);
}

// The program's window is made of widgets, so this test needs a full QApplication.
QTEST_MAIN(TstWordsListFile)
#include "tst_words_listfile.moc"
