// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include <QApplication>
#include <QHeaderView>
#include <QTest>

#include <memory>

#include "app/dictionary.h"
#include "testsupport.h"
#include "windowfixture.h"
#include "tablerows.h"

using namespace TestSupport;

// Drives the training page of a real main window through clicks and key presses, then reads the
// labels, the counters and the list of played sounds. Each test starts from a new window with the
// same three words, taken in table order, so the expected values can be followed by hand: pes,
// then mačka, then dom. Most tests press Go to show a word and use pick() to answer it. The
// sorting and direction tests change the order of the rows, and with it the word that comes next.
class TstTraining : public QObject
{
    Q_OBJECT

private slots:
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
    // Answers as a user would, with a real click, so the focus also passes through the check
    // button.
    void pick(const QString &answer);
    // Owns the window and collects the names of the sounds played.
    std::unique_ptr<WindowFixture> m_fixture;
    // Borrowed from the fixture and valid only between init() and cleanup().
    dictionary *w = nullptr;
};

// Runs before every test and every data row, so no counts, order or sounds carry over.
void TstTraining::init()
{
    m_fixture = std::make_unique<WindowFixture>();
    w = m_fixture->window();
    m_fixture->recordSounds();
    // The focus checks need an active window; without one focusWidget() would not give the answer
    // field.
    QVERIFY(m_fixture->showActive());
    // The columns are Slovak word, English word, Slovak sound and English sound. std::nullopt
    // leaves the cell out, while an empty string makes an empty cell, and the window treats the
    // two differently. The order button below is set with setChecked(), which does not count as a
    // click, so the rows stay unsorted and pes comes first rather than dom.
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
    // Cleared first, so that it never points to a destroyed window.
    w = nullptr;
    m_fixture.reset();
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
    // Only the table is emptied; the word asked before still has its answer in the window.
    w->ui.tableWords->setRowCount(0);
    QTest::mouseClick(w->ui.GoButton, Qt::LeftButton);
    QCOMPARE(w->ui.showWord->text(), u"Dictionary is empty"_qs);
    QCOMPARE(w->expectedAnswer, u"dog,hound"_qs);
    QVERIFY(w->ui.skusajPlay->isEnabled());
    // The kept answer "dog,hound" still accepts "hound". The step to the next word then finds no
    // rows and shows the notice again.
    pick(u"hound"_qs);
    QCOMPARE(w->correctCount, 1);
    QCOMPARE(w->ui.showWord->text(), u"Dictionary is empty"_qs);
}

void TstTraining::checkBeforeAnyWordIsWrong()
{
    // No word has been shown, so whatever is typed counts as wrong: 1 of 1, which gives 0% and
    // 100%.
    pick(u"anything"_qs);
    QCOMPARE(w->ui.vyhodnot->text(), u"0%"_qs);
    QCOMPARE(w->ui.vyhodnotZle->text(), u"100%"_qs);
    QCOMPARE(w->ui.summ->text(), u"1"_qs);
    QCOMPARE(m_fixture->played, QStringList{w->soundDir + u"../bad.wav"_qs});
}

void TstTraining::correctAnswerShowsTheNextWord()
{
    QTest::mouseClick(w->ui.GoButton, Qt::LeftButton);
    QCOMPARE(w->ui.showWord->text(), u"pes"_qs);
    // Capitals and surrounding spaces do not matter: " DOG " matches "dog", one of the two
    // accepted answers.
    pick(u" DOG "_qs);
    QCOMPARE(w->ui.showWord->text(), u"mačka"_qs);
    QCOMPARE(w->expectedAnswer, u"cat"_qs);
    QCOMPARE(w->wordIndex, 1);
    QCOMPARE(w->ui.vyhodnot->text(), u"100%"_qs);
    QCOMPARE(w->ui.vyhodnotZle->text(), u"0%"_qs);
    QCOMPARE(w->ui.summ->text(), u"1"_qs);
    // The sounds for right and wrong answers lie one level above the directory of the word sounds.
    QCOMPARE(m_fixture->played, QStringList{w->soundDir + u"../great.wav"_qs});
    // the old answer stays, selected, in the focused field
    QCOMPARE(QApplication::focusWidget(), w->ui.lineEdit);
    QCOMPARE(w->ui.lineEdit->selectedText(), u" DOG "_qs);
}

void TstTraining::wrongAnswerStaysOnTheWord()
{
    QTest::mouseClick(w->ui.GoButton, Qt::LeftButton);
    // The comma separates answers that are each enough. "dogs" matches neither, "dog,hound" typed
    // whole is wrong too, and "hound" alone is right, which leaves 1 right and 2 wrong.
    pick(u"dogs"_qs);
    pick(u"dog,hound"_qs);
    pick(u"hound"_qs);
    QCOMPARE(w->correctCount, 1);
    QCOMPARE(w->wrongCount, 2);
    // 1 of 3 is 33.3% and 2 of 3 is 66.7%, each rounded to the nearest whole number.
    QCOMPARE(w->ui.vyhodnot->text(), u"33%"_qs);
    QCOMPARE(w->ui.vyhodnotZle->text(), u"67%"_qs);
    QCOMPARE(w->ui.summ->text(), u"3"_qs);
    QCOMPARE(w->ui.showWord->text(), u"mačka"_qs);
    const QString bad = w->soundDir + u"../bad.wav"_qs;
    QCOMPARE(m_fixture->played, (QStringList{bad, bad, w->soundDir + u"../great.wav"_qs}));
    // Five more wrong answers make 7 wrong and 1 right out of 8. That is 87.5% and 12.5%, and as
    // both halves are rounded up, the labels show 88% and 13%, 101 in total.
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
    // The click inside pick() gives the check button the focus for a moment, which is what makes
    // it the default button.
    pick(u"wrong"_qs);
    QCOMPARE(w->wrongCount, 1);
    QVERIFY(w->ui.checkButton->isDefault());
    QCOMPARE(QApplication::focusWidget(), w->ui.lineEdit);
    QTest::keyClicks(w->ui.lineEdit, u"dog"_qs); // replaces the selected text
    QTest::keyClick(w->ui.lineEdit, Qt::Key_Return);
    // Still 1, so Enter made one check and no wrong one beside it.
    QCOMPARE(w->wrongCount, 1);
    QCOMPARE(w->correctCount, 1);
    QCOMPARE(w->ui.showWord->text(), u"mačka"_qs);
    QCOMPARE(QApplication::focusWidget(), w->ui.lineEdit);
    QCOMPARE(w->ui.lineEdit->selectedText(), u"dog"_qs);
    // Enter must not close the dialog.
    QVERIFY(w->isVisible());
}

void TstTraining::enterChecksFromTheFirstPress_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    // The main Enter key and the one on the keypad have different key codes, and the keypad one
    // also carries a modifier, so each needs its own row.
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
    // Nothing has clicked the check button yet, so it has not had the focus.
    QTest::mouseClick(w->ui.GoButton, Qt::LeftButton); // pes
    QCOMPARE(QApplication::focusWidget(), w->ui.lineEdit);
    QTest::keyClicks(w->ui.lineEdit, u"dog"_qs);
    QTest::keyClick(w->ui.lineEdit, Qt::Key(key), modifiers);
    QCOMPARE(w->correctCount, 1);
    // Shows that the key press was handled once: a second check would compare "dog" with the next
    // word's "cat" and count a wrong answer.
    QCOMPARE(w->wrongCount, 0);
    QCOMPARE(w->ui.summ->text(), u"1"_qs);
    QCOMPARE(w->ui.showWord->text(), u"mačka"_qs);
    QCOMPARE(m_fixture->played, QStringList{w->soundDir + u"../great.wav"_qs});
    QCOMPARE(QApplication::focusWidget(), w->ui.lineEdit);
    QCOMPARE(w->ui.lineEdit->selectedText(), u"dog"_qs);

    // and again, now wrong: the same word stays
    QTest::keyClicks(w->ui.lineEdit, u"dog"_qs);
    // The same text is now judged against "cat", so the total becomes 2 and the word stays.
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
    QCOMPARE(m_fixture->played, QStringList{w->soundDir + u"pes.wav"_qs});

    QTest::mouseClick(w->ui.GoButton, Qt::LeftButton); // mačka, no Slovak sound
    QVERIFY(!w->ui.skusajPlay->isEnabled());
    // With no sound cell the path is empty and the button is off.
    QVERIFY(w->shownWordSound.isEmpty());

    QTest::mouseClick(w->ui.GoButton, Qt::LeftButton); // dom, an empty sound cell
    QVERIFY(w->ui.skusajPlay->isEnabled());
    // An empty cell is still a cell: the button stays on and the path is the bare directory.
    QCOMPARE(w->shownWordSound, w->soundDir);

    // the other direction uses the English sound column
    w->ui.radioEn->click();
    // The click on the other direction has sorted the rows by English and restarted the order, so
    // this press shows the first row.
    QTest::mouseClick(w->ui.GoButton, Qt::LeftButton);
    QCOMPARE(w->ui.showWord->text(), u"cat"_qs); // sorted by English: cat, dog,hound, house
    QCOMPARE(w->expectedAnswer, u"mačka"_qs);
    QCOMPARE(w->shownWordSound, w->soundDir + u"cat.wav"_qs);
    QCOMPARE(QApplication::focusWidget(), w->ui.lineEdit);
}

void TstTraining::soundNameOutsideTheSoundDirectoryPlaysNothing()
{
    // Names that climb out, go into a subdirectory, stand for a directory or are absolute; a sound
    // must be a plain file name.
    const QStringList names{u"../words.xml"_qs, u"sub/a.wav"_qs, u".."_qs, u"."_qs,
                            u"/etc/passwd"_qs};
    for (const QString &name : names) {
        w->ui.tableWords->item(0, 2)->setText(name);
        // Go moves one row on, so -1 makes it show row 0 again; otherwise the second name would be
        // set on pes while mačka is shown.
        w->wordIndex = -1;
        QTest::mouseClick(w->ui.GoButton, Qt::LeftButton);
        QCOMPARE(w->ui.showWord->text(), u"pes"_qs);
        QVERIFY2(w->shownWordSound.isEmpty(), qPrintable(name));
        QTest::mouseClick(w->ui.skusajPlay, Qt::LeftButton);
    }
    // Checked once after the loop, so it covers the clicks made for all the names.
    QVERIFY(m_fixture->played.isEmpty());
}

void TstTraining::resetKeepsTheWordOnShow()
{
    QTest::mouseClick(w->ui.GoButton, Qt::LeftButton);
    pick(u"wrong"_qs);
    // Only the score is cleared; the word, the typed answer, the expected answer and the place in
    // the order stay.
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
    // The wrong answer from before the reset no longer counts, or this would be 50% of 2.
    QCOMPARE(w->ui.vyhodnot->text(), u"100%"_qs);
    QCOMPARE(w->ui.summ->text(), u"1"_qs);
}

void TstTraining::alphabeticalSortFollowsTheDirection()
{
    QTableWidget *table = w->ui.tableWords;
    // Unlike setChecked() in init(), click() sends the clicked signal, and the rows are sorted.
    w->ui.sortAbeceda->click();
    QCOMPARE(columnTexts(table, 0), (QStringList{u"dom"_qs, u"mačka"_qs, u"pes"_qs}));
    // whole rows move, the hidden sound cells with them
    QCOMPARE(columnTexts(table, 2), (QStringList{u""_qs, u"<none>"_qs, u"pes.wav"_qs}));
    QCOMPARE(table->horizontalHeader()->sortIndicatorSection(), 0);
    QCOMPARE(table->horizontalHeader()->sortIndicatorOrder(), Qt::AscendingOrder);

    w->ui.radioEn->click();
    QCOMPARE(columnTexts(table, 1), (QStringList{u"cat"_qs, u"dog,hound"_qs, u"house"_qs}));
    // house comes last by its English word, and it is the row without an English sound cell.
    QCOMPARE(columnTexts(table, 3), (QStringList{u"cat.wav"_qs, u"dog.wav"_qs, u"<none>"_qs}));
    QCOMPARE(table->horizontalHeader()->sortIndicatorSection(), 1);

    // in random order a change of direction leaves the rows alone
    w->ui.sortNahodne->click();
    w->ui.radioSk->click();
    // Sorted by Slovak, the English column would read house, cat, dog,hound.
    QCOMPARE(columnTexts(table, 1), (QStringList{u"cat"_qs, u"dog,hound"_qs, u"house"_qs}));
}

// The button sorts; it switches the table's own sorting back on only where
// Add paused it.
void TstTraining::alphabeticalSortOnlySorts()
{
    QTableWidget *table = w->ui.tableWords;
    // Switched off here by the test and not by Add, so the sort button must move the rows without
    // switching it on.
    table->setSortingEnabled(false);
    w->ui.sortAbeceda->click();
    QCOMPARE(columnTexts(table, 0), (QStringList{u"dom"_qs, u"mačka"_qs, u"pes"_qs}));
    QVERIFY(!table->isSortingEnabled());

    table->setSortingEnabled(true);
    // The add button is on the second page, which must be shown before it can be clicked.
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
    // The index starts at -1, so two presses lead to 0 and then 1.
    QCOMPARE(w->wordIndex, 1);
    w->ui.radioEn->click();
    // -1 stands for the place before the first row, so the next press shows row 0 of the newly
    // sorted table.
    QCOMPARE(w->wordIndex, -1);
    QTest::mouseClick(w->ui.GoButton, Qt::LeftButton);
    QCOMPARE(w->wordIndex, 0);
    QCOMPARE(w->ui.showWord->text(), u"cat"_qs);
    w->ui.sortNahodne->click();
    // Going over to random order restarts the index as well, but leaves the rows where they are.
    QCOMPARE(w->wordIndex, -1);
    QCOMPARE(columnTexts(w->ui.tableWords, 1),
             (QStringList{u"cat"_qs, u"dog,hound"_qs, u"house"_qs}));
}

// Creates the application object and runs the tests. The moc file is included below because the
// class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(TstTraining)
#include "tst_training.moc"
