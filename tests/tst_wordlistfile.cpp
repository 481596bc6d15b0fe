// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include <QBuffer>
#include <QRandomGenerator>
#include <QStringEncoder>
#include <QTest>

#include "wordlist/encodings.h"
#include "domreference.h"
#include "randomtext.h"
#include "wordlist/wordlistfile.h"

using TestSupport::listFile;
using TestSupport::wordRow;
using wordlist::ReadResult;
using wordlist::WordRow;

namespace {

using Cell = std::optional<QString>;

// Takes the bytes as UTF-8, so the literals with Slovak letters depend on this source being stored
// and compiled as UTF-8.
QString u(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

// Puts a whole result into one string, so that a failed comparison prints both sides in full. A
// failure shows its message, line and column and also the rows delivered with it; for a success
// those three fields are left out and only the rows count.
QString describe(const ReadResult &r)
{
    return (r.ok ? QStringLiteral("ok")
                 : QStringLiteral("error '%1' %2:%3").arg(r.errorMessage).arg(r.line).arg(r.column))
           + TestSupport::describeRows(r.rows);
}

const char *const header1250 = "<?xml version='1.0' encoding='windows-1250'?>\n"
                               "<?xml-stylesheet type='text/xsl' href='words.xsl' ?>\n"
                               "<dictionary>\n";

// Fixes the letters and the two numbers in one place, so both random tests draw their cells alike.
// An empty optional stands for a cell without an item. The generator comes by reference, so the
// draws move the caller's sequence on.
Cell randomCell(QRandomGenerator &rng)
{
    return TestSupport::randomCell(rng, TestSupport::listLetters(), 6, 4);
}

// One row of readerMatchesDom_data: `body` in a list of code page 1250.
void addListRow(const char *name, const QByteArray &body)
{
    QTest::newRow(name) << listFile("windows-1250", body);
}

// The children of the rows and of their words, and broken markup.
void addRowContentRows()
{
    // No expected rows are given here: readerMatchesDom() takes them from the DOM reader. A new
    // case therefore needs only its bytes, and the name should say which rule it probes.
    addListRow("empty list", "");
    addListRow("plain rows",
               "<words><sk>a</sk><en>b</en></words><words><sk>c</sk><en>d</en></words>");
    addListRow("indented rows",
               "<words>\n <sk soundFile=\"s.wav\">a</sk>\n <en soundFile=\"\">b</en>\n</words>\n");
    // These cases vary the number of children. The complete row behind most of the short or
    // overfull ones shows whether reading goes on properly after a row that is skipped.
    addListRow("no children", "<words/><words></words><words><sk>a</sk><en>b</en></words>");
    addListRow("one child", "<words><sk>a</sk></words>");
    addListRow("three children",
               "<words><sk>a</sk><en>b</en><x/></words><words><sk>c</sk><en>d</en></words>");
    addListRow("comment as third child",
               "<words><!-- c --><sk>a</sk><en>b</en></words><words><sk>c</sk><en>d</en></words>");
    // From here a row has one element and one other node beside it. What matters is whether a
    // comment, an instruction, a text or a CDATA section counts as a child, since that decides
    // whether the row has two.
    addListRow("comment as a child", "<words><!-- c --><sk>a</sk></words>");
    addListRow("processing instruction as a child", "<words><?pi x?><sk>a</sk></words>");
    addListRow("text as a child", "<words>x<sk>a</sk></words>");
    addListRow("text with entities as a child", "<words>x&amp;y<sk>a</sk></words>");
    addListRow("character reference as a child", "<words>&#x41;<sk>a</sk></words>");
    // A space written as a reference stands where indentation would, next to two proper words; it
    // must not turn up as a third child in one reader only.
    addListRow("whitespace reference dropped", "<words>&#32;<sk>a</sk><en>b</en></words>");
    addListRow("CDATA as a child", "<words><![CDATA[x]]><sk>a</sk></words>");
    addListRow("whitespace CDATA as a child", "<words> <![CDATA[ ]]> <sk>a</sk></words>");
    addListRow("order en sk", "<words><en soundFile=\"e.wav\">house</en><sk>dom</sk></words>");
    addListRow("any child names", "<words><a>1</a><b soundFile=\"x\">2</b></words>");
    // Mixes text, a nested element and a CDATA section in one word, and leading, inner and
    // trailing spaces in the other.
    addListRow("nested text", "<words><sk>a<i>b</i>c<![CDATA[<d>]]></sk><en>  x  y  </en></words>");
    addListRow("whitespace-only text", "<words><sk>   </sk><en>\t\n</en></words>");
    addListRow("comment inside a word", "<words><sk>a<!-- no -->b</sk><en>c</en></words>");
    // Rows inside a row and inside a word: the readers must agree on which of them count and in
    // what order they are delivered.
    addListRow("nested words elements",
               "<words><words><sk>in</sk><en>ner</en></words></words>"
               "<words><sk><words><sk>1</sk><en>2</en></words>t</sk><en>e</en></words>");
    addListRow("words deeper down", "<x><y><words><sk>a</sk><en>b</en></words></y></x>");
    addListRow("namespaced words", "<n:words xmlns:n=\"urn:x\"><sk>a</sk><en>b</en></n:words>"
                                   "<words xmlns=\"urn:y\"><sk>c</sk><en>d</en></words>");
    addListRow("namespaced attribute", "<words xmlns:n=\"urn:x\"><sk n:soundFile=\"a\">a</sk><en "
                                       "soundFile=\"b\" n:soundFile=\"c\">b</en></words>");
    addListRow("namespace declaration named like the attribute",
               "<words><sk xmlns:soundFile=\"urn:z\">a</sk><en>b</en></words>");
    // Byte a0 is the no-break space in code page 1250. QChar::isSpace() accepts it, but XML counts
    // only space, tab, carriage return and line feed as white space, so a reader using the wrong
    // test would differ here, in a word as well as between and inside rows.
    addListRow("no-break space only",
               "<words><sk>\xa0</sk><en>b</en></words>\xa0<words>\xa0<sk>a</sk><en>b</en></words>");
    // A carriage return written as a reference escapes XML's line end handling, which turns a
    // literal one into a line feed, so the character itself reaches the reader.
    addListRow("line feed reference only", "<words><sk>&#xd;</sk><en>&#xa;&#x20;</en></"
                                           "words><words>&#xd;<sk>a</sk><en>b</en></words>");
    // From here to the content after the end the markup is faulty, and the message, line and
    // column have to agree as well.
    addListRow("undeclared prefix", "<n:words><sk>a</sk><en>b</en></n:words>");
    // In this UTF-8 source each of the three letters is two bytes, so under the declared code page
    // six characters stand before the error.
    addListRow("mismatched tag", "<words><sk>ľšč</sk></en></words>");
    // XML predefines only amp, lt, gt, quot and apos; nbsp is known from HTML and is undeclared
    // here.
    addListRow("bad entity", "<words><sk>&nbsp;</sk><en>b</en></words>");
    addListRow("duplicate attribute",
               "<words><sk soundFile=\"a\" soundFile=\"b\">a</sk><en>b</en></words>");
    addListRow("content after the end", "<words><sk>a</sk><en>b</en></words></dictionary><x/>");
    // Six single bytes above 7f come before the error, so a position counted in the bytes of a
    // UTF-8 conversion would differ from one counted in characters. The body ends in a lone "<",
    // which runs into the closing tag that follows.
    addListRow("Slovak letters before an error",
               "<words><sk>\x9d\xbe\x9a\xe8\xe8\xe8</sk><en>b</en></words><");
    // Code page 1250 assigns no character to bytes 81 and 98.
    addListRow("undefined code page byte", "<words><sk>\x81</sk><en>\x98</en></words>");
}

// The declaration and the encoding, the DOCTYPE and its entities.
void addDeclarationRows()
{
    QTest::newRow("empty file") << QByteArray();
    // Without a declaration and a byte-order mark, XML takes the bytes as UTF-8.
    QTest::newRow("no declaration")
            << QByteArray("<dictionary><words><sk>a</sk><en>b</en></words></dictionary>");
    QTest::newRow("iso8859-2") << listFile("iso8859-2",
                                           "<words><sk>\xbb\xb5\xb9</sk><en>b</en></words>");
    QTest::newRow("utf8") << listFile("utf8", "<words><sk>\xc5\xa5</sk><en>b</en></words>");
    // Byte c5 opens a two-byte sequence, but "<" follows it, so the sequence is cut short.
    QTest::newRow("bad utf8") << listFile("utf8", "<words><sk>\xc5</sk><en>b</en></words>");
    QTest::newRow("utf8 with byte-order mark")
            << QByteArray("\xef\xbb\xbf")
                       + listFile("utf8", "<words><sk>\xc5\xa5</sk><en>b</en></words>");
    QTest::newRow("upper-case encoding name")
            << listFile("WINDOWS-1250", "<words><sk>\x9d</sk><en>b</en></words>");
    QTest::newRow("unknown encoding")
            << listFile("klingon-1", "<words><sk>a</sk><en>b</en></words>");
    // XML requires the version in a declaration, so this one is malformed although it names a
    // known encoding.
    QTest::newRow("declaration without version") << QByteArray(
            "<?xml encoding='windows-1250'?><d><words><sk>\x9d</sk><en>b</en></words></d>");
    QTest::newRow("declaration in double quotes") << QByteArray(
            "<?xml version=\"1.0\" "
            "encoding=\"iso8859-2\"?>\n<d><words><sk>\xbb</sk><en>b</en></words></d>");
    // The entity is used once beside a word, where its text is a further node in the row, and once
    // inside a word, where it is the word's text.
    QTest::newRow("internal entity") << QByteArray(
            "<!DOCTYPE d [<!ENTITY e "
            "\"hi\">]><d><words>&e;<sk>a</sk></words><words><sk>&e;</sk><en>b</en></words></d>");
    // Here the replacement is markup, so the reference brings an element into the row.
    QTest::newRow("entity holding an element") << QByteArray(
            "<!DOCTYPE d [<!ENTITY e \"<a>x</a>\">]><d><words>&e;<sk>a</sk></words></d>");
    // The entity is not declared in the document itself, only an external DTD is named that could
    // declare it. XML treats such a reference differently from one in a document without a DTD.
    QTest::newRow("external entity reference")
            << QByteArray("<!DOCTYPE d SYSTEM \"x.dtd\"><d><words>&e;<sk>a</sk></words></d>");
    // The sound is not written on the element; it comes from the default in the DTD.
    QTest::newRow("default attribute")
            << QByteArray("<!DOCTYPE d [<!ATTLIST sk soundFile CDATA "
                          "\"def.wav\">]><d><words><sk>a</sk><en>b</en></words></d>");
    // The reference splits one run of text, and the number of children depends on whether the
    // pieces are joined.
    QTest::newRow("text with split entity")
            << QByteArray("<!DOCTYPE d [<!ENTITY e \"hi\">]><d><words>x&e;y<sk>a</sk></words></d>");
}

} // namespace

// Lets the row list travel through QVariant as a test column. The macro specialises a template of
// the global namespace, so it has to stand outside the anonymous one.
Q_DECLARE_METATYPE(QList<WordRow>)

class TstWordListFile : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test pairs the slots by name: the one ending in _data runs first and fills the table,
    // then its partner runs once for each row. The column names there must match the variables
    // fetched in the partner.
    void exactBytes_data();
    void exactBytes();
    void writerMatchesDom_data();
    void writerMatchesDom();
    void readerMatchesDom_data();
    void readerMatchesDom();
    void readsRows_data();
    void readsRows();
    void encodingTablesMatchPlatform_data();
    void encodingTablesMatchPlatform();
    void randomListsMatchDom();
    void damagedFilesMatchDom();
    void parseErrorText();
    void readsFromDevice();
};

// Also fills the table of writerMatchesDom(), so a new row here is checked against these literal
// bytes and against the DOM writer.
void TstWordListFile::exactBytes_data()
{
    QTest::addColumn<QList<WordRow>>("rows");
    QTest::addColumn<QString>("encoding");
    QTest::addColumn<QByteArray>("expected");

    QTest::newRow("empty list") << QList<WordRow>() << u("windows-1250")
                                << QByteArray(header1250) + "</dictionary>\n";
    QTest::newRow("row without items")
            << QList<WordRow>{wordRow(std::nullopt, std::nullopt)} << u("windows-1250")
            << QByteArray(header1250)
                       + "<words>\n <sk></sk>\n <en></en>\n</words>\n</dictionary>\n";
    // An absent sound leaves the attribute out, while an empty one is written as soundFile="".
    QTest::newRow("rows with and without sounds")
            << QList<WordRow>{wordRow(u("dom"), u("house"), std::nullopt, u("house.wav")),
                              wordRow(u("pes"), u("dog"), u(""), std::nullopt)}
            << u("windows-1250")
            << QByteArray(header1250)
                       + "<words>\n <sk>dom</sk>\n <en "
                         "soundFile=\"house.wav\">house</en>\n</words>\n"
                         "<words>\n <sk soundFile=\"\">pes</sk>\n "
                         "<en>dog</en>\n</words>\n</dictionary>\n";
    // In text "&" and "<" are escaped, but ">" only where it ends "]]>", and quotes stay. A
    // carriage return becomes a reference, because a parser would read a literal one back as a
    // line feed; tab and line feed stay as they are.
    QTest::newRow("text escaping")
            << QList<WordRow>{wordRow(u("a&b<c>d]]>e\"f'g"), u("x\ry\tz\nw"))} << u("utf8")
            << listFile("utf8", "<words>\n <sk>a&amp;b&lt;c>d]]&gt;e\"f'g</sk>\n"
                                " <en>x&#xd;y\tz\nw</en>\n</words>\n");
    // An attribute also needs its double quotes escaped, and tab and line feed as well: a parser
    // turns literal ones into spaces, so only references bring them back.
    QTest::newRow("attribute escaping")
            << QList<WordRow>{wordRow(u(""), u(""), u("a\"b<c>d]]>e&f'g"), u("x\ry\tz\nw"))}
            << u("utf8")
            << listFile("utf8", "<words>\n <sk soundFile=\"a&quot;b&lt;c>d]]&gt;e&amp;f'g\"></sk>\n"
                                " <en soundFile=\"x&#xd;y&#x9;z&#xa;w\"></en>\n</words>\n");
    // The literal is split after the escape because "a" is a hexadecimal digit and would be taken
    // as part of it.
    QTest::newRow("windows-1250 Slovak letters")
            << QList<WordRow>{wordRow(u("ťava ľšč"), u("camel"))} << u("windows-1250")
            << listFile("windows-1250", "<words>\n <sk>\x9d"
                                        "ava \xbe\x9a\xe8</sk>\n <en>camel</en>\n</words>\n");
    QTest::newRow("iso8859-2 Slovak letters")
            << QList<WordRow>{wordRow(u("ťava ľšč"), u("camel"))} << u("iso8859-2")
            << listFile("iso8859-2", "<words>\n <sk>\xbb"
                                     "ava \xb5\xb9\xe8</sk>\n <en>camel</en>\n</words>\n");
    QTest::newRow("utf8 Slovak letters")
            << QList<WordRow>{wordRow(u("ťava"), u("camel"))} << u("utf8")
            << listFile("utf8", "<words>\n <sk>\xc5\xa5"
                                "ava</sk>\n <en>camel</en>\n</words>\n");
    // Each character that the encoding lacks gives one question mark, even the last, which takes
    // two UTF-16 units in a QString. The marks are separate literals because two of them followed
    // by "<" form a trigraph, which some language modes replace by a brace.
    QTest::newRow("unrepresentable characters")
            << QList<WordRow>{wordRow(u("中€\U0001F600"), u("x"))} << u("iso8859-2")
            << listFile("iso8859-2", "<words>\n <sk>?"
                                     "?"
                                     "?</sk>\n <en>x</en>\n</words>\n");
}

void TstWordListFile::exactBytes()
{
    QFETCH(QList<WordRow>, rows);
    QFETCH(QString, encoding);
    QFETCH(QByteArray, expected);
    QCOMPARE(wordlist::writeWordList(rows, encoding, u("words")), expected);
}

void TstWordListFile::writerMatchesDom_data()
{
    exactBytes_data();
}

void TstWordListFile::writerMatchesDom()
{
    QFETCH(QList<WordRow>, rows);
    QFETCH(QString, encoding);
    const QByteArray reference = TestSupport::domWrite(rows, encoding);
    // An empty reference means that the DOM side could not write this encoding, so there is
    // nothing to compare with. exactBytes() still covers the row.
    if (reference.isEmpty())
        QSKIP("the platform has no converter for this encoding");
    QCOMPARE(wordlist::writeWordList(rows, encoding, u("words")), reference);
}

void TstWordListFile::readerMatchesDom_data()
{
    QTest::addColumn<QByteArray>("bytes");
    addRowContentRows();
    addDeclarationRows();
}

void TstWordListFile::readerMatchesDom()
{
    QFETCH(QByteArray, bytes);
    QCOMPARE(describe(wordlist::readWordList(bytes)), describe(TestSupport::domRead(bytes)));
}

void TstWordListFile::readsRows_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QList<WordRow>>("rows");
    QTest::newRow("sounds present and empty")
            << listFile("windows-1250", "<words>\n <sk soundFile=\"\">pes</sk>\n <en "
                                        "soundFile=\"dog.wav\">dog</en>\n</words>\n")
            << QList<WordRow>{wordRow(u("pes"), u("dog"), u(""), u("dog.wav"))};
    // The first row has one child and the second three, its comment included; both are left out
    // and the third arrives as the only row.
    QTest::newRow("skipped elements keep the rows after them")
            << listFile("windows-1250",
                        "<words><sk>a</sk></words><words><!--c--><sk>b</sk><en>c</en></words>"
                        "<words><sk>d</sk><en>e</en></words>")
            << QList<WordRow>{wordRow(u("d"), u("e"))};
    // The position decides, not the tag name: en comes first here and so lands in the first cell.
    QTest::newRow("first child goes to column 0")
            << listFile("utf8", "<words><en>house</en><sk>dom</sk></words>")
            << QList<WordRow>{wordRow(u("house"), u("dom"))};
    QTest::newRow("whitespace-only word is empty")
            << listFile("utf8", "<words><sk> </sk><en></en></words>")
            << QList<WordRow>{wordRow(u(""), u(""))};
    QTest::newRow("declared encoding decides")
            << listFile("iso8859-2", "<words><sk>\xbb\xb5</sk><en>x</en></words>")
            << QList<WordRow>{wordRow(u("ťľ"), u("x"))};
}

void TstWordListFile::readsRows()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QList<WordRow>, rows);
    const ReadResult result = wordlist::readWordList(bytes);
    QVERIFY(result.ok);
    // Line and column are given as 0 because describe() ignores them for a success.
    QCOMPARE(describe(result), describe(ReadResult{rows, true, {}, 0, 0}));
}

void TstWordListFile::encodingTablesMatchPlatform_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("windows-1250") << u("windows-1250");
    QTest::newRow("iso8859-2") << u("iso8859-2");
}

// Only the two 8-bit encodings are listed, so each of the 256 byte values can be tried alone.
// Decoding must agree with the platform's converter, and encoding the result must return the same
// bytes, which also proves that no two bytes share a character.
void TstWordListFile::encodingTablesMatchPlatform()
{
    QFETCH(QString, name);
    QStringDecoder decoder(name.toLatin1().constData());
    if (!decoder.isValid())
        QSKIP("the platform has no converter for this encoding");
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all += char(b);
    const auto encoding = wordlist::encodingForName(name);
    QVERIFY(encoding);
    const QString decoded = wordlist::decode(all, *encoding);
    QCOMPARE(decoded, QString(decoder.decode(all)));
    QCOMPARE(wordlist::encode(decoded, *encoding), all);
}

void TstWordListFile::randomListsMatchDom()
{
    // A fixed seed makes each run draw the same sequence, so a failure can be repeated. Adding or
    // moving a draw changes the lists that follow it.
    QRandomGenerator rng(20240611);
    const QString encodings[] = {u("windows-1250"), u("iso8859-2"), u("utf8")};
    for (int round = 0; round < 300; ++round) {
        QList<WordRow> rows;
        // bounded() excludes its limit, so a list has 0 to 5 rows.
        const int n = int(rng.bounded(6));
        // The order in which the four calls run is left to the compiler, so the same seed can fill
        // the columns differently elsewhere.
        for (int i = 0; i < n; ++i)
            rows.append(
                    wordRow(randomCell(rng), randomCell(rng), randomCell(rng), randomCell(rng)));
        const QString &encoding = encodings[rng.bounded(3)];
        // (the writer is held against the DOM serialiser in tst_fileequivalence_writer)
        const QByteArray bytes = wordlist::writeWordList(rows, encoding, u("words"));
        QCOMPARE(describe(wordlist::readWordList(bytes)), describe(TestSupport::domRead(bytes)));
    }
}

// Random damage to written lists: both readers must agree on the rows or on
// the error and its position.
void TstWordListFile::damagedFilesMatchDom()
{
    QRandomGenerator rng(77);
    const QString encodings[] = {u("windows-1250"), u("iso8859-2"), u("utf8")};
    // Markup fragments and single bytes likely to upset a parser. Each entry has 16 bytes with its
    // closing zero, so a longer piece needs a larger bound; the longest ones now have 9
    // characters.
    static const char pieces[][16] = {
            "<",     ">",    "&",    "/",    "<words>", "</words>",  "<sk>",  "</en>",
            "<!--",  "-->",  "\"",   "'",    "]]>",     "<![CDATA[", "&#xd;", "&#xa0;",
            "&amp;", "\xa0", "\x9d", "\xc5", " ",       "\n",        "=",     "soundFile"};
    for (int round = 0; round < 600; ++round) {
        QList<WordRow> rows;
        const int n = 1 + int(rng.bounded(4));
        for (int i = 0; i < n; ++i)
            rows.append(
                    wordRow(randomCell(rng), randomCell(rng), randomCell(rng), randomCell(rng)));
        QByteArray bytes = wordlist::writeWordList(rows, encodings[rng.bounded(3)], u("words"));
        const int edits = 1 + int(rng.bounded(3));
        for (int e = 0; e < edits; ++e) {
            // The position lies before an existing byte. The list cannot run empty, since three
            // edits remove at most 12 bytes and the header alone is far longer.
            const int at = int(rng.bounded(int(bytes.size())));
            // Half of the edits on average cut 1 to 4 bytes, fewer at the very end, and the others
            // insert a piece. Later edits work on the damaged bytes, so they can hit an earlier
            // piece.
            if (rng.bounded(2))
                bytes.remove(at, 1 + int(rng.bounded(4)));
            else
                bytes.insert(at, pieces[rng.bounded(int(std::size(pieces)))]);
        }
        QCOMPARE(describe(wordlist::readWordList(bytes)), describe(TestSupport::domRead(bytes)));
    }
}

void TstWordListFile::parseErrorText()
{
    const ReadResult result = wordlist::readWordList(listFile("utf8", "<words><sk>a</en></words>"));
    QVERIFY(!result.ok);
    // The parser's message is taken from the result, so this checks the text around it and the
    // order of line and column, not the wording of the message.
    QCOMPARE(wordlist::parseErrorText(result),
             u("XML parsing error: ") + result.errorMessage
                     + QStringLiteral(" row: %1 column: %2\n The data will be deleted in a XML "
                                      "file after saving it.\n"
                                      " You close the application and check a XML file before!")
                               .arg(result.line)
                               .arg(result.column));
    QCOMPARE(result.line, 4);
}

void TstWordListFile::readsFromDevice()
{
    QByteArray bytes = listFile("utf8", "<words><sk>a</sk><en>b</en></words>");
    // The buffer only points to the array, which therefore has to outlive it, and it must be open
    // before it is read. Reading the same bytes directly gives the expected result.
    QBuffer buffer(&bytes);
    QVERIFY(buffer.open(QIODevice::ReadOnly));
    QCOMPARE(describe(wordlist::readWordList(&buffer)), describe(wordlist::readWordList(bytes)));
}

// Needs no display, as the tests here use no widgets or other GUI classes.
QTEST_GUILESS_MAIN(TstWordListFile)
#include "tst_wordlistfile.moc"
