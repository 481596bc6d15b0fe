// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The well-formed reader, for files in other forms than the written one,
// against a DOM reading of the same bytes, whole and in parts.

#include <QTest>

#include <vector>

#include "domreference.h"
#include "wordlist/generalreader.h"
#include "wordlist/wellformed.h"
#include "wordlist/wordlistfile.h"

using TestSupport::describeReading;
using wordlist::ReadResult;
using wordlist::WordRow;

namespace {

// 61 bytes long, which the "cut short" row depends on for where its cut falls.
const QByteArray head = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE dictionary>\n";

// A file of another program: the declaration, a DOCTYPE and `body` in the
// document element.
QByteArray foreign(const QByteArray &body)
{
    // The body goes in as it is, so broken markup can be passed to test refusals. It always stands
    // one level below the document element.
    return head + "<dictionary>\n" + body + "</dictionary>\n";
}

// One row as another program writes it.
const QByteArray foreignRow = "  <words>\n    <sk soundFile=\"dom.wav\">dom</sk>\n"
                              "    <en>house</en>\n  </words>\n";

// Files in other forms than the written one that the well-formed reader takes
// (and one it leaves to the general reader).
void addWellFormedRows()
{
    QTest::newRow("another program's form") << foreign(foreignRow + foreignRow) << true;
    QTest::newRow("no declaration")
            << QByteArray("<d><words><sk>a</sk><en>b</en></words></d>") << true;
    // 9D is ť in code page 1250. The a after it is spelt \x61 because the compiler would take a
    // plain a as a further hex digit.
    QTest::newRow("code page 1250, double quotes")
            << QByteArray("<?xml version=\"1.0\" encoding=\"windows-1250\"?>\n<d>\n  <words>"
                          "<sk soundFile=\"\x9d.wav\">\x9d\x61va</sk><en>camel</en></words>\n</d>")
            << true;
    // The same word as above, but here ť is BB, so the declared encoding has to decide how the
    // byte is read.
    QTest::newRow("ISO 8859-2, standalone")
            << QByteArray("<?xml version='1.0' encoding='iso8859-2' standalone='yes'?>"
                          "<d><words><sk>\xbb\x61va</sk><en>c</en></words></d>")
            << true;
    // One row lies inside a group element and the other directly in the document element, so rows
    // must be found at either depth.
    QTest::newRow("rows among other elements")
            << foreign("<group name=\"a\"><words><sk>a</sk><en>b</en></words></group>\n<x/>"
                       "<words><sk>c</sk><en>d</en></words>")
            << true;
    QTest::newRow("comment, processing instruction, third element")
            << foreign("<words><!-- c --><sk>a</sk><en>b</en></words>"
                       "<words><?p x?><sk>a</sk></words>"
                       "<words><sk>a</sk><en>b</en><en>c</en></words>")
            << true;
    // The inner words element sits inside a word and has two children, so it could be mistaken for
    // a row. The DOM reading decides.
    QTest::newRow("nested words and mixed text")
            << foreign("<words><sk>x<words><a>1</a><b>2</b></words>y <i>z</i></sk>"
                       "<en>e<!-- c -->f</en></words>")
            << true;
    QTest::newRow("text as a child, children swapped")
            << foreign("<words>t<en>b</en></words><words><en>b</en><sk>a</sk></words>") << true;
    QTest::newRow("text first in the document element and in a word")
            << QByteArray("<d>t&amp;<words><sk>a&#x10437;<i/>b</sk><en>c</en></words></d>") << true;
    // The one refusal in this function: no DTD declares nbsp.
    QTest::newRow("unknown entity as the first child of a word")
            << QByteArray("<d><words><sk>&nbsp;a</sk><en>b</en></words></d>") << false;
    QTest::newRow("white space of all kinds")
            << foreign("<words>\xc2\xa0<sk>  </sk><en>&#x20;\xc2\xa0</en></words>"
                       "<words><sk> a\n</sk><en>\xe2\x80\xa8</en></words>")
            << true;
    // &#269; is decimal and &#x10437; hexadecimal; the first is č, the second needs two UTF-16
    // units.
    QTest::newRow("references") << foreign(
            "<words><sk>a &lt;b&gt; &amp; &quot;&apos; &#269;&#x10437;</sk>"
            "<en soundFile=\"a&quot;b&#x9;c&#10;d\">x&#xd;y</en></words>")
                                << true;
    // XML turns the tab and each line end in the attribute into one space, giving "a b c d". In
    // the text CR LF and a lone CR both become one line feed.
    QTest::newRow("line ends and attribute white space")
            << foreign("<words>\r\n<sk soundFile=\"a\tb\r\nc\rd\">a\r\nb\rc</sk>\r\n"
                       "<en soundFile='x'>e</en></words>\r\n")
            << true;
    QTest::newRow("empty elements")
            << foreign("<words><sk/><en soundFile=\"\"/></words><words/>") << true;
    QTest::newRow("DOCTYPE with a system identifier")
            << QByteArray("<!DOCTYPE d SYSTEM \"d.dtd\"><d><words><sk>a</sk><en>b</en></words></d>")
            << true;
    QTest::newRow("comments around the document")
            << QByteArray("<!-- a --><d><words><sk>a</sk><en>b</en></words></d><!-- b -->\n<?p?>")
            << true;
}

// What only the general reader decides.
void addGeneralReaderRows()
{
    QTest::newRow("entity declared in the DTD")
            << QByteArray("<!DOCTYPE d [<!ENTITY e \"x\">]><d><words><sk>&e;</sk><en>b</en>"
                          "</words></d>")
            << false;
    // Valid XML that the reader still passes on, so a refusal is not the same as an error in the
    // file.
    QTest::newRow("CDATA") << foreign("<words><sk><![CDATA[a]]></sk><en>b</en></words>") << false;
    QTest::newRow("namespace") << foreign("<x:words xmlns:x=\"u\"><sk>a</sk><en>b</en></x:words>")
                               << false;
    QTest::newRow("unknown entity") << foreign("<words><sk>&nbsp;</sk><en>b</en></words>") << false;
    QTest::newRow("text before the document element") << "junk" + foreign(foreignRow) << false;
    QTest::newRow("text after the document element") << foreign(foreignRow) + "junk" << false;
    QTest::newRow("two document elements") << foreign(foreignRow) + "<d/>" << false;
    // The declaration is allowed only at the first byte, so the space alone spoils the file.
    QTest::newRow("declaration not at the start") << " " + foreign(foreignRow) << false;
    QTest::newRow("byte-order mark") << "\xef\xbb\xbf" + foreign(foreignRow) << false;
    QTest::newRow("attribute twice")
            << foreign("<words><sk soundFile=\"a\" soundFile=\"b\">a</sk><en>b</en></words>")
            << false;
    QTest::newRow("two dashes in a comment") << foreign("<!-- a -- b -->" + foreignRow) << false;
    QTest::newRow("mismatched end tag") << foreign("<words><sk>a</en><en>b</en></words>") << false;
    // 120 bytes end right after the first </sk>, leaving words and dictionary open.
    QTest::newRow("cut short") << foreign(foreignRow + foreignRow).left(120) << false;
    QTest::newRow("other encoding") << QByteArray("<?xml version=\"1.0\" encoding=\"latin1\"?>"
                                                  "<d><words><sk>\xe9</sk><en>b</en></words></d>")
                                    << false;
}

} // namespace

// Qt Test calls the _data slot first and then runs the test once for each row it added.
class TstFileEquivalenceWellFormed : public QObject
{
    Q_OBJECT

private slots:
    void wellFormedReaderMatchesDom_data();
    void wellFormedReaderMatchesDom();
};

void TstFileEquivalenceWellFormed::wellFormedReaderMatchesDom_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("wellFormedReader");
    // The columns have to exist before this call, because newRow fills the table being built and
    // each value streamed in must match its column's type.
    addWellFormedRows();
    addGeneralReaderRows();
}

void TstFileEquivalenceWellFormed::wellFormedReaderMatchesDom()
{
    // Files in other forms than the written one, against a DOM reading: the
    // same rows where the well-formed reader takes a file, and for any file
    // the rows or the error (message, line, column) of the DOM.
    QFETCH(QByteArray, bytes);
    QFETCH(bool, wellFormedReader);
    const std::optional<QList<WordRow>> fast = wordlist::readWellFormed(bytes);
    // Fails both for a wrongly refused file and for a wrongly accepted one.
    QCOMPARE(fast.has_value(), wellFormedReader);
    const ReadResult dom = TestSupport::domRead(bytes);
    if (fast) {
        // The rows alone would not reveal that the DOM had reported an error.
        QVERIFY(dom.ok);
        QCOMPARE(describeReading(fast), describeReading(dom.rows));
    }
    // Made for refused files too, which are then compared by message, line and column.
    QCOMPARE(describeReading(wordlist::readWordList(bytes)), describeReading(dom));
    // Each part appends to a list of its own, made before the scan, so the vector does not grow
    // while rows arrive.
    std::vector<QList<WordRow>> parts(3);
    QCOMPARE(wordlist::scanWellFormed(bytes, 3,
                                      [&parts](int part, WordRow &&row) {
                                          parts[size_t(part)].append(std::move(row));
                                      }),
             wellFormedReader);
    // Joining by part number must restore the file's order, so the parts have to be consecutive
    // stretches. What a refused file left in them is not looked at.
    if (fast)
        QCOMPARE(describeReading(parts[0] + parts[1] + parts[2]), describeReading(fast));
    // Runs handed over in order while later ones are decoded.
    std::vector<QList<WordRow>> runs(4);
    QList<WordRow> placed;
    QList<int> done;
    QCOMPARE(wordlist::scanWellFormedInOrder(
                     bytes, 2, 4,
                     [&runs](int run, WordRow &&row) { runs[size_t(run)].append(std::move(row)); },
                     [&](int run) {
                         done.append(run);
                         // Copies the run at its hand-over, so rows that came later would be
                         // missing from placed.
                         placed += runs[size_t(run)];
                         return true;
                     }),
             wellFormedReader);
    // An accepted file gives all four runs, even with a single row in it; a refused one must give
    // none, because rows handed over cannot be called back.
    const QList<int> inOrder = fast ? QList<int>({0, 1, 2, 3}) : QList<int>();
    QCOMPARE(done, inOrder);
    if (fast)
        QCOMPARE(describeReading(placed), describeReading(fast));
}

// moc's code needs the full class, which is defined only in this source file, so its output is
// included after it.
QTEST_MAIN(TstFileEquivalenceWellFormed)
#include "tst_fileequivalence_wellformed.moc"
