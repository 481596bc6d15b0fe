// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/dictionary.h"

#include "app/prompts.h"
#include "wordlist/soundname.h"
#include "wordlist/wordrow.h"
#include "platform/debuglog.h"
#include "playback/mythread.h"
#include "playback/playsteps.h"

namespace {

// The button offers to start again, and the table and the sounds can be used.
void showPlayAllStopped(Ui_Dialog &ui)
{
    ui.PlayWords->setText(dictionary::tr("Start play all"));
    ui.tableWords->setEnabled(true);
    ui.groupBoxSound->setEnabled(true);
}

} // namespace

void dictionary::on_PlayWords_clicked()
{
    if (!playing) {
        playing = true;
        ui.PlayWords->setText(tr("Stop play all"));
        playOffset = 0;
        ui.tableWords->setEnabled(false);
        ui.groupBoxSound->setEnabled(false);
        playRow();
    } else {
        // The worker is left to finish its file and its rest; the notification
        // of that run then finds play-all stopped.
        playing = false;
        showPlayAllStopped(ui);
    }
}

void dictionary::playRow()
{
    LogLine() << "column " << ui.tableWords->currentColumn();

    const int row = ui.tableWords->currentRow() + playOffset;
    playItem = ui.tableWords->item(row, wordlist::WordRow::Slovak);
    if (!playItem) {
        // Stopped from here on: a notification still pending while the box is
        // open must not carry on past the missing row.
        playing = false;
        warnSelectWordItem(this);
        showPlayAllStopped(ui);
        return;
    }

    spellText = PlaySteps::spellTextOf(playItem->text());
    spellLength = spellText.size();
    spellPos = -1;

    // After a quick Stop and Start the last run may still be going: its
    // notification then starts this row with its first letter.
    if (!playThread->isRunning()) {
        playThread->playFile = QStringLiteral("pause.wav");
        playThread->start();
    }
}

void dictionary::threadFinist()
{
    LogLine() << "Thread stop ";
    if (!playing || !playThread->isFinished())
        return;

    ++spellPos;
    if (spellPos < spellLength) {
        const PlaySteps::Letter letter = PlaySteps::letterAt(spellText, spellPos);
        LogLine() << spellPos << "playnig " << LogLine::quoted(letter.logName);
        spellPos += letter.used - 1;
        playThread->playFile =
                PlaySteps::letterFile(letter.fileName, PlaySteps::playableFileExists);
        playThread->start();
        return;
    }

    LogLine() << "end play";
    QTableWidgetItem *english = ui.tableWords->item(ui.tableWords->currentRow() + playOffset,
                                                    wordlist::WordRow::EnglishSound);
    if (english) {
        playItem = english;
        playThread->playFile = soundPathForCell(soundDir, english->text());
        playThread->start();
        // The window stays unresponsive while the English sound plays.
        QThread::msleep(static_cast<unsigned long>(PlayTiming::englishWaitMs()));
    } else {
        LogLine() << "no English sound ";
    }

    ++playOffset;
    if (ui.tableWords->currentRow() + playOffset < ui.tableWords->rowCount()) {
        playRow();
    } else {
        LogLine() << "end dictionary";
        playOffset = 0;
        playing = false;
        showPlayAllStopped(ui);
    }
}
