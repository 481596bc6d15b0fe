// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// trenivo-words import of the files people have: CSV from spreadsheets in
// their separators, headers and encodings, KVTML 1, bad input; and the bash
// completion of import.

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStringEncoder>
#include <QTest>

#include "testsupport.h"
#include "words/csvimport.h"
#include "wordscommand.h"

using wordlist::WordRow;

namespace {

using Rows = QList<WordRow>;

QStringList args(std::initializer_list<const char *> list)
{
    QStringList out;
    for (const char *a : list)
        out << QString::fromUtf8(a);
    return out;
}

WordRow row(const char *sk, const char *en)
{
    return wordRow(QString::fromUtf8(sk), QString::fromUtf8(en));
}

QByteArray utf16(const QString &text, QStringConverter::Encoding encoding, bool bom)
{
    QStringEncoder encoder(encoding, bom ? QStringConverter::Flag::WriteBom
                                         : QStringConverter::Flag::Default);
    return encoder(text);
}

// Runs the import of one file and checks its status, the rows of the list
// and a remark on the standard error (none when `remark` is empty).
void importAndCompare(const QString &fileName, const QByteArray &contents,
                      const QStringList &options, int status, const Rows &rows,
                      const QString &remark)
{
    WordsHome home;
    const QString file = home.file(fileName);
    QVERIFY(TestSupport::writeFile(file, contents));
    const WordsResult r =
            home.run(QStringList{QStringLiteral("import")} + options + QStringList{file});
    QVERIFY2(r.status == status, qPrintable(QString::number(r.status) + u' ' + r.err));
    if (remark.isEmpty())
        QVERIFY2(r.err.isEmpty(), qPrintable(r.err));
    else
        QVERIFY2(r.err.contains(remark), qPrintable(r.err));
    if (status != 0) {
        // nothing is written where nothing is good
        QVERIFY2(!QFile::exists(home.listFile()), qPrintable(r.out));
        return;
    }
    COMPARE_ROWS(home.rows(), rows);
}

const char withNul[] = "pes,dog\nma\0ka,cat\nvlk,wolf\n";

const QByteArray firstVersion = R"(<?xml version="1.0" encoding="UTF-8"?>
<kvtml encoding="UTF-8" generator="kwordquiz 0.8" cols="2" lines="3" title="Zvieratá">
 <lesson width="100">
  <desc no="1">Lekcia 1</desc>
  <desc no="2">Lekcia 2</desc>
 </lesson>
 <e m="1"><o l="en" width="200">dog</o><t l="sk" width="200">pes</t></e>
 <e m="2"><o>cat</o><t>mačka</t></e>
 <e m="2"><o>fish &amp; chips</o><t>ryba s hranolkami</t></e>
</kvtml>
)";

} // namespace

class TstWordsImport : public QObject
{
    Q_OBJECT

private slots:
    void separatorGuess_data();
    void separatorGuess();
    void headerRow_data();
    void headerRow();
    void csv_data();
    void csv();
    void kvtml_data();
    void kvtml();
    void endlessLine();
    void helpAndManualSayColumnsCountFromOne();
    void completionWithoutExtglob();
};

void TstWordsImport::separatorGuess_data()
{
    QTest::addColumn<QString>("head");
    QTest::addColumn<QString>("separator");
    QTest::newRow("commas") << "pes,dog\nvlk,wolf\n"
                            << ",";
    QTest::newRow("semicolons, commas inside") << "pes;dog, hound\nvlk;wolf\n"
                                               << ";";
    QTest::newRow("tabs before the others") << "a;b\tc\nd;e\tf\n"
                                            << "\t";
    QTest::newRow("pipes") << "pes|dog\nvlk|wolf"
                           << "|";
    QTest::newRow("quoted commas") << "\"pes, psík\";dog\n\"vlk\";\"wolf, grey\"\n"
                                   << ";";
    QTest::newRow("blank lines do not count") << "pes;dog\n\nvlk;wolf\n"
                                              << ";";
    QTest::newRow("none the same: the one splitting most") << "a;b\nc;d;e\nf,g\n"
                                                           << ";";
    QTest::newRow("one column") << "pes\nvlk\n"
                                << ",";
}

void TstWordsImport::separatorGuess()
{
    QFETCH(QString, head);
    QFETCH(QString, separator);
    QCOMPARE(QString(words::guessSeparator(head)), separator);
}

void TstWordsImport::headerRow_data()
{
    QTest::addColumn<QStringList>("cells");
    QTest::addColumn<bool>("header");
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
    QTest::newRow("one name only") << args({"sk", "dog"}) << false << QList<int>();
    QTest::newRow("a column twice") << args({"sk", "en", "Slovak"}) << false << QList<int>();
}

void TstWordsImport::headerRow()
{
    QFETCH(QStringList, cells);
    QFETCH(bool, header);
    QFETCH(QList<int>, columns);
    const std::optional<words::CsvColumns> found = words::headerColumns(cells);
    QCOMPARE(found.has_value(), header);
    if (header)
        QCOMPARE((QList<int>{found->slovak, found->english, found->slovakSound,
                             found->englishSound}),
                 columns);
}

void TstWordsImport::csv_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QByteArray>("contents");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<int>("status");
    QTest::addColumn<Rows>("rows");
    QTest::addColumn<QString>("remark");

    const Rows dogCat = {row("pes", "dog, hound"), row("mačka", "cat")};
    QTest::newRow("semicolons, Slovak header")
            << "words.csv" << QByteArray("Slovensky;Anglicky\r\npes;dog, hound\r\nmačka;cat\r\n")
            << QStringList() << 0 << dogCat << QString();
    QTest::newRow("semicolons without header")
            << "words.csv" << QByteArray("pes;dog, hound\nmačka;cat\n") << QStringList() << 0
            << dogCat << QString();
    QTest::newRow("English first in the header")
            << "words.csv" << QByteArray("English;Slovak\ndog;pes\n") << QStringList() << 0
            << Rows{row("pes", "dog")} << QString();
    QTest::newRow("language names in any case")
            << "words.csv" << QByteArray("ANGLIČTINA,Slovenčina\ncat,mačka\n") << QStringList() << 0
            << Rows{row("mačka", "cat")} << QString();
    QTest::newRow("Front and Back, tabs")
            << "words.csv" << QByteArray("Front\tBack\npes\tdog\n") << QStringList() << 0
            << Rows{row("pes", "dog")} << QString();
    QTest::newRow("pipes, sk and en")
            << "words.csv" << QByteArray("sk|en\npes|dog\nvlk|wolf\n") << QStringList() << 0
            << Rows{row("pes", "dog"), row("vlk", "wolf")} << QString();
    QTest::newRow("--separator over the guess")
            << "words.csv" << QByteArray("pes;psík|dog\nvlk;vlček|wolf\n")
            << args({"--separator", "|"}) << 0
            << Rows{row("pes;psík", "dog"), row("vlk;vlček", "wolf")} << QString();
    QTest::newRow("--separator tab")
            << "words.csv" << QByteArray("pes, psík\tdog\n") << args({"--separator", "tab"}) << 0
            << Rows{row("pes, psík", "dog")} << QString();
    QTest::newRow("--separator unknown")
            << "words.csv" << QByteArray("pes:dog\n") << args({"--separator", ":"}) << 64 << Rows()
            << "--separator takes";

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
    QTest::newRow("the mark decides over --input-encoding")
            << "words.csv" << utf16(text, QStringConverter::Utf16LE, true)
            << args({"--input-encoding", "windows-1250"}) << 0 << unicode << QString();
    QTest::newRow("UTF-16 without a mark, given")
            << "words.csv" << utf16(text, QStringConverter::Utf16LE, false)
            << args({"--input-encoding", "utf-16"}) << 0 << unicode << QString();
    QTest::newRow("UTF-16 without a mark, not given")
            << "words.csv" << utf16(text, QStringConverter::Utf16BE, false) << QStringList() << 1
            << Rows() << "words.csv line 1: not utf-8 text; it reads as utf-16";
    QTest::newRow("windows-1250") << "words.csv"
                                  << QByteArray("sk;en\n\xe8"
                                                "aj;tea\n\x9e"
                                                "aba;frog\n")
                                  << args({"--input-encoding", "windows-1250"}) << 0
                                  << Rows{row("čaj", "tea"), row("žaba", "frog")} << QString();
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
    QTest::newRow("not ISO 8859-2, but code page 1250")
            << "words.csv"
            << QByteArray("sk,en\n\x9e"
                          "aba,frog\n")
            << args({"--input-encoding", "iso-8859-2"}) << 1 << Rows()
            << "line 2: not iso-8859-2 text; it reads as windows-1250";
    QTest::newRow("unknown encoding name") << "words.csv" << QByteArray("sk,en\npes,dog\n")
                                           << args({"--input-encoding", "klingon"}) << 64 << Rows()
                                           << "unknown encoding \"klingon\"";

    QTest::newRow("ragged rows") << "words.csv"
                                 << QByteArray("sk,en\npes,dog\nmačka,cat,extra\nvlk,wolf\n")
                                 << QStringList() << 0
                                 << Rows{row("pes", "dog"), row("vlk", "wolf")}
                                 << "words.csv line 3: 3 fields where the file's rows have 2";
    QTest::newRow("sound columns left out at a row's end")
            << "words.csv" << QByteArray("sk,en,en sound\npes,dog\nvlk,wolf,\n") << QStringList()
            << 0 << Rows{row("pes", "dog"), row("vlk", "wolf")} << QString();
    QTest::newRow("a header only")
            << "words.csv" << QByteArray("Slovensky;Anglicky\r\n") << QStringList() << 1 << Rows()
            << "words.csv holds a header row (line 1) and no words";
    QTest::newRow("a NUL byte") << "words.csv"
                                << QByteArray::fromRawData(withNul, sizeof withNul - 1)
                                << QStringList() << 0 << Rows{row("pes", "dog"), row("vlk", "wolf")}
                                << "words.csv line 2: it holds a NUL byte";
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
    QTest::newRow("nothing good") << "words.csv" << QByteArray("sk,en\npes,dog,hound\nvlk\n")
                                  << QStringList() << 1 << Rows()
                                  << "words.csv line 2: 3 fields where the file's rows have 2";
}

void TstWordsImport::csv()
{
    QFETCH(QString, fileName);
    QFETCH(QByteArray, contents);
    QFETCH(QStringList, options);
    QFETCH(int, status);
    QFETCH(Rows, rows);
    QFETCH(QString, remark);
    importAndCompare(fileName, contents, options, status, rows, remark);
}

void TstWordsImport::kvtml_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QByteArray>("contents");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<int>("status");
    QTest::addColumn<Rows>("rows");
    QTest::addColumn<QString>("remark");

    const Rows all = {row("pes", "dog"), row("mačka", "cat"),
                      row("ryba s hranolkami", "fish & chips")};
    QTest::newRow("KVTML 1, languages from l")
            << "old.kvtml" << firstVersion << QStringList() << 0 << all << QString();
    QTest::newRow("KVTML 1, a lesson")
            << "old.kvtml" << firstVersion << args({"--lesson", "Lekcia 2"}) << 0 << all.mid(1)
            << QString();
    QByteArray unnamed = firstVersion;
    unnamed.replace(" l=\"en\"", "").replace(" l=\"sk\"", "");
    QTest::newRow("KVTML 1 without languages")
            << "old.kvtml" << unnamed << QStringList() << 1 << Rows()
            << "old.kvtml line 2: a KVTML 1 file that names no languages";
    QTest::newRow("KVTML 1 without languages, --columns")
            << "old.kvtml" << unnamed << args({"--columns", "2,1"}) << 0 << all << QString();
    QTest::newRow("KVTML 1, the Slovak in a second <t>")
            << "three.kvtml"
            << QByteArray("<kvtml><e><o l=\"en\">dog</o><t l=\"de\">Hund</t><t "
                          "l=\"sk\">pes</t></e></kvtml>")
            << QStringList() << 0 << Rows{row("pes", "dog")} << QString();
    QTest::newRow("Anki text, a cloze note")
            << "notes.txt"
            << QByteArray("#separator:tab\n#html:true\npes\tdog\nPes {{c1::šteká}} na "
                          "mačku.\t\nvlk\twolf\n")
            << QStringList() << 0 << Rows{row("pes", "dog"), row("vlk", "wolf")} << QString();
    QTest::newRow("KVTML 1, a text nested 100,000 deep")
            << "deep.kvtml"
            << QByteArray("<kvtml><e><o l=\"en\">" + QByteArray("<i>").repeated(100000) + "dog"
                          + QByteArray("</i>").repeated(100000)
                          + "</o><t l=\"sk\">pes<b>ík</b></t></e></kvtml>")
            << QStringList() << 0 << Rows{row("pesík", "dog")} << QString();
    QTest::newRow("KVTML 2, --columns from 1")
            << "de.kvtml" << QByteArray(R"(<kvtml version="2.0"><identifiers>
<identifier id="0"><locale>de</locale></identifier>
<identifier id="1"><locale>cs</locale></identifier></identifiers>
<entries><entry id="0"><translation id="0"><text>Hund</text></translation>
<translation id="1"><text>pes</text></translation></entry></entries></kvtml>)")
            << args({"--columns", "2,1"}) << 0 << Rows{row("pes", "Hund")} << QString();
}

void TstWordsImport::kvtml()
{
    QFETCH(QString, fileName);
    QFETCH(QByteArray, contents);
    QFETCH(QStringList, options);
    QFETCH(int, status);
    QFETCH(Rows, rows);
    QFETCH(QString, remark);
    importAndCompare(fileName, contents, options, status, rows, remark);
}

// A line of 64 MiB (a sparse file: its bytes are zeros) is left out and
// named; the rows around it come in.
void TstWordsImport::endlessLine()
{
    WordsHome home;
    const QString file = home.file(QStringLiteral("huge.csv"));
    QFile f(file);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("pes,dog\n");
    QVERIFY(f.resize(f.pos() + (qint64(64) << 20)));
    QVERIFY(f.seek(f.size()));
    f.write("\nvlk,wolf\n");
    f.close();
    const WordsResult r = home.run({QStringLiteral("import"), file});
    QVERIFY2(r.status == 0, qPrintable(r.err));
    QVERIFY2(r.err.contains(QStringLiteral("huge.csv line 2: longer than")), qPrintable(r.err));
    COMPARE_ROWS(home.rows(), (Rows{row("pes", "dog"), row("vlk", "wolf")}));
}

void TstWordsImport::helpAndManualSayColumnsCountFromOne()
{
    WordsHome home;
    const WordsResult r = home.run({QStringLiteral("import"), QStringLiteral("--help")});
    QCOMPARE(r.status, 0);
    QVERIFY2(r.out.simplified().contains(QStringLiteral("count from 1 in every format")),
             qPrintable(r.out));
    const QString manual =
            QString::fromUtf8(TestSupport::readFile(QStringLiteral(TRENIVO_WORDS_MANUAL)));
    QVERIFY(manual.simplified().contains(QStringLiteral("count from 1 in every format")));
    for (const char *option : {"--separator", "--input-encoding", "--deck", "--notetype"}) {
        QVERIFY2(r.out.contains(QLatin1String(option)), option);
        QVERIFY2(manual.contains(QString::fromLatin1(option).replace(u'-', QStringLiteral("\\-"))),
                 option);
    }
}

// The completion offers the files import reads, whatever the user's shell
// options.
void TstWordsImport::completionWithoutExtglob()
{
    QTemporaryDir dir;
    for (const char *name : {"a.csv", "B.KVTML", "deck.apkg", "all.colpkg", "notes.xyz"})
        QVERIFY(TestSupport::writeFile(dir.filePath(QString::fromLatin1(name)), "x"));
    QProcess bash;
    bash.setWorkingDirectory(dir.path());
    bash.start(QStringLiteral("bash"),
               {QStringLiteral("--norc"), QStringLiteral("--noprofile"), QStringLiteral("-c"),
                QStringLiteral("shopt -u extglob; . \"$1\"; COMP_WORDS=(trenivo-words import "
                               "\"\"); COMP_CWORD=2; _trenivo_words; printf '%s\\n' "
                               "\"${COMPREPLY[@]}\" | sort"),
                QStringLiteral("sh"), QStringLiteral(TRENIVO_WORDS_COMPLETION)});
    QVERIFY(bash.waitForFinished(30000));
    QCOMPARE(QString::fromUtf8(bash.readAllStandardError()), QString());
    QCOMPARE(QString::fromUtf8(bash.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts),
             (args({"B.KVTML", "a.csv", "all.colpkg", "deck.apkg"})));
}

QTEST_GUILESS_MAIN(TstWordsImport)
#include "tst_words_import.moc"
