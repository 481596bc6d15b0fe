// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// A character that XML cannot hold (a control character other than tab, line
// feed and carriage return, U+FFFE, U+FFFF, half of a surrogate pair), typed
// or pasted into any cell, is saved as "?" in every encoding: the list loads
// again with all its rows.
#include <QComboBox>
#include <QTest>

#include "app/dictionary.h"
#include "testsupport.h"
#include "wordlist/generalreader.h"
#include "wordlist/wordlistfile.h"

using namespace TestSupport;
using wordlist::WordRow;

// Runs 132 cases, 11 characters in 4 columns and 3 encodings, through a full save and load of the
// word list. The data function supplies the character, the column and the encoding; the test puts
// the character into the middle one of three rows and saves from the window. It then checks the
// result twice, first by parsing the saved bytes directly and then by letting the window load the
// list again.
class TstXmlChars : public QObject
{
    Q_OBJECT

private slots:
    void savedAsQuestionMark_data();
    void savedAsQuestionMark();
};

void TstXmlChars::savedAsQuestionMark_data()
{
    QTest::addColumn<QString>("character");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("encoding");
    // Kept as UTF-16 code units, since a C string would end at U+0000 and cannot hold half of a
    // surrogate pair. The two halves here would form one valid character, U+1F600, if they stood
    // together.
    const QList<std::pair<const char *, char16_t>> characters = {{"U+0000", 0x0000},
                                                                 {"U+0001", 0x0001},
                                                                 {"U+0008", 0x0008},
                                                                 {"U+000B", 0x000B},
                                                                 {"U+000C", 0x000C},
                                                                 {"U+001B", 0x001B},
                                                                 {"U+001F", 0x001F},
                                                                 {"U+FFFE", 0xFFFE},
                                                                 {"U+FFFF", 0xFFFF},
                                                                 {"lone high surrogate", 0xD83D},
                                                                 {"lone low surrogate", 0xDE00}};
    // In the order of the table's columns, which is also the order of the cells in a row read
    // back, so one index serves both.
    const char *columns[] = {"sk", "en", "sk sound", "en sound"};
    for (const char *encoding : {"windows-1250", "iso8859-2", "utf8"}) {
        for (int column = 0; column < 4; ++column) {
            for (const auto &[name, c] : characters) {
                QTest::addRow("%s %s %s", name, columns[column], encoding)
                        << QString(QChar(c)) << column << QString::fromLatin1(encoding);
            }
        }
    }
}

void TstXmlChars::savedAsQuestionMark()
{
    QFETCH(QString, character);
    QFETCH(int, column);
    QFETCH(QString, encoding);
    ConfigDirScope scope;
    dictionary *w = dictionary::instance();
    QTableWidget *table = w->ui.tableWords;
    const QStringList plain = {QStringLiteral("dom"), QStringLiteral("house"),
                               QStringLiteral("dom.wav"), QStringLiteral("house.wav")};
    table->setRowCount(3);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c)
            table->setItem(r, c, new QTableWidgetItem(plain[c] + QString::number(r)));
    // The character stands between two letters, so text cut off at it or a character dropped
    // without "?" shows up: "a", "ab" and "a?b" all differ. Rows 0 and 2 stay plain and show that
    // the neighbours survive.
    table->item(1, column)->setText(QStringLiteral("a") + character + QStringLiteral("b"));
    w->ui.coding->setCurrentText(encoding);
    w->saveWords();

    const QByteArray bytes = readFile(scope.path(QStringLiteral("words.xml")));
    const wordlist::ReadResult read = wordlist::readWordListXml(bytes);
    QVERIFY2(read.ok, qPrintable(read.errorMessage));
    QCOMPARE(read.rows.size(), 3);
    // The cell is optional, so this fails for a missing cell as well as for a wrong text.
    QCOMPARE(read.rows[1].cells[size_t(column)], std::optional<QString>(QStringLiteral("a?b")));

    // and the window loads it again
    w->on_radioSlovicka_clicked(true);
    QCOMPARE(table->rowCount(), 3);
    QStringList texts;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c)
            texts << table->item(r, c)->text();
    QStringList expected;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c)
            expected << (r == 1 && c == column ? QStringLiteral("a?b")
                                               : plain[c] + QString::number(r));
    // Both lists are sorted, so the comparison of the 12 texts does not depend on the order in
    // which the window shows the loaded rows.
    texts.sort();
    expected.sort();
    QCOMPARE(texts, expected);
    delete w;
}

QTEST_MAIN(TstXmlChars)
#include "tst_xmlchars.moc"
