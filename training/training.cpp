// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/dictionary.h"

#include <QKeyEvent>

#include "wordlist/soundname.h"
#include "wordlist/wordrow.h"
#include "table/tablesort.h"
#include "platform/crand.h"
#include "platform/soundplayer.h"
#include "training/drill.h"
#include "training/drillmemory.h"

using wordlist::WordRow;

namespace {

// Which columns the drill uses depends on the direction button alone.
struct Direction
{
    int shown;
    int expected;
    int sound;
    training::Direction asked;
};

Direction currentDirection(const Ui_Dialog &ui)
{
    if (ui.radioEn->isChecked())
        return {WordRow::English, WordRow::Slovak, WordRow::EnglishSound,
                training::Direction::EnToSk};
    return {WordRow::Slovak, WordRow::English, WordRow::SlovakSound, training::Direction::SkToEn};
}

QString cellText(const QTableWidget *table, int row, int column)
{
    const QTableWidgetItem *item = table->item(row, column);
    return item ? item->text() : QString();
}

// Typing replaces the old answer, which stays selected.
void focusAnswerField(QLineEdit *field)
{
    field->setFocus(Qt::OtherFocusReason);
    field->selectAll();
}

} // namespace

// In the due order: -1 when no word is due.
int dictionary::nextWordIndex(int rowCount)
{
    if (ui.sortDue->isChecked()) {
        const std::optional<int> due = drillMemory->pickDue(currentDirection(ui).asked, wordIndex);
        if (!due)
            return -1;
        wordIndex = *due;
    } else if (ui.sortNahodne->isChecked())
        wordIndex = randomRow(CRand::next(), rowCount);
    else
        wordIndex = sequentialRow(wordIndex, rowCount);
    return wordIndex;
}

bool dictionary::checkAnswer()
{
    const bool correct = isAnswerCorrect(ui.lineEdit->text(), expectedAnswer);
    drillMemory->answerJudged(correct);
    if (correct)
        ++correctCount;
    else
        ++wrongCount;

    const Score score = scoreFor(correctCount, wrongCount);
    ui.vyhodnot->setText(QStringLiteral("%1%").arg(score.correctPercent));
    ui.vyhodnotZle->setText(QStringLiteral("%1%").arg(score.wrongPercent));
    ui.summ->setText(QStringLiteral("%1").arg(score.total));

    SoundPlayer::play(soundDir
                      + (correct ? QStringLiteral("../great.wav") : QStringLiteral("../bad.wav")));
    return correct;
}

void dictionary::on_GoButton_clicked()
{
    QTableWidget *table = ui.tableWords;
    const int rows = table->rowCount();
    if (rows < 1) {
        ui.showWord->setText(tr("Dictionary is empty"));
    } else {
        const int row = nextWordIndex(rows);
        const Direction dir = currentDirection(ui);
        if (row < 0) {
            drillMemory->nothingShown();
            ui.showWord->setText(drillMemory->nothingDueText());
            focusAnswerField(ui.lineEdit);
            return;
        }
        if (const QTableWidgetItem *sound = table->item(row, dir.sound)) {
            shownWordSound = soundPathForCell(soundDir, sound->text());
            ui.skusajPlay->setEnabled(true);
        } else {
            shownWordSound = QString();
            ui.skusajPlay->setEnabled(false);
        }
        expectedAnswer = cellText(table, row, dir.expected);
        ui.showWord->setText(cellText(table, row, dir.shown));
        drillMemory->wordShown(dir.asked, row, cellText(table, row, WordRow::Slovak),
                               cellText(table, row, WordRow::English));
    }
    focusAnswerField(ui.lineEdit);
}

void dictionary::on_checkButton_clicked()
{
    if (checkAnswer())
        on_GoButton_clicked();
    focusAnswerField(ui.lineEdit);
}

void dictionary::on_resetButton_clicked()
{
    correctCount = 0;
    wrongCount = 0;
    ui.vyhodnotZle->setText(QStringLiteral("0%"));
    ui.vyhodnot->setText(QStringLiteral("0%"));
    ui.summ->setText(QStringLiteral("0"));
}

void dictionary::on_skusajPlay_clicked()
{
    if (!shownWordSound.isEmpty())
        SoundPlayer::play(shownWordSound);
    focusAnswerField(ui.lineEdit);
}

// The field's own return signal only gives the focus back; the check is run
// by keyPressEvent below.
void dictionary::enterPressed()
{
    focusAnswerField(ui.lineEdit);
}

// Enter in the answer field checks it, from the first press on. The form
// makes Check the only auto-default button of the training page, but a Qt 6
// dialog makes a button of the hidden page its default when it is shown, so
// the dialog's default-button handling checks only once Check has had the
// focus.
// On the "Add words" page Enter presses no button at all: the dialog's
// default button there is whichever button had the focus last, Del among
// them, so Enter in the search line or the table would ask to remove a
// recording. (A focused button other than Del still takes Enter itself; the
// form gives Del no auto-default, so it never does.) Everything else goes to
// the dialog as before.
void dictionary::keyPressEvent(QKeyEvent *event)
{
    const bool enter = (event->key() == Qt::Key_Return && event->modifiers() == Qt::NoModifier)
                       || (event->key() == Qt::Key_Enter
                           && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier);
    if (enter && focusWidget() == ui.lineEdit && ui.checkButton->isVisible()
        && ui.checkButton->isEnabled()) {
        event->accept();
        ui.checkButton->click();
        return;
    }
    if (enter && ui.tab1->isAncestorOf(focusWidget())) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void dictionary::on_sortAbeceda_clicked()
{
    wordIndex = -1;
    wordlist::sortTableRows(ui.tableWords,
                            ui.radioSk->isChecked() ? WordRow::Slovak : WordRow::English,
                            Qt::AscendingOrder);
    // The sort puts rows added meanwhile, empty, at the end, so a table whose
    // sorting Add paused may keep itself sorted again; its rows already stand
    // in the indicator's order. Sorting switched off by anything else stays
    // off.
    if (sortingPausedByAdd) {
        sortingPausedByAdd = false;
        wordlist::enableSortingAsSorted(ui.tableWords);
    }
}

void dictionary::on_sortNahodne_clicked()
{
    wordIndex = -1;
}

void dictionary::on_sortDue_clicked()
{
    wordIndex = -1;
    focusAnswerField(ui.lineEdit);
}

void dictionary::on_radioSk_clicked()
{
    wordIndex = -1;
    if (ui.sortAbeceda->isChecked())
        on_sortAbeceda_clicked();
}

void dictionary::on_radioEn_clicked()
{
    wordIndex = -1;
    if (ui.sortAbeceda->isChecked())
        on_sortAbeceda_clicked();
}
