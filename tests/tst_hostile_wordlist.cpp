// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// List files that are damaged, odd or built to hurt, loaded through the main
// window: each loads as far as the format allows or gives the parse warning,
// and none is lost: the file stays as it was until the next save, which keeps
// it as the backup (and the window keeps a copy of a damaged one).
#include <QDir>
#include <QMessageBox>
#include <QTest>

#include <memory>

#include "app/dictionary.h"
#include "platform/soundplayer.h"
#include "modalanswerer.h"
#include "tablerows.h"
#include "testsupport.h"
#include "wordlist/wordlistfile.h"

using namespace TestSupport;
using wordlist::WordRow;

namespace {

QByteArray header(const char *encoding)
{
    return QByteArray("<?xml version='1.0' encoding='") + encoding
           + "'?>\n<?xml-stylesheet type='text/xsl' href='words.xsl' ?>\n<dictionary>\n";
}

QByteArray row(const QByteArray &sk, const QByteArray &en, const QByteArray &enSound = {})
{
    const QByteArray sound = enSound.isNull() ? QByteArray() : " soundFile=\"" + enSound + '"';
    return "<words>\n <sk>" + sk + "</sk>\n <en" + sound + ">" + en + "</en>\n</words>\n";
}

const QByteArray footer = "</dictionary>\n";

QByteArray bomb(int levels)
{
    QByteArray dtd = "<!ENTITY e0 \"laugh\">";
    for (int i = 1; i <= levels; ++i) {
        dtd += "<!ENTITY e" + QByteArray::number(i) + " \"";
        for (int k = 0; k < 10; ++k)
            dtd += "&e" + QByteArray::number(i - 1) + ';';
        dtd += "\">";
    }
    return "<?xml version='1.0'?>\n<!DOCTYPE dictionary [" + dtd + "]>\n<dictionary>\n"
           + row("&e" + QByteArray::number(levels) + ';', "b") + footer;
}

// One entity just under the reader's own limit, referred to very often.
QByteArray wideBomb(int references)
{
    return "<?xml version='1.0'?>\n<!DOCTYPE dictionary [<!ENTITY big \"" + QByteArray(4000, 'x')
           + "\">]>\n<dictionary>\n" + row(QByteArray("&big;").repeated(references), "b") + footer;
}

// Every row as one text, sorted.
QStringList joined(const QList<WordRow> &rows)
{
    QStringList out;
    out.reserve(rows.size());
    for (const WordRow &r : rows) {
        QString line;
        for (const auto &c : r.cells)
            line += (c ? *c : QStringLiteral("<none>")) + u'|';
        out.append(line);
    }
    out.sort();
    return out;
}

// What a sound cell without an item reads as.
const QString none = QStringLiteral("<none>");

// Files that are no list: empty, not XML, broken, badly encoded; and what
// still loads: undefined code page bytes, a byte-order mark, CRLF.
void addBrokenFileRows()
{
    const QByteArray good =
            header("utf8") + row("dom", "house", "house.wav") + row("pes", "dog") + footer;
    QTest::newRow("empty file") << QByteArray() << true << 0 << QString() << QString();
    QTest::newRow("not XML") << QByteArray("just some words\n") << true << 0 << QString()
                             << QString();
    QTest::newRow("mismatched tags")
            << header("utf8") + "<words>\n <sk>dom</en>\n <en>house</sk>\n</words>\n" + footer
            << true << 0 << QString() << QString();
    QTest::newRow("truncated") << good.left(good.size() - 30) << true << 0 << QString()
                               << QString();
    QTest::newRow("cut inside a character")
            << header("utf8") + "<words>\n <sk>\xc5" << true << 0 << QString() << QString();
    QTest::newRow("bad UTF-8") << header("utf8") + row("a\xc3\x28z", "b") + footer << true << 0
                               << QString() << QString();
    QTest::newRow("UTF-8 surrogate") << header("utf8") + row("a\xed\xa0\x80z", "b") + footer << true
                                     << 0 << QString() << QString();
    QTest::newRow("NUL byte") << header("utf8") + row(QByteArray("a\0z", 3), "b") + footer << true
                              << 0 << QString() << QString();
    // bytes that code page 1250 leaves undefined still stand for one character each
    QTest::newRow("undefined code page bytes")
            << header("windows-1250") + row("a\x81\x83\x88\x90\x98z", "b") + footer << false << 1
            << QStringLiteral("a\u0081\u0083\u0088\u0090\u0098z") << none;
    QTest::newRow("unknown encoding") << header("x-unknown-1") + row("dom", "house") + footer
                                      << true << 0 << QString() << QString();
    QTest::newRow("byte-order mark") << "\xef\xbb\xbf" + good << false << 2 << QStringLiteral("dom")
                                     << QStringLiteral("house.wav");
    QByteArray crlf = header("windows-1250") + row("m\xe1ma\nmama", "mum", "a\nb.wav") + footer;
    crlf.replace("\n", "\r\n");
    QTest::newRow("CRLF line ends")
            << crlf << false << 1 << QStringLiteral("m\u00e1ma\nmama") << QStringLiteral("a b.wav");
}

void addNestingRows()
{
    // Elements nest at most 256 deep (the document element at depth 1): a
    // row's word is all text inside it, rows inside rows included, so deeper
    // nesting would make the texts grow with the square of the file.
    QTest::newRow("deeply nested")
            << "<?xml version='1.0'?><d>" + QByteArray("<x>").repeated(100000) + row("dom", "house")
                       + QByteArray("</x>").repeated(100000) + "</d>"
            << true << 0 << QString() << QString();
    QTest::newRow("deeply nested words")
            << "<?xml version='1.0'?><d>" + QByteArray("<words>").repeated(100000)
                       + QByteArray("</words>").repeated(100000) + "</d>"
            << true << 0 << QString() << QString();
    QTest::newRow("nested 256 deep")
            << "<?xml version='1.0'?><d>" + QByteArray("<x>").repeated(253) + row("dom", "house")
                       + QByteArray("</x>").repeated(253) + "</d>"
            << false << 1 << QStringLiteral("dom") << none;
    QTest::newRow("nested 257 deep")
            << "<?xml version='1.0'?><d>" + QByteArray("<x>").repeated(254) + row("dom", "house")
                       + QByteArray("</x>").repeated(254) + "</d>"
            << true << 0 << QString() << QString();
    QTest::newRow("nested 257 deep, CDATA")
            << "<?xml version='1.0'?><d>" + QByteArray("<x>").repeated(254)
                       + row("<![CDATA[dom]]>", "house") + QByteArray("</x>").repeated(254) + "</d>"
            << true << 0 << QString() << QString();
    QTest::newRow("rows nested around text")
            << "<?xml version='1.0'?><d>" + QByteArray("<words><sk>").repeated(2000)
                       + QByteArray(100 * 1024, 'x') + QByteArray("</sk></words>").repeated(2000)
                       + "</d>"
            << true << 0 << QString() << QString();
    QTest::newRow("unclosed nesting")
            << "<?xml version='1.0'?><d>" + QByteArray("<x>").repeated(100000) << true << 0
            << QString() << QString();
}

void addAttributeRows()
{
    // At most 256 attributes on an element and 256 namespace declarations in
    // scope: the XML reader compares each with all the others.
    const auto attributes = [](int count, const char *form) {
        QByteArray out;
        for (int i = 0; i < count; ++i)
            out += ' ' + QByteArray(form).replace("%", QByteArray::number(i));
        return out;
    };
    const auto withAttributes = [&](const QByteArray &list, const QByteArray &words) {
        return "<?xml version='1.0'?><d" + list + "><words" + words + "><sk>dom</sk><en>house</en>"
               + "</words></d>";
    };
    QTest::newRow("256 attributes") << withAttributes({}, attributes(256, "a%='1'")) << false << 1
                                    << QStringLiteral("dom") << none;
    QTest::newRow("1000 attributes") << withAttributes({}, attributes(1000, "a%='1'")) << true << 0
                                     << QString() << QString();
    QTest::newRow("1000 attributes, CDATA")
            << withAttributes({}, attributes(1000, "a%='1'")) + "<![CDATA[x]]>" << true << 0
            << QString() << QString();
    QTest::newRow("256 namespace declarations")
            << withAttributes(attributes(200, "xmlns:p%='urn:%'"), attributes(56, "xmlns:q%='u'"))
            << false << 1 << QStringLiteral("dom") << none;
    QTest::newRow("257 namespace declarations")
            << withAttributes(attributes(200, "xmlns:p%='urn:%'"), attributes(57, "xmlns:q%='u'"))
            << true << 0 << QString() << QString();
    QByteArray definitions;
    for (int i = 0; i < 256; ++i)
        definitions += "<!ATTLIST en a" + QByteArray::number(i) + " CDATA #IMPLIED>";
    QTest::newRow("256 attributes defined by the DTD")
            << "<?xml version='1.0'?>\n<!DOCTYPE d [" + definitions + "]>\n<d>"
                       + row("dom", "house") + "</d>"
            << false << 1 << QStringLiteral("dom") << none;
    QTest::newRow("257 attributes defined by the DTD")
            << "<?xml version='1.0'?>\n<!DOCTYPE d [" + definitions
                       + "<!ATTLIST sk b CDATA 'x'>]>\n<d>" + row("dom", "house") + "</d>"
            << true << 0 << QString() << QString();
    QTest::newRow("1000 prefixed attributes")
            << withAttributes(attributes(200, "xmlns:p%='urn:%'"), attributes(1000, "p0:a%='1'"))
            << true << 0 << QString() << QString();
}

// Entities: small, exponential, wide, undeclared, external.
void addEntityRows()
{
    QTest::newRow("small entity")
            << "<?xml version='1.0'?>\n<!DOCTYPE d [<!ENTITY h \"house\">]>\n<d>"
                       + row("dom", "&h;") + "</d>"
            << false << 1 << QStringLiteral("dom") << none;
    QTest::newRow("billion laughs") << bomb(9) << true << 0 << QString() << QString();
    QTest::newRow("wide entity bomb") << wideBomb(100000) << true << 0 << QString() << QString();
    QTest::newRow("undeclared entity")
            << header("utf8") + row("&nbsp;", "b") + footer << true << 0 << QString() << QString();
    QTest::newRow("external entity") << "<?xml version='1.0'?>\n<!DOCTYPE d [<!ENTITY x SYSTEM "
                                        "\"file:///etc/hostname\">]>\n<d>"
                                                + row("&x;", "b") + "</d>"
                                     << false << 1 << QString() << none;
}

} // namespace

class TstHostileWordList : public QObject
{
    Q_OBJECT

private slots:
    void init() { SoundPlayer::setRecorder(nullptr); }
    void loads_data();
    void loads();
    void millionRows();
    void soundNamesOutsideTheSoundDirectory();
};

void TstHostileWordList::loads_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<bool>("warns");
    QTest::addColumn<int>("rows");
    QTest::addColumn<QString>("firstSk"); // of the first row, when it loads
    QTest::addColumn<QString>("firstEnSound");

    addBrokenFileRows();
    addNestingRows();
    addAttributeRows();
    addEntityRows();
}

void TstHostileWordList::loads()
{
    QFETCH(QByteArray, file);
    QFETCH(bool, warns);
    QFETCH(int, rows);
    QFETCH(QString, firstSk);
    QFETCH(QString, firstEnSound);

    ConfigDirScope scope;
    const QString list = scope.path(QStringLiteral("words.xml"));
    QVERIFY(writeFile(list, file));

    // A box the constructor shows is answered inside its own event loop.
    ModalAnswerer boxes;
    boxes.then([](QMessageBox *box) { box->accept(); });
    dictionary *window = dictionary::instance();
    QVERIFY2(boxes.texts.size() <= 1, qPrintable(boxes.texts.join(u" / ")));
    const QString warning = boxes.texts.value(0);

    if (warns) {
        QVERIFY2(warning.startsWith(u"XML parsing error: "), qPrintable(warning));
        QVERIFY(warning.contains(u"The data will be deleted in a XML file after saving it."));
    } else {
        QVERIFY2(warning.isEmpty(), qPrintable(warning));
    }
    QTableWidget *table = window->ui.tableWords;
    QCOMPARE(table->rowCount(), rows);
    if (rows > 0) {
        QCOMPARE(cellText(table, 0, WordRow::Slovak), firstSk);
        QCOMPARE(cellText(table, 0, WordRow::EnglishSound), firstEnSound);
    }
    // loading never changes the file
    QCOMPARE(readFile(list), file);
    if (warns) {
        const QStringList copies =
                QDir(scope.dir()).entryList({QStringLiteral("words.xml.damaged-*")}, QDir::Files);
        QCOMPARE(copies.size(), 1);
        QCOMPARE(readFile(scope.path(copies.first())), file);
    }

    // closing saves the table over it, after keeping it as the backup
    delete window;
    QCOMPARE(readFile(scope.path(QStringLiteral("backup_words.xml"))), file);
    const wordlist::ReadResult saved = wordlist::readWordList(readFile(list));
    QVERIFY(saved.ok);
    QCOMPARE(saved.rows.size(), qsizetype(rows));
}

// A list of a million rows loads whole and is saved with every row as it was.
void TstHostileWordList::millionRows()
{
    ConfigDirScope scope;
    const int count = 1000000;
    QStringList expected;
    QByteArray file;
    {
        QList<WordRow> rows;
        rows.reserve(count);
        for (int i = 0; i < count; ++i) {
            WordRow r;
            r.cells[WordRow::Slovak] = QStringLiteral("slovo \u010d %1").arg(i);
            r.cells[WordRow::English] = QStringLiteral("word %1").arg(i);
            if (i % 2)
                r.cells[WordRow::EnglishSound] = QStringLiteral("w%1.wav").arg(i);
            rows.append(std::move(r));
        }
        file = wordlist::writeWordList(rows, QStringLiteral("windows-1250"),
                                       QStringLiteral("words"));
        expected = joined(rows);
    }
    const QString list = scope.path(QStringLiteral("words.xml"));
    QVERIFY(writeFile(list, file));

    dictionary *window = dictionary::instance();
    QCOMPARE(window->ui.tableWords->rowCount(), count);
    delete window;

    QCOMPARE(readFile(scope.path(QStringLiteral("backup_words.xml"))), file);
    const wordlist::ReadResult saved = wordlist::readWordList(readFile(list));
    QVERIFY(saved.ok);
    QCOMPARE(joined(saved.rows), expected); // in whatever order the table sorted them
}

// Sound names are kept as they stand, also names that lead out of the sound
// directory; such a name plays nothing (a bare one in the same list still
// does), and removing the attachment touches no file. A backslash is an
// ordinary character of a file name: "..\outside.wav" names a file inside the
// sound directory.
void TstHostileWordList::soundNamesOutsideTheSoundDirectory()
{
    ConfigDirScope scope;
    const QString outside = scope.path(QStringLiteral("outside.wav"));
    QVERIFY(writeFile(outside, "RIFF-not-really"));
    const QByteArray file =
            header("utf8") + row("abs", "abs", "/etc/hostname") + row("dom", "house", "house.wav")
            + row("tam", "there", "../../../../../../../../etc/hostname")
            + row("von", "out", "../outside.wav") + row("win", "win", "..\\outside.wav") + footer;
    QVERIFY(writeFile(scope.path(QStringLiteral("words.xml")), file));

    QStringList played;
    SoundPlayer::setRecorder([&](const QString &path) { played << path; });
    dictionary *window = dictionary::instance();
    QTableWidget *table = window->ui.tableWords;
    table->sortItems(0);
    QCOMPARE(table->rowCount(), 5);
    QCOMPARE(cellText(table, 0, WordRow::EnglishSound), QStringLiteral("/etc/hostname"));
    QCOMPARE(cellText(table, 4, WordRow::EnglishSound), QStringLiteral("..\\outside.wav"));

    for (int r = 0; r < 5; ++r) {
        table->setCurrentCell(r, WordRow::English);
        window->on_playSound_pressed();
    }
    QCOMPARE(played, QStringList({window->soundDir + QStringLiteral("house.wav"),
                                  window->soundDir + QStringLiteral("..\\outside.wav")}));

    table->setCurrentCell(3, WordRow::English);
    ModalAnswerer boxes;
    boxes.then([](QMessageBox *box) {
        const QList<QAbstractButton *> buttons = box->buttons();
        for (QAbstractButton *b : buttons)
            if (b->text() == u"&Yes")
                b->click();
    });
    window->on_delSound_clicked();
    QCOMPARE(cellText(table, 3, WordRow::EnglishSound), QStringLiteral("<none>"));
    QCOMPARE(readFile(outside), QByteArray("RIFF-not-really"));
    delete window;
    SoundPlayer::setRecorder(nullptr);

    const QByteArray saved = readFile(scope.path(QStringLiteral("words.xml")));
    QVERIFY(saved.contains("soundFile=\"/etc/hostname\""));
    QVERIFY(saved.contains("soundFile=\"../../../../../../../../etc/hostname\""));
    QVERIFY(saved.contains("soundFile=\"..\\outside.wav\""));
    QVERIFY(!saved.contains("soundFile=\"../outside.wav\""));
}

QTEST_MAIN(TstHostileWordList)
#include "tst_hostile_wordlist.moc"
