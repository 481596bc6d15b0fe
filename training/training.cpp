// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/dictionary.h"

#include "wordlist/soundname.h"
#include "wordlist/wordrow.h"
#include "platform/crand.h"
#include "platform/soundplayer.h"
#include "training/drill.h"

using wordlist::WordRow;

namespace {

// Which columns the drill uses depends on the direction button alone.
struct Direction
{
    int shown;
    int expected;
    int sound;
};

Direction currentDirection(const Ui_Dialog &ui)
{
    if (ui.radioEn->isChecked())
        return {WordRow::English, WordRow::Slovak, WordRow::EnglishSound};
    return {WordRow::Slovak, WordRow::English, WordRow::SlovakSound};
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

int dictionary::nextWordIndex(int rowCount)
{
    if (ui.sortNahodne->isChecked())
        wordIndex = randomRow(CRand::next(), rowCount);
    else
        wordIndex = sequentialRow(wordIndex, rowCount);
    return wordIndex;
}

bool dictionary::checkAnswer()
{
    const bool correct = isAnswerCorrect(ui.lineEdit->text(), expectedAnswer);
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
        ui.showWord->setText(QStringLiteral("Dictionary is empty"));
    } else {
        const int row = nextWordIndex(rows);
        const Direction dir = currentDirection(ui);
        if (const QTableWidgetItem *sound = table->item(row, dir.sound)) {
            shownWordSound = soundPathForCell(soundDir, sound->text());
            ui.skusajPlay->setEnabled(true);
        } else {
            shownWordSound = QString();
            ui.skusajPlay->setEnabled(false);
        }
        expectedAnswer = cellText(table, row, dir.expected);
        ui.showWord->setText(cellText(table, row, dir.shown));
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

// Enter itself reaches the check button through the dialog's default-button
// handling; here the focus only returns to the field.
void dictionary::enterPressed()
{
    focusAnswerField(ui.lineEdit);
}

void dictionary::on_sortAbeceda_clicked()
{
    wordIndex = -1;
    ui.tableWords->sortItems(ui.radioSk->isChecked() ? WordRow::Slovak : WordRow::English,
                             Qt::AscendingOrder);
    // The sort puts rows added meanwhile, empty, at the end, so the table may
    // keep itself sorted again (adding a row pauses that).
    if (!ui.tableWords->isSortingEnabled())
        ui.tableWords->setSortingEnabled(true);
}

void dictionary::on_sortNahodne_clicked()
{
    wordIndex = -1;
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
