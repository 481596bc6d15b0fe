// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The scanner for files in the written form against a DOM reading of the same
// bytes, and the writer against the DOM serialiser.

#include <QRandomGenerator>
#include <QTest>

#include <QTableWidget>

#include <memory>

#include "app/dictionary.h"
#include "domreference.h"
#include "modalanswerer.h"
#include "testsupport.h"
#include "randomtext.h"
#include "wordlist/generalreader.h"
#include "wordlist/wellformed.h"
#include "wordlist/wordlistfile.h"
#include "wordlist/writtenform.h"

using TestSupport::listFile;
using TestSupport::wordRow;
using wordlist::ReadResult;
using wordlist::WordRow;

namespace {

using Cell = std::optional<QString>;

// Rows as a DOM reading gives them; nullopt when the DOM rejects the file.
std::optional<QList<WordRow>> domRows(const QByteArray &bytes)
{
    // The error message and its place are dropped here. A file the DOM reads as having no rows
    // still gives a value, an empty list, so has_value() tells whether it was read and not whether
    // it held words.
    const ReadResult result = TestSupport::domRead(bytes);
    if (!result.ok)
        return std::nullopt;
    return result.rows;
}

// The rows, or the error and where it is.
QString describe(const ReadResult &r)
{
    // Outcome, place and rows go into one string, so a single QCOMPARE covers them all and prints
    // both sides when it fails. The parentheses around the conditional are needed: + binds tighter
    // than ?:, and without them the rows would be joined to the error branch alone.
    return (r.ok ? QStringLiteral("ok")
                 : QStringLiteral("error '%1' %2:%3").arg(r.errorMessage).arg(r.line).arg(r.column))
           + TestSupport::describeRows(r.rows);
}

// A file that was not read gets a text of its own. A plain list of rows converts to the optional,
// so describe(result.rows) comes here as well.
QString describe(const std::optional<QList<WordRow>> &rows)
{
    return rows ? TestSupport::describeRows(*rows) : QStringLiteral("(not read)");
}

// The line feeds and single-space indents are part of what the scanner expects, as the rows marked
// true are built with them. The tags are passed whole, so a caller can swap them or put broken
// markup in.
QByteArray oneRow(const QByteArray &skTag, const QByteArray &enTag)
{
    return "<words>\n " + skTag + "\n " + enTag + "\n</words>\n";
}

// Characters that make the XML rules matter: markup, references, white space
// of every kind, quotes, letters of the three encodings, letters outside them.
const QStringList alphabet = {
        QStringLiteral("a"),      QStringLiteral("Z"),      QStringLiteral(" "),
        QStringLiteral("\t"),     QStringLiteral("\n"),     QStringLiteral("\r"),
        QStringLiteral("<"),      QStringLiteral(">"),      QStringLiteral("&"),
        QStringLiteral("]"),      QStringLiteral("\""),     QStringLiteral("'"),
        QStringLiteral(";"),      QStringLiteral("#"),      QStringLiteral("č"),
        QStringLiteral("Ľ"),      QStringLiteral("ô"),      QStringLiteral("ä"),
        QStringLiteral("\u00A0"), QStringLiteral("\u2028"), QStringLiteral("\u0085"),
        QStringLiteral("€"),      QStringLiteral("\u0081"), QStringLiteral("ß"),
        QStringLiteral("ж"),      QStringLiteral("😀"),      QStringLiteral("\uFFFD"),
        QStringLiteral("\u3000"),
};

// At most 4 pieces of the alphabet make a cell. The last argument is what
// writerMatchesDomSerialiser calls noneOneIn: 3 where nullopt may come out, 0 where it may not.
Cell randomCell(QRandomGenerator &rng, bool mayBeMissing)
{
    return TestSupport::randomCell(rng, alphabet, 4, mayBeMissing ? 3 : 0);
}

} // namespace

// Qt Test runs each private slot as a test, except that a slot ending in _data fills the table for
// the slot of the same name, which then runs once for each row of that table.
class TstFileEquivalence : public QObject
{
    Q_OBJECT

private slots:
    void oddMarkupGoesTheGeneralWay_data();
    void oddMarkupGoesTheGeneralWay();
    void scannerMatchesDom_data();
    void scannerMatchesDom();
    // Has no _data partner, so it runs once and loops over its own random lists.
    void randomWrittenListsMatchDom();
    void wellFormedReaderMatchesDom_data();
    void wellFormedReaderMatchesDom();
    void writerMatchesDomSerialiser_data();
    void writerMatchesDomSerialiser();
};

void TstFileEquivalence::scannerMatchesDom_data()
{
    // QFETCH finds columns by name and type, so both must agree with scannerMatchesDom.
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("writtenForm");

    // Used again further down with one thing changed at a time (encoding name, first bytes, last
    // byte), so that a refusal there can only come from that change.
    const QByteArray plain = oneRow("<sk>dom</sk>", "<en soundFile=\"house.wav\">house</en>");
    QTest::newRow("plain row") << listFile("windows-1250", plain) << true;
    QTest::newRow("empty list") << listFile("utf8", "") << true;
    QTest::newRow("empty words and sound")
            << listFile("iso8859-2", oneRow("<sk soundFile=\"\"></sk>", "<en></en>")) << true;
    // The body must already be in the declared encoding: ť is 9D in code page 1250, BB in ISO
    // 8859-2 and C5 A5 in UTF-8. The letter a after such an escape is written \x61, because a
    // plain a would be read as another hex digit.
    QTest::newRow("diacritics 1250")
            << listFile("windows-1250", oneRow("<sk>\x9d\x61va \xe8\x61j</sk>", "<en>camel</en>"))
            << true;
    QTest::newRow("diacritics iso")
            << listFile("iso8859-2", oneRow("<sk>\xbb\x61va</sk>", "<en>camel</en>")) << true;
    // F0 9F 98 80 is one character of four bytes in UTF-8 and becomes two UTF-16 units in a
    // QString.
    QTest::newRow("diacritics utf8") << listFile(
            "utf8", oneRow("<sk>\xc5\xa5\x61va \xf0\x9f\x98\x80</sk>", "<en>camel</en>"))
                                     << true;
    // Tab, line feed and carriage return stand as references because XML would turn the raw
    // characters into spaces in an attribute. &#x10437; lies beyond U+FFFF and needs a surrogate
    // pair, D801 DC37.
    QTest::newRow("references") << listFile(
            "utf8",
            oneRow("<sk>a &lt;b&gt; &amp; ]]&gt; &quot;&apos;</sk>",
                   "<en soundFile=\"a&quot;b&#x9;c&#xa;d&#xd;e&#65;&#x10437;\">x&#xd;y</en>"))
                                << true;
    // C2 A0 is a no-break space, which the XML grammar does not count as white space. The
    // comparison with the DOM settles how such a cell is read.
    QTest::newRow("white space only is no text")
            << listFile("utf8", oneRow("<sk>  \n\t</sk>", "<en>&#x20;\xc2\xa0</en>")) << true;
    // The literal is split after \xa0 because the b that follows is a hex digit and would become
    // part of the escape.
    QTest::newRow("white space around text stays")
            << listFile("utf8", oneRow("<sk> a\n</sk>", "<en soundFile=\" \">\xc2\xa0"
                                                        "b</en>"))
            << true;
    QTest::newRow("raw line feed in text")
            << listFile("windows-1250", oneRow("<sk>a\nb</sk>", "<en>c</en>")) << true;
    // XML forbids ]]> in text but allows it in an attribute value; the row "raw ]]>" below holds
    // the other half of the rule.
    QTest::newRow("greater-than in attribute")
            << listFile("windows-1250", oneRow("<sk soundFile=\"a>b]]>\">x</sk>", "<en>c</en>"))
            << true;
    // Code page 1250 assigns no letter to 81 and 83, so the scanner has to decode them to the same
    // characters as the DOM reading does.
    QTest::newRow("C1 byte of code page 1250")
            << listFile("windows-1250", oneRow("<sk>\x81\x83</sk>", "<en>c</en>")) << true;

    // Anything else goes to the general reader.
    QTest::newRow("comment in words")
            << listFile("utf8", "<words>\n<!-- x -->\n <sk>a</sk>\n <en>b</en>\n</words>\n")
            << false;
    // False says only that the scanner leaves the file alone. This one is good XML, and
    // readWordList must still give the rows of the DOM.
    QTest::newRow("CDATA") << listFile("utf8", oneRow("<sk><![CDATA[ ]]></sk>", "<en>b</en>"))
                           << false;
    QTest::newRow("children swapped")
            << listFile("utf8", oneRow("<en>b</en>", "<sk>a</sk>")) << false;
    // XML reads CR LF as a single line feed, so text copied byte for byte would differ from the
    // DOM here.
    QTest::newRow("raw carriage return")
            << listFile("utf8", oneRow("<sk>a\r\nb</sk>", "<en>b</en>")) << false;
    // Attribute normalisation turns a raw tab into a space, while &#x9; in the "references" row
    // stays a tab.
    QTest::newRow("raw tab in attribute")
            << listFile("utf8", oneRow("<sk soundFile=\"a\tb\">a</sk>", "<en>b</en>")) << false;
    QTest::newRow("single-quoted attribute")
            << listFile("utf8", oneRow("<sk soundFile='a'>a</sk>", "<en>b</en>")) << false;
    QTest::newRow("other attribute")
            << listFile("utf8", oneRow("<sk lang=\"sk\">a</sk>", "<en>b</en>")) << false;
    QTest::newRow("unknown entity")
            << listFile("utf8", oneRow("<sk>&nbsp;</sk>", "<en>b</en>")) << false;
    // The reference is well spelt, but U+0001 is not a character XML 1.0 allows, so the value has
    // to be checked as well as the syntax.
    QTest::newRow("reference to no character")
            << listFile("utf8", oneRow("<sk>&#x1;</sk>", "<en>b</en>")) << false;
    QTest::newRow("raw ]]>") << listFile("utf8", oneRow("<sk>a]]>b</sk>", "<en>b</en>")) << false;
    QTest::newRow("control character")
            << listFile("utf8", oneRow("<sk>a\x01</sk>", "<en>b</en>")) << false;
    // C5 opens a two-byte sequence, and the < after it cannot continue one.
    QTest::newRow("bad UTF-8") << listFile("utf8", oneRow("<sk>a\xc5</sk>", "<en>b</en>")) << false;
    // EF BF BF is correctly formed UTF-8, but U+FFFF is not an XML character. Checking the
    // encoding alone would let it through.
    QTest::newRow("U+FFFF") << listFile("utf8", oneRow("<sk>\xef\xbf\xbf</sk>", "<en>b</en>"))
                            << false;
    // The same bytes under the name utf8 are accepted in the rows above, so the scanner goes by
    // the exact spelling of the name.
    QTest::newRow("other encoding name") << listFile("UTF-8", plain) << false;
    QTest::newRow("byte-order mark") << "\xef\xbb\xbf" + listFile("utf8", plain) << false;
    QTest::newRow("no final line feed") << listFile("utf8", plain).chopped(1) << false;
    QTest::newRow("content after the end") << listFile("utf8", plain) + "<x/>" << false;
    // The inner words element has two children like a real row, which shows whether a reader takes
    // it for one.
    QTest::newRow("nested words") << listFile(
            "utf8", "<words>\n <sk><words><a/><b/></words></sk>\n <en>b</en>\n</words>\n")
                                  << false;
    QTest::newRow("cut short") << listFile("utf8", plain).left(120) << false;
}

void TstFileEquivalence::scannerMatchesDom()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, writtenForm);
    const std::optional<QList<WordRow>> fast = wordlist::readWrittenForm(bytes);
    // Checked in both directions: a scanner that refuses a file in the written form fails here,
    // just as one that accepts too much does.
    QCOMPARE(fast.has_value(), writtenForm);
    const std::optional<QList<WordRow>> dom = domRows(bytes);
    // If the DOM had rejected a file the scanner took, its side would read "(not read)" and the
    // comparison would fail.
    if (fast)
        QCOMPARE(describe(fast), describe(dom));
    // readWordList has to agree with the DOM whichever way the file went. Only success and rows
    // are compared here; wellFormedReaderMatchesDom compares the error and its place too.
    const ReadResult result = wordlist::readWordList(bytes);
    QCOMPARE(result.ok, dom.has_value());
    if (dom)
        QCOMPARE(describe(result.rows), describe(dom));
}

void TstFileEquivalence::randomWrittenListsMatchDom()
{
    // The fixed seed gives the same numbers on each run, so a failing round can be repeated.
    QRandomGenerator rng(8);
    const QString encodings[] = {QStringLiteral("windows-1250"), QStringLiteral("iso8859-2"),
                                 QStringLiteral("utf8")};
    int fastCount = 0;
    for (int round = 0; round < 400; ++round) {
        QList<WordRow> rows;
        // 0 to 5 rows, so empty lists are written too.
        const int n = rng.bounded(6);
        for (int i = 0; i < n; ++i)
            rows.append(wordRow(randomCell(rng, true), randomCell(rng, true), randomCell(rng, true),
                                randomCell(rng, true)));
        // Round 0 is windows-1250, round 1 iso8859-2, round 2 utf8, round 3 windows-1250 again;
        // 400 rounds give 134, 133 and 133 lists.
        const QString &encoding = encodings[round % 3];
        // The readings of these bytes are compared with each other and not with the rows drawn,
        // since the alphabet holds characters an encoding lacks, such as ж in code page 1250.
        const QByteArray bytes = wordlist::writeWordList(rows, encoding, QStringLiteral("words"));
        const std::optional<QList<WordRow>> dom = domRows(bytes);
        const std::optional<QList<WordRow>> fast = wordlist::readWrittenForm(bytes);
        // A refusal is no failure here. It is only left out of the count, which is checked after
        // the loop.
        if (fast) {
            ++fastCount;
            QVERIFY2(dom, bytes.constData());
            QCOMPARE(describe(fast), describe(dom));
        }
        // The general reader gets each of the files, including those the scanner took, so both
        // ways are held against the same DOM rows.
        const ReadResult general = wordlist::readWordListXml(bytes);
        QCOMPARE(general.ok, dom.has_value());
        if (dom)
            QCOMPARE(describe(general.rows), describe(dom));
    }
    // Most written lists take the fast way; only a written U+FFFD (or a
    // character the encoding turned into one) sends UTF-8 lists to the other.
    QVERIFY2(fastCount > 200, qPrintable(QString::number(fastCount)));
}

void TstFileEquivalence::wellFormedReaderMatchesDom_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("wellFormedReader");

    // The lambda below captures this by reference, which is sound because it is called only within
    // this function.
    const QByteArray head = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE dictionary>\n";
    const auto foreign = [&](const QByteArray &body) {
        return head + "<dictionary>\n" + body + "</dictionary>\n";
    };
    const QByteArray row = "  <words>\n    <sk soundFile=\"dom.wav\">dom</sk>\n"
                           "    <en>house</en>\n  </words>\n";
    // Two equal rows, so a reader that dropped repeated words would differ from the DOM.
    QTest::newRow("another program's form") << foreign(row + row) << true;
    // Without a declaration or byte-order mark XML takes the bytes as UTF-8.
    QTest::newRow("no declaration")
            << QByteArray("<d><words><sk>a</sk><en>b</en></words></d>") << true;
    QTest::newRow("code page 1250, double quotes")
            << QByteArray("<?xml version=\"1.0\" encoding=\"windows-1250\"?>\n<d>\n  <words>"
                          "<sk soundFile=\"\x9d.wav\">\x9d\x61va</sk><en>camel</en></words>\n</d>")
            << true;
    QTest::newRow("ISO 8859-2, standalone")
            << QByteArray("<?xml version='1.0' encoding='iso8859-2' standalone='yes'?>"
                          "<d><words><sk>\xbb\x61va</sk><en>c</en></words></d>")
            << true;
    QTest::newRow("rows among other elements")
            << foreign("<group name=\"a\"><words><sk>a</sk><en>b</en></words></group>\n<x/>"
                       "<words><sk>c</sk><en>d</en></words>")
            << true;
    // One word has a comment ahead of its elements, one has a single child element and one has
    // three. No expected rows are written down; the DOM reading supplies them.
    QTest::newRow("comment, processing instruction, third element")
            << foreign("<words><!-- c --><sk>a</sk><en>b</en></words>"
                       "<words><?p x?><sk>a</sk></words>"
                       "<words><sk>a</sk><en>b</en><en>c</en></words>")
            << true;
    // The words element inside sk has two children of its own, and the text around it is broken up
    // by elements and a comment. Both what counts as a row and how text is joined are compared.
    QTest::newRow("nested words and mixed text")
            << foreign("<words><sk>x<words><a>1</a><b>2</b></words>y <i>z</i></sk>"
                       "<en>e<!-- c -->f</en></words>")
            << true;
    QTest::newRow("text as a child, children swapped")
            << foreign("<words>t<en>b</en></words><words><en>b</en><sk>a</sk></words>") << true;
    QTest::newRow("text first in the document element and in a word")
            << QByteArray("<d>t&amp;<words><sk>a&#x10437;<i/>b</sk><en>c</en></words></d>") << true;
    // No DTD declares nbsp, so the entity has no meaning here. It stands at the very start of the
    // word, before any other text.
    QTest::newRow("unknown entity as the first child of a word")
            << QByteArray("<d><words><sk>&nbsp;a</sk><en>b</en></words></d>") << false;
    QTest::newRow("white space of all kinds")
            << foreign("<words>\xc2\xa0<sk>  </sk><en>&#x20;\xc2\xa0</en></words>"
                       "<words><sk> a\n</sk><en>\xe2\x80\xa8</en></words>")
            << true;
    QTest::newRow("references") << foreign(
            "<words><sk>a &lt;b&gt; &amp; &quot;&apos; &#269;&#x10437;</sk>"
            "<en soundFile=\"a&quot;b&#x9;c&#10;d\">x&#xd;y</en></words>")
                                << true;
    // By the XML rules the attribute reads "a b c d", with tab, CR LF and CR each turned into one
    // space, and the text reads a, b and c with single line feeds between them.
    QTest::newRow("line ends and attribute white space")
            << foreign("<words>\r\n<sk soundFile=\"a\tb\r\nc\rd\">a\r\nb\rc</sk>\r\n"
                       "<en soundFile='x'>e</en></words>\r\n")
            << true;
    // Covers a word whose two elements are empty and a words element with no children at all.
    QTest::newRow("empty elements")
            << foreign("<words><sk/><en soundFile=\"\"/></words><words/>") << true;
    QTest::newRow("DOCTYPE with a system identifier")
            << QByteArray("<!DOCTYPE d SYSTEM \"d.dtd\"><d><words><sk>a</sk><en>b</en></words></d>")
            << true;
    QTest::newRow("comments around the document")
            << QByteArray("<!-- a --><d><words><sk>a</sk><en>b</en></words></d><!-- b -->\n<?p?>")
            << true;

    // What only the general reader decides.
    QTest::newRow("entity declared in the DTD")
            << QByteArray("<!DOCTYPE d [<!ENTITY e \"x\">]><d><words><sk>&e;</sk><en>b</en>"
                          "</words></d>")
            << false;
    // Good XML that the DOM reads, so false here does not mean an error; the rows must still match
    // through readWordList.
    QTest::newRow("CDATA") << foreign("<words><sk><![CDATA[a]]></sk><en>b</en></words>") << false;
    QTest::newRow("namespace") << foreign("<x:words xmlns:x=\"u\"><sk>a</sk><en>b</en></x:words>")
                               << false;
    QTest::newRow("unknown entity") << foreign("<words><sk>&nbsp;</sk><en>b</en></words>") << false;
    QTest::newRow("text before the document element") << "junk" + foreign(row) << false;
    QTest::newRow("text after the document element") << foreign(row) + "junk" << false;
    QTest::newRow("two document elements") << foreign(row) + "<d/>" << false;
    // An XML declaration may stand only at the very first byte, so a single space ahead of it is
    // an error.
    QTest::newRow("declaration not at the start") << " " + foreign(row) << false;
    QTest::newRow("byte-order mark") << "\xef\xbb\xbf" + foreign(row) << false;
    QTest::newRow("attribute twice")
            << foreign("<words><sk soundFile=\"a\" soundFile=\"b\">a</sk><en>b</en></words>")
            << false;
    QTest::newRow("two dashes in a comment") << foreign("<!-- a -- b -->" + row) << false;
    QTest::newRow("mismatched end tag") << foreign("<words><sk>a</en><en>b</en></words>") << false;
    // The first 74 bytes run to the end of the <dictionary> line, the <words> line takes 10 and
    // the sk element with its indent 36. The cut at 120 thus falls right after </sk>, with words
    // and dictionary still open.
    QTest::newRow("cut short") << foreign(row + row).left(120) << false;
    QTest::newRow("other encoding") << QByteArray("<?xml version=\"1.0\" encoding=\"latin1\"?>"
                                                  "<d><words><sk>\xe9</sk><en>b</en></words></d>")
                                    << false;
}

void TstFileEquivalence::wellFormedReaderMatchesDom()
{
    // Files in other forms than the written one, against a DOM reading: the
    // same rows where the well-formed reader takes a file, and for any file
    // the rows or the error (message, line, column) of the DOM.
    QFETCH(QByteArray, bytes);
    QFETCH(bool, wellFormedReader);
    const std::optional<QList<WordRow>> fast = wordlist::readWellFormed(bytes);
    QCOMPARE(fast.has_value(), wellFormedReader);
    // The whole result is kept, not just the rows as in domRows, because the message, line and
    // column are compared below.
    const ReadResult dom = TestSupport::domRead(bytes);
    if (fast) {
        // Needed apart from the rows: comparing dom.rows alone would not show that the DOM had
        // reported an error.
        QVERIFY(dom.ok);
        QCOMPARE(describe(fast), describe(dom.rows));
    }
    QCOMPARE(describe(wordlist::readWordList(bytes)), describe(dom));
    // One list for each part, made before the scan starts, so a part appends only to its own list
    // and the vector never grows meanwhile.
    std::vector<QList<WordRow>> parts(3);
    QCOMPARE(wordlist::scanWellFormed(bytes, 3,
                                      [&parts](int part, WordRow &&row) {
                                          parts[size_t(part)].append(std::move(row));
                                      }),
             wellFormedReader);
    // Joined by part number the lists must give the file's order, so each part has to cover one
    // unbroken stretch of rows. For a refused file only the return value is checked, not what the
    // parts hold.
    if (fast)
        QCOMPARE(describe(parts[0] + parts[1] + parts[2]), describe(fast));
    // Runs handed over in order while later ones are decoded.
    std::vector<QList<WordRow>> runs(4);
    QList<WordRow> placed;
    QList<int> done;
    QCOMPARE(wordlist::scanWellFormedInOrder(
                     bytes, 2, 4,
                     [&runs](int run, WordRow &&row) { runs[size_t(run)].append(std::move(row)); },
                     [&](int run) {
                         // The rows are taken at the moment of the hand-over. A row decoded into
                         // this run afterwards would be missing from placed and fail the last
                         // comparison.
                         done.append(run);
                         placed += runs[size_t(run)];
                         return true;
                     }),
             wellFormedReader);
    // An accepted file hands over all four runs even if it has fewer rows than that, as "no
    // declaration" with its single row does. A refused file must hand over none, since rows
    // already placed would have to be taken back.
    const QList<int> inOrder = fast ? QList<int>({0, 1, 2, 3}) : QList<int>();
    QCOMPARE(done, inOrder);
    if (fast)
        QCOMPARE(describe(placed), describe(fast));
}

// Random lists of up to five rows, each written by the writer and by the DOM
// serialiser; the rounds of each row go through the three encodings, in turn
// or drawn.
void TstFileEquivalence::writerMatchesDomSerialiser_data()
{
    // The two rows share one test body and differ only in these settings.
    QTest::addColumn<quint32>("seed");
    QTest::addColumn<int>("rounds");
    QTest::addColumn<QStringList>("pieces");
    QTest::addColumn<int>("maxPieces");
    QTest::addColumn<int>("noneOneIn");
    QTest::addColumn<bool>("drawEncoding");
    QTest::newRow("markup, white space, letters beyond the encodings")
            << quint32(9) << 400 << alphabet << 4 << 3 << false;
    QTest::newRow("the letters of the encodings")
            << quint32(20240611) << 300 << TestSupport::listLetters() << 6 << 4 << true;
}

void TstFileEquivalence::writerMatchesDomSerialiser()
{
    QFETCH(quint32, seed);
    QFETCH(int, rounds);
    QFETCH(QStringList, pieces);
    QFETCH(int, maxPieces);
    QFETCH(int, noneOneIn);
    QFETCH(bool, drawEncoding);
    QRandomGenerator rng(seed);
    const QString encodings[] = {QStringLiteral("windows-1250"), QStringLiteral("iso8859-2"),
                                 QStringLiteral("utf8")};
    // Captures the generator by reference, so each call moves the same sequence on.
    const auto cell = [&] { return TestSupport::randomCell(rng, pieces, maxPieces, noneOneIn); };
    for (int round = 0; round < rounds; ++round) {
        QList<WordRow> rows;
        const int n = rng.bounded(6);
        for (int i = 0; i < n; ++i) {
            // Drawn one by one into named cells because C++ leaves the order of evaluating call
            // arguments open. This way a seed gives the same rows with any compiler.
            const Cell sk = cell();
            const Cell en = cell();
            const Cell skSound = cell();
            const Cell enSound = cell();
            rows.append(wordRow(sk, en, skSound, enSound));
        }
        // Only one branch is evaluated, so the generator gives up a number for the encoding only
        // when drawEncoding is set.
        const QString &encoding = encodings[drawEncoding ? rng.bounded(3) : round % 3];
        const QByteArray reference = TestSupport::domWrite(rows, encoding);
        // Without this, a failed DOM write and an equally empty result of the writer would count
        // as a match.
        QVERIFY(!reference.isEmpty());
        // Compares bytes, not rows: line breaks, quotes and the choice of references must all be
        // the same as the DOM's.
        QCOMPARE(wordlist::writeWordList(rows, encoding, QStringLiteral("words")), reference);
    }
}

void TstFileEquivalence::oddMarkupGoesTheGeneralWay_data()
{
    // There is no column for the expected outcome; the test takes it from the general reader.
    QTest::addColumn<QByteArray>("bytes");
    // A UTF-8 list of `rows` rows, `odd` at the start of the middle row's
    // Slovak word; in the written form or in the double quotes of another
    // program.
    const auto list = [](int rows, const QByteArray &odd, bool written) {
        QByteArray body;
        for (int r = 0; r < rows; ++r) {
            const QByteArray n = QByteArray::number(r);
            // rows / 2 is row 1 of 3 and row 30000 of 60000, so the odd piece has ordinary rows on
            // both sides. The numbers make each word different.
            body += oneRow("<sk>" + (r == rows / 2 ? odd : QByteArray()) + "slovo" + n + "</sk>",
                           "<en>word" + n + "</en>");
        }
        QByteArray bytes = listFile("utf8", body);
        // Replaces each single quote in the file. The words and the odd pieces contain none, so
        // only the text added by listFile changes.
        if (!written)
            bytes.replace('\'', '"');
        return bytes;
    };
    // Two sizes, two forms and five odd pieces make 20 data rows.
    for (const int rows : {3, 60000}) {
        for (const bool written : {true, false}) {
            const char *form = written ? "written form" : "another program's form";
            const char *size = rows > 3 ? "large" : "small";
            // no XML character, and a comment with "--" inside
            QTest::addRow("U+FFFE, %s, %s", form, size) << list(rows, "\xef\xbf\xbe", written);
            // The bytes are plain ASCII here and only the value of the reference is forbidden, so
            // a check of the raw bytes would not find it.
            QTest::addRow("reference to U+FFFE, %s, %s", form, size)
                    << list(rows, "&#xFFFE;", written);
            QTest::addRow("comment ending in --->, %s, %s", form, size)
                    << list(rows, "<!-- a --->", written);
            // and their neighbours, which the general reader takes
            QTest::addRow("U+FFFD, %s, %s", form, size) << list(rows, "\xef\xbf\xbd", written);
            // The space parts the lone dash from the closing -->, so no two dashes meet inside the
            // comment.
            QTest::addRow("comment ending in - -->, %s, %s", form, size)
                    << list(rows, "<!-- a - -->", written);
        }
    }
}

// Whichever reader a file comes to first, it ends as the general reader
// decides: the same rows, or the same error; and the window's table is
// filled with those rows, or stays empty with a warning.
void TstFileEquivalence::oddMarkupGoesTheGeneralWay()
{
    QFETCH(QByteArray, bytes);
    const ReadResult general = wordlist::readWordListXml(bytes);
    QCOMPARE(describe(wordlist::readWordList(bytes)), describe(general));

    // Made before the window and, as locals go in reverse order, destroyed after it, so the window
    // spends its whole life within this scope.
    const TestSupport::ConfigDirScope config;
    // The pointer owns the window and deletes it at the end of each data row, also when a failed
    // check returns early.
    const std::unique_ptr<dictionary> w(dictionary::instance());
    QVERIFY(TestSupport::writeFile(w->fileNameSlovicka, bytes));
    // Has to be in place before loadWords, so that a box opened during the load is caught and its
    // text counted.
    const TestSupport::ModalAnswerer boxes;
    w->loadWords();
    QCOMPARE(boxes.texts.size(), general.ok ? 0 : 1);
    const QTableWidget *table = w->ui.tableWords;
    QStringList loaded;
    for (int r = 0; r < table->rowCount(); ++r)
        loaded << table->item(r, 0)->text() + u'|' + table->item(r, 1)->text();
    QStringList expected;
    // A missing cell counts as empty text here, because the table shows only text. Column 0 is
    // compared with the Slovak word, column 1 with the English one.
    for (const WordRow &row : general.rows)
        expected << row.cells[WordRow::Slovak].value_or(QString()) + u'|'
                            + row.cells[WordRow::English].value_or(QString());
    // Sorting both sides leaves the order of the table out of the test. Repeated or lost rows
    // still show, as the lists are compared whole.
    loaded.sort();
    expected.sort();
    QCOMPARE(loaded, expected);
}

// The test opens a real window and so needs the application object QTEST_MAIN creates. The moc
// file is included below because the Q_OBJECT class is defined in this source file and moc's code
// needs its full definition.
QTEST_MAIN(TstFileEquivalence)
#include "tst_fileequivalence.moc"
