// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// A list of a few megabytes, which is read and written in parts at the same
// time: loaded and saved as one piece, and read by the general reader when
// it leaves the written form somewhere.

#include <QHeaderView>
#include <QLocale>
#include <QRandomGenerator>
#include <QTableWidget>
#include <QTest>

#include <memory>

#include "app/dictionary.h"
#include "modalanswerer.h"
#include "tablecells.h"
#include "testsupport.h"
#include "wordlist/generalreader.h"
#include "wordlist/wordlistfile.h"
#include "wordlist/writtenform.h"

using namespace TableCells;

class TstLargeList : public QObject
{
    Q_OBJECT

private slots:
    void largeListLoadsAndSavesAsOnePiece_data();
    void largeListLoadsAndSavesAsOnePiece();
    void largeListLeavingTheWrittenForm_data();
    void largeListLeavingTheWrittenForm();
};

void TstLargeList::largeListLoadsAndSavesAsOnePiece_data()
{
    QTest::addColumn<QString>("encoding");
    QTest::newRow("windows-1250") << QStringLiteral("windows-1250");
    QTest::newRow("utf8") << QStringLiteral("utf8");
}

void TstLargeList::largeListLoadsAndSavesAsOnePiece()
{
    // A list of a few megabytes is read and written in parts at the same
    // time: the table holds the general reader's rows of the file, and saving
    // it gives the writer's bytes for those rows.
    QFETCH(QString, encoding);
    const TestSupport::ConfigDirScope config;
    const QByteArray bytes =
            wordlist::writeWordList(largeRows(), encoding, QStringLiteral("words"));
    QVERIFY(bytes.size() > 2 * 1024 * 1024);
    const wordlist::ReadResult general = wordlist::readWordListXml(bytes);
    QVERIFY(general.ok);

    const std::unique_ptr<dictionary> w(dictionary::instance());
    QTableWidget *table = w->ui.tableWords;
    QVERIFY(TestSupport::writeFile(w->fileNameSlovicka, bytes));
    table->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    w->loadWords();
    QCOMPARE(rowsOf(table), plainRowsOf(general.rows));

    // The search's arrays of so many rows are built in parts too, once the
    // program is idle or else at the keystroke: the same cell either way.
    const QString lastWord = table->item(table->rowCount() - 1, 1)->text();
    for (const bool idleFirst : {false, true}) {
        w->loadWords();
        if (idleFirst) {
            w->show();
            QVERIFY(QTest::qWaitForWindowExposed(w.get()));
            QTest::qWait(50);
        }
        table->setCurrentCell(0, 0);
        w->on_searchLine_textChanged(lastWord);
        QCOMPARE(QPoint(table->currentRow(), table->currentColumn()), expectedHit(table, lastWord));
    }

    w->ui.coding->setCurrentText(encoding);
    w->saveWords();
    QCOMPARE(TestSupport::readFile(w->fileNameSlovicka),
             wordlist::writeWordList(general.rows, encoding, QStringLiteral("words")));
}

void TstLargeList::largeListLeavingTheWrittenForm_data()
{
    QTest::addColumn<double>("where");
    QTest::addColumn<bool>("broken");
    QTest::addColumn<QByteArray>("hiding");
    for (const double where : {0.0, 0.5, 0.999}) {
        const QByteArray at = QByteArray::number(where);
        QTest::newRow("comment at " + at) << where << false << QByteArray();
        QTest::newRow("mismatched tag at " + at) << where << true << QByteArray();
    }
    // Rows inside other markup, across the places where a large file is cut
    // into pieces that are read at the same time.
    QTest::newRow("rows in a comment") << 0.125 << false << QByteArray("<!--");
    QTest::newRow("rows in a comment from the first") << 0.0 << false << QByteArray("<!--");
    QTest::newRow("rows in a processing instruction") << 0.125 << false << QByteArray("<?note ");
    QTest::newRow("rows in a processing instruction from the first")
            << 0.0 << false << QByteArray("<?note ");
}

void TstLargeList::largeListLeavingTheWrittenForm()
{
    // A large list that leaves the written form in one place, first row,
    // middle or last row, is read by the general reader: a comment changes
    // nothing, a mismatched tag gives the parse warning and an empty table
    // whose sorting is as it was.
    QFETCH(double, where);
    QFETCH(bool, broken);
    QFETCH(QByteArray, hiding);
    const TestSupport::ConfigDirScope config;
    QByteArray bytes = wordlist::writeWordList(largeRows(), QStringLiteral("windows-1250"),
                                               QStringLiteral("words"));
    QVERIFY(wordlist::readWrittenForm(bytes));
    if (!hiding.isEmpty()) {
        // Most of the rows inside one comment or processing instruction, in
        // a file written by another program.
        bytes.replace("'", "\"");
        const qsizetype from =
                bytes.indexOf("\n<words>\n", qsizetype(double(bytes.size()) * where)) + 1;
        // From the first row, through the last but one.
        const qsizetype to = where == 0.0 ? bytes.lastIndexOf("\n<words>\n") + 1
                                          : bytes.indexOf("\n<words>\n", bytes.size() * 7 / 8) + 1;
        QVERIFY(from > 0 && to > from);
        QByteArray inside = bytes.mid(from, to - from);
        inside.replace('-', '_').replace("?>", "? >");
        bytes = bytes.first(from) + hiding + inside + (hiding == "<!--" ? "-->" : "?>")
                + bytes.sliced(to);
        QVERIFY(!wordlist::readWrittenForm(bytes));
    }
    const qsizetype row = bytes.indexOf("\n<words>\n", qsizetype(double(bytes.size()) * where)) + 1;
    QVERIFY(row > 0);
    if (broken)
        bytes.replace(bytes.indexOf("</words>", row), 8, "</word>");
    else if (hiding.isEmpty())
        bytes.insert(row, "<!-- a note -->\n");
    const wordlist::ReadResult general = wordlist::readWordListXml(bytes);
    QCOMPARE(general.ok, !broken);

    const std::unique_ptr<dictionary> w(dictionary::instance());
    QTableWidget *table = w->ui.tableWords;
    table->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    table->setSortingEnabled(false);
    QVERIFY(TestSupport::writeFile(w->fileNameSlovicka, bytes));
    const TestSupport::ModalAnswerer boxes;
    w->loadWords();
    QCOMPARE(boxes.texts.size(), broken ? 1 : 0);
    if (broken) {
        QCOMPARE(table->rowCount(), 0);
        QVERIFY(!table->isSortingEnabled());
        return;
    }
    QCOMPARE(rowsOf(table), plainRowsOf(general.rows));
}

QTEST_MAIN(TstLargeList)
#include "tst_largelist.moc"
