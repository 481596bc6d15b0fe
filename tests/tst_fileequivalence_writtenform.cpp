// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The scanner for files in the written form against a DOM reading of the same
// bytes; and a file with odd markup, which ends as the general reader decides.

#include <QRandomGenerator>
#include <QTest>

#include <QTableWidget>

#include <memory>

#include "app/dictionary.h"
#include "domreference.h"
#include "modalanswerer.h"
#include "randomtext.h"
#include "testsupport.h"
#include "wordlist/generalreader.h"
#include "wordlist/wordlistfile.h"
#include "wordlist/writtenform.h"

using TestSupport::describeReading;
using TestSupport::domRows;
using TestSupport::listFile;
using TestSupport::wordRow;
using wordlist::ReadResult;
using wordlist::WordRow;

namespace {

// Runs the same bytes through several readers and demands one answer: the scanner readWrittenForm,
// the entry point readWordList, the general reader readWordListXml and, as the outside yardstick,
// the DOM reading domRows. Fixed cases and random written lists are compared through
// describeReading, which puts each result into a comparable shape. The odd-markup cases take the
// general reader as the yardstick instead, and go on to load the file into the real window. Row
// markup comes from oneRow, which puts its two tags in unescaped, so a case can pass in broken
// XML.
QByteArray oneRow(const QByteArray &skTag, const QByteArray &enTag)
{
    return "<words>\n " + skTag + "\n " + enTag + "\n</words>\n";
}

// Fixes the pieces to the markup letters, at most four to a cell, and leaves the caller to say
// whether a cell may be missing, passed on as 3 or 0.
std::optional<QString> randomCell(QRandomGenerator &rng, bool mayBeMissing)
{
    return TestSupport::randomCell(rng, TestSupport::markupLetters(), 4, mayBeMissing ? 3 : 0);
}

} // namespace

// Qt Test pairs each slot with the _data slot of the same name and runs it once for every row that
// one adds; the random test has no such partner and loops by itself.
class TstFileEquivalenceWrittenForm : public QObject
{
    Q_OBJECT

private slots:
    void oddMarkupGoesTheGeneralWay_data();
    void oddMarkupGoesTheGeneralWay();
    void scannerMatchesDom_data();
    void scannerMatchesDom();
    void randomWrittenListsMatchDom();
};

// The flag says whether the scanner itself must take the bytes. False does not mean a bad file:
// swapped children or a comment are well-formed XML, and readWordList must still agree with the
// DOM on them.
void TstFileEquivalenceWrittenForm::scannerMatchesDom_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("writtenForm");

    const QByteArray plain = oneRow("<sk>dom</sk>", "<en soundFile=\"house.wav\">house</en>");
    QTest::newRow("plain row") << listFile("windows-1250", plain) << true;
    QTest::newRow("empty list") << listFile("utf8", "") << true;
    QTest::newRow("empty words and sound")
            << listFile("iso8859-2", oneRow("<sk soundFile=\"\"></sk>", "<en></en>")) << true;
    // Letters are given as bytes already in the named encoding: the first one, U+0165, is 9D here,
    // BB in iso8859-2 and C5 A5 in UTF-8. The plain a after it is written \x61 because a
    // hexadecimal escape runs on over every hex digit that follows.
    QTest::newRow("diacritics 1250")
            << listFile("windows-1250", oneRow("<sk>\x9d\x61va \xe8\x61j</sk>", "<en>camel</en>"))
            << true;
    QTest::newRow("diacritics iso")
            << listFile("iso8859-2", oneRow("<sk>\xbb\x61va</sk>", "<en>camel</en>")) << true;
    // F0 9F 98 80 is U+1F600, a four-byte sequence that becomes a surrogate pair in a QString.
    QTest::newRow("diacritics utf8") << listFile(
            "utf8", oneRow("<sk>\xc5\xa5\x61va \xf0\x9f\x98\x80</sk>", "<en>camel</en>"))
                                     << true;
    // Tab, line feed and carriage return stand as references in the attribute because XML turns
    // raw ones into spaces there. &#x10437; lies beyond 16 bits and must come out as the pair D801
    // DC37.
    QTest::newRow("references") << listFile(
            "utf8",
            oneRow("<sk>a &lt;b&gt; &amp; ]]&gt; &quot;&apos;</sk>",
                   "<en soundFile=\"a&quot;b&#x9;c&#xa;d&#xd;e&#65;&#x10437;\">x&#xd;y</en>"))
                                << true;
    QTest::newRow("white space only is no text")
            << listFile("utf8", oneRow("<sk>  \n\t</sk>", "<en>&#x20;\xc2\xa0</en>")) << true;
    // The literal is split before the b, which is a hex digit and would otherwise be read into the
    // escape \xa0.
    QTest::newRow("white space around text stays")
            << listFile("utf8", oneRow("<sk> a\n</sk>", "<en soundFile=\" \">\xc2\xa0"
                                                        "b</en>"))
            << true;
    QTest::newRow("raw line feed in text")
            << listFile("windows-1250", oneRow("<sk>a\nb</sk>", "<en>c</en>")) << true;
    // XML forbids a raw ]]> in text but not in an attribute value; the text case further down
    // expects the opposite answer.
    QTest::newRow("greater-than in attribute")
            << listFile("windows-1250", oneRow("<sk soundFile=\"a>b]]>\">x</sk>", "<en>c</en>"))
            << true;
    // Windows-1250 assigns no letter to 81 and 83, so this holds the scanner to the DOM reading's
    // choice for such bytes.
    QTest::newRow("C1 byte of code page 1250")
            << listFile("windows-1250", oneRow("<sk>\x81\x83</sk>", "<en>c</en>")) << true;

    // Anything else goes to the general reader.
    QTest::newRow("comment in words")
            << listFile("utf8", "<words>\n<!-- x -->\n <sk>a</sk>\n <en>b</en>\n</words>\n")
            << false;
    QTest::newRow("CDATA") << listFile("utf8", oneRow("<sk><![CDATA[ ]]></sk>", "<en>b</en>"))
                           << false;
    QTest::newRow("children swapped")
            << listFile("utf8", oneRow("<en>b</en>", "<sk>a</sk>")) << false;
    // An XML parser turns CR LF into a single line feed, so the value is not simply the bytes
    // between the tags.
    QTest::newRow("raw carriage return")
            << listFile("utf8", oneRow("<sk>a\r\nb</sk>", "<en>b</en>")) << false;
    QTest::newRow("raw tab in attribute")
            << listFile("utf8", oneRow("<sk soundFile=\"a\tb\">a</sk>", "<en>b</en>")) << false;
    QTest::newRow("single-quoted attribute")
            << listFile("utf8", oneRow("<sk soundFile='a'>a</sk>", "<en>b</en>")) << false;
    QTest::newRow("other attribute")
            << listFile("utf8", oneRow("<sk lang=\"sk\">a</sk>", "<en>b</en>")) << false;
    QTest::newRow("unknown entity")
            << listFile("utf8", oneRow("<sk>&nbsp;</sk>", "<en>b</en>")) << false;
    // A reference does not make U+0001 allowed: XML 1.0 excludes the character however it is
    // written.
    QTest::newRow("reference to no character")
            << listFile("utf8", oneRow("<sk>&#x1;</sk>", "<en>b</en>")) << false;
    QTest::newRow("raw ]]>") << listFile("utf8", oneRow("<sk>a]]>b</sk>", "<en>b</en>")) << false;
    QTest::newRow("control character")
            << listFile("utf8", oneRow("<sk>a\x01</sk>", "<en>b</en>")) << false;
    // C5 opens a two-byte sequence, but the next byte is the < of the end tag.
    QTest::newRow("bad UTF-8") << listFile("utf8", oneRow("<sk>a\xc5</sk>", "<en>b</en>")) << false;
    QTest::newRow("U+FFFF") << listFile("utf8", oneRow("<sk>\xef\xbf\xbf</sk>", "<en>b</en>"))
                            << false;
    // The name is matched as spelled: the same encoding called UTF-8 instead of utf8 is enough to
    // leave the written form.
    QTest::newRow("other encoding name") << listFile("UTF-8", plain) << false;
    QTest::newRow("byte-order mark") << "\xef\xbb\xbf" + listFile("utf8", plain) << false;
    QTest::newRow("no final line feed") << listFile("utf8", plain).chopped(1) << false;
    QTest::newRow("content after the end") << listFile("utf8", plain) + "<x/>" << false;
    QTest::newRow("nested words") << listFile(
            "utf8", "<words>\n <sk><words><a/><b/></words></sk>\n <en>b</en>\n</words>\n")
                                  << false;
    QTest::newRow("cut short") << listFile("utf8", plain).left(120) << false;
}

// Checks the scanner's decision first, then its rows where it accepted, then readWordList on the
// same bytes. A refusal is thus tested too: the file must still end with the DOM's rows, or fail
// where the DOM fails.
void TstFileEquivalenceWrittenForm::scannerMatchesDom()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, writtenForm);
    const std::optional<QList<WordRow>> fast = wordlist::readWrittenForm(bytes);
    QCOMPARE(fast.has_value(), writtenForm);
    const std::optional<QList<WordRow>> dom = domRows(bytes);
    if (fast)
        QCOMPARE(describeReading(fast), describeReading(dom));
    const ReadResult result = wordlist::readWordList(bytes);
    QCOMPARE(result.ok, dom.has_value());
    if (dom)
        QCOMPARE(describeReading(result.rows), describeReading(dom));
}

void TstFileEquivalenceWrittenForm::randomWrittenListsMatchDom()
{
    // The fixed seed repeats the same draws from run to run, so a failing round can be reached
    // again.
    QRandomGenerator rng(8);
    const QString encodings[] = {QStringLiteral("windows-1250"), QStringLiteral("iso8859-2"),
                                 QStringLiteral("utf8")};
    // Counts the lists the scanner took. A refusal is no failure below, so without the floor at
    // the end a scanner that refused everything would pass. Of the 400 rounds 267 use the two code
    // pages and 133 use UTF-8.
    int fastCount = 0;
    for (int round = 0; round < 400; ++round) {
        QList<WordRow> rows;
        const int n = rng.bounded(6);
        for (int i = 0; i < n; ++i)
            rows.append(wordRow(randomCell(rng, true), randomCell(rng, true), randomCell(rng, true),
                                randomCell(rng, true)));
        const QString &encoding = encodings[round % 3];
        const QByteArray bytes = wordlist::writeWordList(rows, encoding, QStringLiteral("words"));
        const std::optional<QList<WordRow>> dom = domRows(bytes);
        const std::optional<QList<WordRow>> fast = wordlist::readWrittenForm(bytes);
        if (fast) {
            ++fastCount;
            // Stops with the file's bytes as the message when the scanner accepted something the
            // DOM refuses.
            QVERIFY2(dom, bytes.constData());
            QCOMPARE(describeReading(fast), describeReading(dom));
        }
        // Runs on every list, also those the scanner took, so both readers are held to the DOM on
        // the same input.
        const ReadResult general = wordlist::readWordListXml(bytes);
        QCOMPARE(general.ok, dom.has_value());
        if (dom)
            QCOMPARE(describeReading(general.rows), describeReading(dom));
    }
    // Most written lists take the fast way; only a written U+FFFD (or a
    // character the encoding turned into one) sends UTF-8 lists to the other.
    QVERIFY2(fastCount > 200, qPrintable(QString::number(fastCount)));
}

// Two sizes, two forms and five pieces of markup give twenty rows.
void TstFileEquivalenceWrittenForm::oddMarkupGoesTheGeneralWay_data()
{
    QTest::addColumn<QByteArray>("bytes");
    // A UTF-8 list of `rows` rows, `odd` at the start of the middle row's
    // Slovak word; in the written form or in the double quotes of another
    // program.
    const auto list = [](int rows, const QByteArray &odd, bool written) {
        QByteArray body;
        for (int r = 0; r < rows; ++r) {
            const QByteArray n = QByteArray::number(r);
            // The middle row is index 1 of 3 or 30000 of 60000, so in the large list a reader has
            // gone through half the rows before it meets the odd piece.
            body += oneRow("<sk>" + (r == rows / 2 ? odd : QByteArray()) + "slovo" + n + "</sk>",
                           "<en>word" + n + "</en>");
        }
        QByteArray bytes = listFile("utf8", body);
        // Neither the rows nor the odd pieces contain an apostrophe, so this changes just the
        // quotes that listFile puts in.
        if (!written)
            bytes.replace('\'', '"');
        return bytes;
    };
    for (const int rows : {3, 60000}) {
        for (const bool written : {true, false}) {
            const char *form = written ? "written form" : "another program's form";
            const char *size = rows > 3 ? "large" : "small";
            // no XML character, and a comment with "--" inside
            QTest::addRow("U+FFFE, %s, %s", form, size) << list(rows, "\xef\xbf\xbe", written);
            QTest::addRow("reference to U+FFFE, %s, %s", form, size)
                    << list(rows, "&#xFFFE;", written);
            QTest::addRow("comment ending in --->, %s, %s", form, size)
                    << list(rows, "<!-- a --->", written);
            // and their neighbours, which the general reader takes
            QTest::addRow("U+FFFD, %s, %s", form, size) << list(rows, "\xef\xbf\xbd", written);
            QTest::addRow("comment ending in - -->, %s, %s", form, size)
                    << list(rows, "<!-- a - -->", written);
        }
    }
}

// Whichever reader a file comes to first, it ends as the general reader
// decides: the same rows, or the same error; and the window's table is
// filled with those rows, or stays empty with a warning.
void TstFileEquivalenceWrittenForm::oddMarkupGoesTheGeneralWay()
{
    QFETCH(QByteArray, bytes);
    const ReadResult general = wordlist::readWordListXml(bytes);
    QCOMPARE(describeReading(wordlist::readWordList(bytes)), describeReading(general));

    // Declared before the window, and so destroyed after it: locals go in reverse order, and the
    // unique_ptr deletes the window first.
    const TestSupport::ConfigDirScope config;
    const std::unique_ptr<dictionary> w(dictionary::instance());
    QVERIFY(TestSupport::writeFile(w->fileNameSlovicka, bytes));
    // Has to exist before loadWords, since a modal box would hold the test until something
    // answered it.
    const TestSupport::ModalAnswerer boxes;
    w->loadWords();
    QCOMPARE(boxes.texts.size(), general.ok ? 0 : 1);
    const QTableWidget *table = w->ui.tableWords;
    QStringList loaded;
    for (int r = 0; r < table->rowCount(); ++r)
        loaded << table->item(r, 0)->text() + u'|' + table->item(r, 1)->text();
    QStringList expected;
    // A missing cell counts as an empty string here, to match the text of a table item.
    for (const WordRow &row : general.rows)
        expected << row.cells[WordRow::Slovak].value_or(QString()) + u'|'
                            + row.cells[WordRow::English].value_or(QString());
    // Both sides are sorted because the table's order need not be the file's; duplicates still
    // count, as the lists keep them.
    loaded.sort();
    expected.sort();
    QCOMPARE(loaded, expected);
}

QTEST_MAIN(TstFileEquivalenceWrittenForm)
#include "tst_fileequivalence_writtenform.moc"
