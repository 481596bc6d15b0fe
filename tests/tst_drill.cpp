// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include <QTest>

#include "app/dictionary.h"
#include "platform/crand.h"
#include "training/drill.h"
#include "windowfixture.h"

using namespace TestSupport;

// The drill's rules: judging an answer, the score, the order of the rows.
class TstDrill : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test finds a test's table by name: the slot with the _data suffix runs first, then the
    // test slot runs once for each row. Renaming one means renaming both.
    void answerJudging_data();
    void answerJudging();
    void score_data();
    void score();
    void sequentialRows_data();
    void sequentialRows();
    void randomRows_data();
    void randomRows();
};

void TstDrill::answerJudging_data()
{
    // Values in each row must follow the order and exact types of these columns, since QFETCH
    // looks them up by name and type.
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("correct");

    QTest::newRow("first part, other case") << u"dog,hound"_qs << u"Dog"_qs << true;
    QTest::newRow("second part, typed with spaces") << u"dog,hound"_qs << u" hound "_qs << true;
    QTest::newRow("second part in capitals") << u"dog,hound"_qs << u"HOUND"_qs << true;
    QTest::newRow("the whole list is no answer") << u"dog,hound"_qs << u"dog,hound"_qs << false;
    QTest::newRow("a longer word") << u"dog,hound"_qs << u"dogs"_qs << false;
    QTest::newRow("space after comma: first part") << u"dog, hound"_qs << u"dog"_qs << true;
    // Only the typed text loses its outer spaces. The list's second part stays " hound" with its
    // leading space, so "hound" does not equal it.
    QTest::newRow("space after comma: second part never matches")
            << u"dog, hound"_qs << u"hound"_qs << false;
    QTest::newRow("spaces only") << u"dog"_qs << u"   "_qs << false;
    // The trailing comma leaves an empty second part, which an empty answer would equal if it were
    // not refused.
    QTest::newRow("empty answer against an empty part") << u"dog,"_qs << u""_qs << false;
    QTest::newRow("empty expected") << u""_qs << u"dog"_qs << false;
    QTest::newRow("diacritics, other case") << u"žaba"_qs << u"ŽABA"_qs << true;
    QTest::newRow("diacritics count") << u"žaba"_qs << u"zaba"_qs << false;
    QTest::newRow("long vowel counts") << u"dom"_qs << u"dóm"_qs << false;
    QTest::newRow("tab and newline trimmed") << u"cat"_qs << u"\tcat\n"_qs << true;
}

void TstDrill::answerJudging()
{
    QFETCH(QString, expected);
    QFETCH(QString, typed);
    QFETCH(bool, correct);
    // The typed text goes first, although the table lists the expected one first. Both are
    // QString, so a swap would still compile.
    QCOMPARE(isAnswerCorrect(typed, expected), correct);
}

void TstDrill::score_data()
{
    QTest::addColumn<int>("correct");
    QTest::addColumn<int>("wrong");
    QTest::addColumn<int>("correctPercent");
    QTest::addColumn<int>("wrongPercent");

    QTest::newRow("one wrong") << 0 << 1 << 0 << 100;
    QTest::newRow("one right") << 1 << 0 << 100 << 0;
    QTest::newRow("1 of 3") << 1 << 2 << 33 << 67;
    // 12.5 becomes 13 and 87.5 becomes 88, so the two add up to 101: the wrong share cannot be
    // taken as 100 minus the right one.
    QTest::newRow("1 of 8, halves up on both sides") << 1 << 7 << 13 << 88;
    QTest::newRow("3 of 8") << 3 << 5 << 38 << 63;
    QTest::newRow("half") << 5 << 5 << 50 << 50;
    QTest::newRow("2 of 7") << 2 << 5 << 29 << 71;
}

void TstDrill::score()
{
    QFETCH(int, correct);
    QFETCH(int, wrong);
    const Score s = scoreFor(correct, wrong);
    // QTEST reads the expected value from the named column itself, so it needs no QFETCH.
    QTEST(s.correctPercent, "correctPercent");
    QTEST(s.wrongPercent, "wrongPercent");
    QCOMPARE(s.total, correct + wrong);
}

void TstDrill::sequentialRows_data()
{
    QTest::addColumn<int>("last");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("next");

    // -1 stands for no row shown yet.
    QTest::newRow("start") << -1 << 3 << 0;
    QTest::newRow("middle") << 0 << 3 << 1;
    QTest::newRow("last row wraps") << 2 << 3 << 0;
    // The result is the first row, not a remainder: (7 + 1) % 3 would give 2.
    QTest::newRow("rows deleted meanwhile") << 7 << 3 << 0;
    QTest::newRow("one row from start") << -1 << 1 << 0;
    QTest::newRow("one row again") << 0 << 1 << 0;
}

void TstDrill::sequentialRows()
{
    QFETCH(int, last);
    QFETCH(int, rows);
    QTEST(sequentialRow(last, rows), "next");
}

void TstDrill::randomRows_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<QList<int>>("picks");

    // from the generator's first values 16838, 5758, 10113, 17515
    QTest::newRow("one row") << 1 << QList<int>{0, 0, 0, 0};
    QTest::newRow("three rows") << 3 << QList<int>{1, 0, 0, 1};
    // The picks fit value * rows / 32768 rounded down: 16838 * 10 / 32768 is 5.1, so 5, where a
    // remainder would give 8.
    QTest::newRow("ten rows") << 10 << QList<int>{5, 1, 3, 5};
    QTest::newRow("hundred rows") << 100 << QList<int>{51, 17, 30, 53};
}

// Through the window, so that the order button and the generator are the
// ones the drill uses.
void TstDrill::randomRows()
{
    QFETCH(int, rows);
    QFETCH(QList<int>, picks);
    const WindowFixture fixture;
    dictionary *win = fixture.window();
    QVERIFY(win->ui.sortNahodne->isChecked());
    // Puts the generator back at its first value for each row of the table; draws left over from
    // the row before would shift the picks.
    CRand::reset();
    QList<int> got;
    for (int i = 0; i < picks.size(); ++i) {
        got << win->nextWordIndex(rows);
        // The window must also remember the row it just returned.
        QCOMPARE(win->wordIndex, got.last());
    }
    QCOMPARE(got, picks);
}

QTEST_MAIN(TstDrill)
#include "tst_drill.moc"
