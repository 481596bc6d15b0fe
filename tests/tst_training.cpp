// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include <QApplication>
#include <QHeaderView>
#include <QTest>

#include <memory>

#include "app/dictionary.h"
#include "platform/crand.h"
#include "platform/soundplayer.h"
#include "testsupport.h"
#include "training/answer.h"
#include "wordrows.h"

using namespace TestSupport;

class TstTraining : public QObject
{
    Q_OBJECT

private slots:
    void answerJudging_data();
    void answerJudging();
    void score_data();
    void score();
    void sequentialRows_data();
    void sequentialRows();
    void randomRows_data();
    void randomRows();

    void init();
    void cleanup();

    void emptyTableKeepsTheLastWord();
    void checkBeforeAnyWordIsWrong();
    void correctAnswerShowsTheNextWord();
    void wrongAnswerStaysOnTheWord();
    void enterChecksTheAnswer();
    void enterChecksFromTheFirstPress_data();
    void enterChecksFromTheFirstPress();
    void playButtonFollowsTheSoundCell();
    void soundNameOutsideTheSoundDirectoryPlaysNothing();
    void resetKeepsTheWordOnShow();
    void alphabeticalSortFollowsTheDirection();
    void alphabeticalSortOnlySorts();
    void directionChangeRestartsTheOrder();

private:
    void pick(const QString &answer);
    std::unique_ptr<ConfigDirScope> m_scope;
    dictionary *w = nullptr;
    QStringList m_played;
};

void TstTraining::answerJudging_data()
{
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("correct");

    QTest::newRow("first part, other case") << u"dog,hound"_qs << u"Dog"_qs << true;
    QTest::newRow("second part, typed with spaces") << u"dog,hound"_qs << u" hound "_qs << true;
    QTest::newRow("second part in capitals") << u"dog,hound"_qs << u"HOUND"_qs << true;
    QTest::newRow("the whole list is no answer") << u"dog,hound"_qs << u"dog,hound"_qs << false;
    QTest::newRow("a longer word") << u"dog,hound"_qs << u"dogs"_qs << false;
    QTest::newRow("space after comma: first part") << u"dog, hound"_qs << u"dog"_qs << true;
    QTest::newRow("space after comma: second part never matches")
            << u"dog, hound"_qs << u"hound"_qs << false;
    QTest::newRow("spaces only") << u"dog"_qs << u"   "_qs << false;
    QTest::newRow("empty answer against an empty part") << u"dog,"_qs << u""_qs << false;
    QTest::newRow("empty expected") << u""_qs << u"dog"_qs << false;
    QTest::newRow("diacritics, other case") << u"žaba"_qs << u"ŽABA"_qs << true;
    QTest::newRow("diacritics count") << u"žaba"_qs << u"zaba"_qs << false;
    QTest::newRow("long vowel counts") << u"dom"_qs << u"dóm"_qs << false;
    QTest::newRow("tab and newline trimmed") << u"cat"_qs << u"\tcat\n"_qs << true;
}

void TstTraining::answerJudging()
{
    QFETCH(QString, expected);
    QFETCH(QString, typed);
    QFETCH(bool, correct);
    QCOMPARE(isAnswerCorrect(typed, expected), correct);
}

void TstTraining::score_data()
{
    QTest::addColumn<int>("correct");
    QTest::addColumn<int>("wrong");
    QTest::addColumn<int>("correctPercent");
    QTest::addColumn<int>("wrongPercent");

    QTest::newRow("one wrong") << 0 << 1 << 0 << 100;
    QTest::newRow("one right") << 1 << 0 << 100 << 0;
    QTest::newRow("1 of 3") << 1 << 2 << 33 << 67;
    QTest::newRow("1 of 8, halves up on both sides") << 1 << 7 << 13 << 88;
    QTest::newRow("3 of 8") << 3 << 5 << 38 << 63;
    QTest::newRow("half") << 5 << 5 << 50 << 50;
    QTest::newRow("2 of 7") << 2 << 5 << 29 << 71;
}

void TstTraining::score()
{
    QFETCH(int, correct);
    QFETCH(int, wrong);
    const Score s = scoreFor(correct, wrong);
    QTEST(s.correctPercent, "correctPercent");
    QTEST(s.wrongPercent, "wrongPercent");
    QCOMPARE(s.total, correct + wrong);
}

void TstTraining::sequentialRows_data()
{
    QTest::addColumn<int>("last");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("next");

    QTest::newRow("start") << -1 << 3 << 0;
    QTest::newRow("middle") << 0 << 3 << 1;
    QTest::newRow("last row wraps") << 2 << 3 << 0;
    QTest::newRow("rows deleted meanwhile") << 7 << 3 << 0;
    QTest::newRow("one row from start") << -1 << 1 << 0;
    QTest::newRow("one row again") << 0 << 1 << 0;
}

void TstTraining::sequentialRows()
{
    QFETCH(int, last);
    QFETCH(int, rows);
    QTEST(sequentialRow(last, rows), "next");
}

void TstTraining::randomRows_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<QList<int>>("picks");

    // from the generator's first values 16838, 5758, 10113, 17515
    QTest::newRow("one row") << 1 << QList<int>{0, 0, 0, 0};
    QTest::newRow("three rows") << 3 << QList<int>{1, 0, 0, 1};
    QTest::newRow("ten rows") << 10 << QList<int>{5, 1, 3, 5};
    QTest::newRow("hundred rows") << 100 << QList<int>{51, 17, 30, 53};
}

// Through the window, so that the order button and the generator are the
// ones the drill uses.
void TstTraining::randomRows()
{
    QFETCH(int, rows);
    QFETCH(QList<int>, picks);
    ConfigDirScope scope;
    dictionary *win = dictionary::instance();
    QVERIFY(win->ui.sortNahodne->isChecked());
    CRand::reset();
    QList<int> got;
    for (int i = 0; i < picks.size(); ++i) {
        got << win->nextWordIndex(rows);
        QCOMPARE(win->wordIndex, got.last());
    }
    QCOMPARE(got, picks);
    delete win;
}

void TstTraining::init()
{
    // the pure functions need no window
    static const QList<QByteArray> pure{"answerJudging", "score", "sequentialRows", "randomRows"};
    if (pure.contains(QTest::currentTestFunction()))
        return;
    m_scope = std::make_unique<ConfigDirScope>();
    w = dictionary::instance();
    m_played.clear();
    SoundPlayer::setRecorder([this](const QString &path) { m_played << path; });
    w->show();
    QVERIFY(QTest::qWaitForWindowActive(w));
    fillWordTable(w->ui.tableWords,
                  {
                          {u"pes"_qs, u"dog,hound"_qs, u"pes.wav"_qs, u"dog.wav"_qs},
                          {u"mačka"_qs, u"cat"_qs, std::nullopt, u"cat.wav"_qs},
                          {u"dom"_qs, u"house"_qs, u""_qs, std::nullopt},
                  });
    // sequential order, so that the rows come in table order
    w->ui.sortAbeceda->setChecked(true);
}

void TstTraining::cleanup()
{
    SoundPlayer::setRecorder({});
    delete w;
    w = nullptr;
    m_scope.reset();
}

void TstTraining::pick(const QString &answer)
{
    w->ui.lineEdit->setText(answer);
    QTest::mouseClick(w->ui.checkButton, Qt::LeftButton);
}

void TstTraining::emptyTableKeepsTheLastWord()
{
    QTest::mouseClick(w->ui.GoButton, Qt::LeftButton);
    QCOMPARE(w->ui.showWord->text(), u"pes"_qs);
    w->ui.tableWords->setRowCount(0);
    QTest::mouseClick(w->ui.GoButton, Qt::LeftButton);
    QCOMPARE(w->ui.showWord->text(), u"Dictionary is empty"_qs);
    QCOMPARE(w->expectedAnswer, u"dog,hound"_qs);
    QVERIFY(w->ui.skusajPlay->isEnabled());
    pick(u"hound"_qs);
    QCOMPARE(w->correctCount, 1);
    QCOMPARE(w->ui.showWord->text(), u"Dictionary is empty"_qs);
}

void TstTraining::checkBeforeAnyWordIsWrong()
{
    pick(u"anything"_qs);
    QCOMPARE(w->ui.vyhodnot->text(), u"0%"_qs);
    QCOMPARE(w->ui.vyhodnotZle->text(), u"100%"_qs);
    QCOMPARE(w->ui.summ->text(), u"1"_qs);
    QCOMPARE(m_played, QStringList{w->soundDir + u"../bad.wav"_qs});
}

void TstTraining::correctAnswerShowsTheNextWord()
{
    QTest::mouseClick(w->ui.GoButton, Qt::LeftButton);
    QCOMPARE(w->ui.showWord->text(), u"pes"_qs);
    pick(u" DOG "_qs);
    QCOMPARE(w->ui.showWord->text(), u"mačka"_qs);
    QCOMPARE(w->expectedAnswer, u"cat"_qs);
    QCOMPARE(w->wordIndex, 1);
    QCOMPARE(w->ui.vyhodnot->text(), u"100%"_qs);
    QCOMPARE(w->ui.vyhodnotZle->text(), u"0%"_qs);
    QCOMPARE(w->ui.summ->text(), u"1"_qs);
    QCOMPARE(m_played, QStringList{w->soundDir + u"../great.wav"_qs});
    // the old answer stays, selected, in the focused field
    QCOMPARE(QApplication::focusWidget(), w->ui.lineEdit);
    QCOMPARE(w->ui.lineEdit->selectedText(), u" DOG "_qs);
}

void TstTraining::wrongAnswerStaysOnTheWord()
{
    QTest::mouseClick(w->ui.GoButton, Qt::LeftButton);
    pick(u"dogs"_qs);
    pick(u"dog,hound"_qs);
    pick(u"hound"_qs);
    QCOMPARE(w->correctCount, 1);
    QCOMPARE(w->wrongCount, 2);
    QCOMPARE(w->ui.vyhodnot->text(), u"33%"_qs);
    QCOMPARE(w->ui.vyhodnotZle->text(), u"67%"_qs);
    QCOMPARE(w->ui.summ->text(), u"3"_qs);
    QCOMPARE(w->ui.showWord->text(), u"mačka"_qs);
    const QString bad = w->soundDir + u"../bad.wav"_qs;
    QCOMPARE(m_played, (QStringList{bad, bad, w->soundDir + u"../great.wav"_qs}));
    for (int i = 0; i < 5; ++i)
        pick(u"x"_qs);
    QCOMPARE(w->ui.vyhodnot->text(), u"13%"_qs);
    QCOMPARE(w->ui.vyhodnotZle->text(), u"88%"_qs);
    QCOMPARE(w->ui.summ->text(), u"8"_qs);
    QCOMPARE(w->ui.showWord->text(), u"mačka"_qs);
    QCOMPARE(w->ui.lineEdit->selectedText(), u"x"_qs);
}

// Enter in the answer field reaches the check button through the dialog's
// default-button logic: once the check button (the page's only auto-default
// button) has had the focus, it stays the default.
void TstTraining::enterChecksTheAnswer()
{
    QTest::mouseClick(w->ui.GoButton, Qt::LeftButton);
    pick(u"wrong"_qs);
    QCOMPARE(w->wrongCount, 1);
    QVERIFY(w->ui.checkButton->isDefault());
    QCOMPARE(QApplication::focusWidget(), w->ui.lineEdit);
    QTest::keyClicks(w->ui.lineEdit, u"dog"_qs); // replaces the selected text
    QTest::keyClick(w->ui.lineEdit, Qt::Key_Return);
    QCOMPARE(w->wrongCount, 1);
    QCOMPARE(w->correctCount, 1);
    QCOMPARE(w->ui.showWord->text(), u"mačka"_qs);
    QCOMPARE(QApplication::focusWidget(), w->ui.lineEdit);
    QCOMPARE(w->ui.lineEdit->selectedText(), u"dog"_qs);
    QVERIFY(w->isVisible());
}

void TstTraining::enterChecksFromTheFirstPress_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::newRow("Enter") << int(Qt::Key_Return) << Qt::KeyboardModifiers();
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter)
                                  << Qt::KeyboardModifiers(Qt::KeypadModifier);
}

// A new user who types the answer and presses Enter, before Check has ever
// had the focus, gets the check of a click on Check, and only one.
void TstTraining::enterChecksFromTheFirstPress()
{
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QCOMPARE(w->ui.tabWidget->currentIndex(), 0);
    QTest::mouseClick(w->ui.GoButton, Qt::LeftButton); // pes
    QCOMPARE(QApplication::focusWidget(), w->ui.lineEdit);
    QTest::keyClicks(w->ui.lineEdit, u"dog"_qs);
    QTest::keyClick(w->ui.lineEdit, Qt::Key(key), modifiers);
    QCOMPARE(w->correctCount, 1);
    QCOMPARE(w->wrongCount, 0);
    QCOMPARE(w->ui.summ->text(), u"1"_qs);
    QCOMPARE(w->ui.showWord->text(), u"mačka"_qs);
    QCOMPARE(m_played, QStringList{w->soundDir + u"../great.wav"_qs});
    QCOMPARE(QApplication::focusWidget(), w->ui.lineEdit);
    QCOMPARE(w->ui.lineEdit->selectedText(), u"dog"_qs);

    // and again, now wrong: the same word stays
    QTest::keyClicks(w->ui.lineEdit, u"dog"_qs);
    QTest::keyClick(w->ui.lineEdit, Qt::Key(key), modifiers);
    QCOMPARE(w->wrongCount, 1);
    QCOMPARE(w->ui.summ->text(), u"2"_qs);
    QCOMPARE(w->ui.showWord->text(), u"mačka"_qs);
    QVERIFY(w->isVisible());
}

void TstTraining::playButtonFollowsTheSoundCell()
{
    QTest::mouseClick(w->ui.GoButton, Qt::LeftButton); // pes, pes.wav
    QVERIFY(w->ui.skusajPlay->isEnabled());
    QCOMPARE(w->shownWordSound, w->soundDir + u"pes.wav"_qs);
    QTest::mouseClick(w->ui.skusajPlay, Qt::LeftButton);
    QCOMPARE(m_played, QStringList{w->soundDir + u"pes.wav"_qs});

    QTest::mouseClick(w->ui.GoButton, Qt::LeftButton); // mačka, no Slovak sound
    QVERIFY(!w->ui.skusajPlay->isEnabled());
    QVERIFY(w->shownWordSound.isEmpty());

    QTest::mouseClick(w->ui.GoButton, Qt::LeftButton); // dom, an empty sound cell
    QVERIFY(w->ui.skusajPlay->isEnabled());
    QCOMPARE(w->shownWordSound, w->soundDir);

    // the other direction uses the English sound column
    w->ui.radioEn->click();
    QTest::mouseClick(w->ui.GoButton, Qt::LeftButton);
    QCOMPARE(w->ui.showWord->text(), u"cat"_qs); // sorted by English: cat, dog,hound, house
    QCOMPARE(w->expectedAnswer, u"mačka"_qs);
    QCOMPARE(w->shownWordSound, w->soundDir + u"cat.wav"_qs);
    QCOMPARE(QApplication::focusWidget(), w->ui.lineEdit);
}

void TstTraining::soundNameOutsideTheSoundDirectoryPlaysNothing()
{
    const QStringList names{u"../words.xml"_qs, u"sub/a.wav"_qs, u".."_qs, u"."_qs,
                            u"/etc/passwd"_qs};
    for (const QString &name : names) {
        w->ui.tableWords->item(0, 2)->setText(name);
        w->wordIndex = -1;
        QTest::mouseClick(w->ui.GoButton, Qt::LeftButton);
        QCOMPARE(w->ui.showWord->text(), u"pes"_qs);
        QVERIFY2(w->shownWordSound.isEmpty(), qPrintable(name));
        QTest::mouseClick(w->ui.skusajPlay, Qt::LeftButton);
    }
    QVERIFY(m_played.isEmpty());
}

void TstTraining::resetKeepsTheWordOnShow()
{
    QTest::mouseClick(w->ui.GoButton, Qt::LeftButton);
    pick(u"wrong"_qs);
    QTest::mouseClick(w->ui.resetButton, Qt::LeftButton);
    QCOMPARE(w->correctCount, 0);
    QCOMPARE(w->wrongCount, 0);
    QCOMPARE(w->ui.vyhodnot->text(), u"0%"_qs);
    QCOMPARE(w->ui.vyhodnotZle->text(), u"0%"_qs);
    QCOMPARE(w->ui.summ->text(), u"0"_qs);
    QCOMPARE(w->ui.showWord->text(), u"pes"_qs);
    QCOMPARE(w->ui.lineEdit->text(), u"wrong"_qs);
    QCOMPARE(w->expectedAnswer, u"dog,hound"_qs);
    QCOMPARE(w->wordIndex, 0);
    pick(u"dog"_qs);
    QCOMPARE(w->ui.vyhodnot->text(), u"100%"_qs);
    QCOMPARE(w->ui.summ->text(), u"1"_qs);
}

void TstTraining::alphabeticalSortFollowsTheDirection()
{
    QTableWidget *table = w->ui.tableWords;
    w->ui.sortAbeceda->click();
    QCOMPARE(columnTexts(table, 0), (QStringList{u"dom"_qs, u"mačka"_qs, u"pes"_qs}));
    // whole rows move, the hidden sound cells with them
    QCOMPARE(columnTexts(table, 2), (QStringList{u""_qs, u"<none>"_qs, u"pes.wav"_qs}));
    QCOMPARE(table->horizontalHeader()->sortIndicatorSection(), 0);
    QCOMPARE(table->horizontalHeader()->sortIndicatorOrder(), Qt::AscendingOrder);

    w->ui.radioEn->click();
    QCOMPARE(columnTexts(table, 1), (QStringList{u"cat"_qs, u"dog,hound"_qs, u"house"_qs}));
    QCOMPARE(columnTexts(table, 3), (QStringList{u"cat.wav"_qs, u"dog.wav"_qs, u"<none>"_qs}));
    QCOMPARE(table->horizontalHeader()->sortIndicatorSection(), 1);

    // in random order a change of direction leaves the rows alone
    w->ui.sortNahodne->click();
    w->ui.radioSk->click();
    QCOMPARE(columnTexts(table, 1), (QStringList{u"cat"_qs, u"dog,hound"_qs, u"house"_qs}));
}

// The button sorts; it switches the table's own sorting back on only where
// Add paused it.
void TstTraining::alphabeticalSortOnlySorts()
{
    QTableWidget *table = w->ui.tableWords;
    table->setSortingEnabled(false);
    w->ui.sortAbeceda->click();
    QCOMPARE(columnTexts(table, 0), (QStringList{u"dom"_qs, u"mačka"_qs, u"pes"_qs}));
    QVERIFY(!table->isSortingEnabled());

    table->setSortingEnabled(true);
    w->ui.tabWidget->setCurrentIndex(1);
    QTest::mouseClick(w->ui.addButton, Qt::LeftButton);
    QVERIFY(!table->isSortingEnabled());
    w->ui.sortAbeceda->click();
    QVERIFY(table->isSortingEnabled());
    // once only: a later pause of someone else's stays
    table->setSortingEnabled(false);
    w->ui.sortAbeceda->click();
    QVERIFY(!table->isSortingEnabled());
}

void TstTraining::directionChangeRestartsTheOrder()
{
    QTest::mouseClick(w->ui.GoButton, Qt::LeftButton);
    QTest::mouseClick(w->ui.GoButton, Qt::LeftButton);
    QCOMPARE(w->wordIndex, 1);
    w->ui.radioEn->click();
    QCOMPARE(w->wordIndex, -1);
    QTest::mouseClick(w->ui.GoButton, Qt::LeftButton);
    QCOMPARE(w->wordIndex, 0);
    QCOMPARE(w->ui.showWord->text(), u"cat"_qs);
    w->ui.sortNahodne->click();
    QCOMPARE(w->wordIndex, -1);
    QCOMPARE(columnTexts(w->ui.tableWords, 1),
             (QStringList{u"cat"_qs, u"dog,hound"_qs, u"house"_qs}));
}

QTEST_MAIN(TstTraining)
#include "tst_training.moc"
