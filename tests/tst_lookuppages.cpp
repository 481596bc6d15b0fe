// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include <QTest>

#include "lookup/pages.h"
#include "testsupport.h"

using namespace TestSupport;

namespace {

// Feeds small HTML pages to the functions under Pages and compares what they extract:
// translations, a WAV address, a suggested word, or the file name in a URL. Qt Test runs the _data
// method first to build a table of rows, then runs the test method of the same name once per row,
// which fetches the row and makes a single Pages call. Pages come from the lookup folder of the
// test data or are built in memory, so neither a server nor a window takes part. The class holds
// no state between rows, so a row can be run alone.
QByteArray fixture(const char *name)
{
    return readFile(QStringLiteral(TRENIVO_TESTDATA_DIR "/lookup/") + QLatin1String(name));
}

// A translation table headed by `head`, one row per entry of `rows`.
QByteArray table(const QByteArray &head, const QList<QByteArray> &rows)
{
    // The heading goes in unescaped, so %20, capitals or a bracket reach the parser exactly as the
    // row gives them.
    QByteArray t = "<table class=\"p\"><tr><td class=\"z\" width=\"100%\"><span><a href=\"/h\">"
                   "<span class=\"highlight\">"
                   + head + "</span></a></span></td>";
    // Raised before use, so the ids run s1, s2 and so on; with no entries the heading cell is
    // followed directly by the closing tags.
    int n = 0;
    for (const QByteArray &r : rows)
        t += "<td class=\"do\" width=\"100%\"><a href=\"/t\"><span>" + r
             + "</span></a> <a class=\"lupa\" title=\"x\"><img src=\"l.png\" alt=\"\" /></a><div "
               "id=\"s"
             + QByteArray::number(++n) + "\" class=\"h\"></div></td>\n";
    return t + "</tr></table>";
}

} // namespace

// Test slots are found through the meta-object, and a data slot is tied to its test by name alone,
// so the two must be renamed together.
class TstLookupPages : public QObject
{
    Q_OBJECT

private slots:
    void translations_data();
    void translations();
    void wavAddress_data();
    void wavAddress();
    void suggestion_data();
    void suggestion();
    void fileName_data();
    void fileName();
};

void TstLookupPages::translations_data()
{
    QTest::addColumn<QByteArray>("page");
    QTest::addColumn<QString>("word");
    QTest::addColumn<bool>("found");
    // Kept apart from found, because a matching table with no rows gives true and an empty list,
    // while a missing table gives false and an empty list.
    QTest::addColumn<QStringList>("texts");

    QTest::newRow("fixture page: three rows, trimmed, UTF-8")
            << fixture("translation-house.html") << u"house"_qs << true
            << QStringList{u"dom"_qs, u"bývať"_qs, u"snemovňa"_qs};
    QTest::newRow("no table") << QByteArray("<html><p>nothing</p></html>") << u"house"_qs << false
                              << QStringList();
    QTest::newRow("table without matching rows")
            << table("house", {}) << u"house"_qs << true << QStringList();
    // Two complete tables for the same word: only mačka from the first is expected, so a search
    // that ran on past the first closing tag would add kocúr and fail.
    QTest::newRow("only the first table counts")
            << table("cat", {"mačka"}) + "<p>between</p>" + table("cat", {"kocúr"}) << u"cat"_qs
            << true << QStringList{u"mačka"_qs};
    // The word becomes "house" before it is compared, which is why a lower-case heading is found.
    QTest::newRow("word is lower-cased and trimmed")
            << table("house", {"dom"}) << u"  House "_qs << true << QStringList{u"dom"_qs};
    // Only the word is lower-cased: "house" is looked for, the page says "House", and the
    // case-sensitive search finds no table.
    QTest::newRow("capitals on the page do not match")
            << table("House", {"dom"}) << u"House"_qs << false << QStringList();
    // The word is not percent-decoded, so the heading has to carry the same literal %20.
    QTest::newRow("phrase with %20 matches %20")
            << table("ice%20cream", {"zmrzlina"}) << u"ice%20cream"_qs << true
            << QStringList{u"zmrzlina"_qs};
    QTest::newRow("phrase shown with a real space does not match")
            << table("ice cream", {"zmrzlina"}) << u"ice%20cream"_qs << false << QStringList();
    QTest::newRow("row text across lines")
            << table("go", {"\n  ísť\n"}) << u"go"_qs << true << QStringList{u"ísť"_qs};
    // The heading holds the very same text, yet the unclosed bracket makes the pattern invalid,
    // and the expected outcome is "not found" with no texts.
    QTest::newRow("invalid pattern from the word")
            << table("a(b", {"x"}) << u"a(b"_qs << false << QStringList();
}

void TstLookupPages::translations()
{
    QFETCH(QByteArray, page);
    QFETCH(QString, word);
    QFETCH(bool, found);
    QFETCH(QStringList, texts);
    // One call yields both results, and the flag is compared first, so a missing table is reported
    // as such and not as a wrong list.
    const Pages::Translations t = Pages::findTranslations(page, word);
    QCOMPARE(t.tableFound, found);
    QCOMPARE(t.texts, texts);
}

void TstLookupPages::wavAddress_data()
{
    QTest::addColumn<QByteArray>("page");
    QTest::addColumn<QString>("address");

    // The page also offers an MP3, so this row pins down both the choice of format and the choice
    // of the first match.
    QTest::newRow("fixture page: first WAV, not the MP3")
            << fixture("topic-house.html")
            << u"http://pronunciation.example.net/media/english/us_pron_wav/h/hou/house/house_1_us_1.wav"_qs;
    QTest::newRow("none") << QByteArray("<a href=\"http://x.example/a.mp3\">") << QString();
    QTest::newRow("the dot before wav is any character")
            << QByteArray("src=\"http://x.example/a/b-wav\"") << u"http://x.example/a/b-wav"_qs;
    // The length is given because the constructor would otherwise stop at the zero byte: 8 bytes
    // of markup, the zero, a space and a 22-byte address make 32.
    QTest::newRow("address after a zero byte is not seen")
            << QByteArray("<p>x</p>\0 http://x.example/a.wav", 32) << QString();
    // A lone 0xE9 byte is not valid UTF-8; it must not keep the address after it from being found.
    QTest::newRow("Latin-1 bytes before the address")
            << QByteArray("caf\xe9 http://x.example/a.wav") << u"http://x.example/a.wav"_qs;
}

void TstLookupPages::wavAddress()
{
    QFETCH(QByteArray, page);
    QFETCH(QString, address);
    QCOMPARE(Pages::findWavAddress(page), address);
}

void TstLookupPages::suggestion_data()
{
    QTest::addColumn<QByteArray>("page");
    QTest::addColumn<QString>("word");

    QTest::newRow("fixture page: first link") << fixture("topic-didyoumean.html") << u"housing"_qs;
    // This row has the heading without a list and the next has the list without the heading;
    // either one alone gives an empty word.
    QTest::newRow("no list") << QByteArray("<p>Did You Mean</p><p>nothing</p>") << QString();
    QTest::newRow("list without heading")
            << QByteArray("<ul class=\"topic-list\">\n<li><a href=\"/a\">a</a></li>\n</ul>\n")
            << QString();
    QTest::newRow("list without link")
            << QByteArray("Did You Mean<ul class=\"topic-list\">\n<li>none</li>\n</ul>\n")
            << QString();
    // The last letter of the heading may differ, and the word is the whole path after its first
    // slash, so /ice-cream/2 gives ice-cream/2.
    QTest::newRow("heading without n, path with dash and slash")
            << QByteArray("Did You Mea?<ul class=\"topic-list\"> <li><a "
                          "href=\"/ice-cream/2\">x</a></li>\n</ul>\n")
            << u"ice-cream/2"_qs;
    // The byte 0xE9 comes back as U+00E9, which shows that the page is read as Latin-1 and not as
    // UTF-8.
    QTest::newRow("Latin-1 letters are word characters") << QByteArray(
            "Did You Mean<ul class=\"topic-list\">\n<a href=\"/caf\xe9\">x</a>\n</ul>\n")
                                                         << u"caf\u00e9"_qs;
    // Apart from the link text, only the line endings matter here: with \r\n between the list tag
    // and the link, no word is found.
    QTest::newRow("carriage return is not white space here") << QByteArray(
            "Did You Mean<ul class=\"topic-list\">\r\n<a href=\"/a\">a</a>\r\n</ul>\r\n")
                                                             << QString();
}

void TstLookupPages::suggestion()
{
    QFETCH(QByteArray, page);
    QFETCH(QString, word);
    QCOMPARE(Pages::findSuggestedWord(page), word);
}

void TstLookupPages::fileName_data()
{
    QTest::addColumn<QUrl>("url");
    QTest::addColumn<QString>("name");
    QTest::newRow("wav") << QUrl(u"http://x.example/a/b/house_1.wav"_qs) << u"house_1.wav"_qs;
    // The path is just a slash, so nothing follows it and the name is empty.
    QTest::newRow("base address") << QUrl(u"http://x.example/"_qs) << QString();
}

void TstLookupPages::fileName()
{
    QFETCH(QUrl, url);
    QFETCH(QString, name);
    QCOMPARE(Pages::fileNameOf(url), name);
}

// Starts a core application without a GUI; the moc file is included below because the Q_OBJECT
// class is defined in this source file.
QTEST_GUILESS_MAIN(TstLookupPages)
#include "tst_lookuppages.moc"
