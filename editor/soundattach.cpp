// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/dictionary.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>

#include "app/prompts.h"
#include "wordlist/soundname.h"
#include "table/worditem.h"
#include "wordlist/wordrow.h"
#include "platform/soundplayer.h"
#include "wordlist/soundfile.h"

using wordlist::WordRow;

void dictionary::on_soundButton_clicked()
{
    QTableWidget *table = ui.tableWords;
    QTableWidgetItem *current = table->currentItem();
    if (!current || !current->isSelected()) {
        warnSelectWordItem(this);
        return;
    }

    const QStringList files = QFileDialog::getOpenFileNames(
            this, tr("QFileDialog::getOpenFileNames()"), QDir::homePath(),
            tr("Sound File (*.wav);;All Files (*)"));
    if (files.size() != 1)
        return;

    // Only a name the player takes goes into the sound directory (a file
    // name never holds a slash; "." and ".." are no files to attach).
    const QString name = wordlist::soundNameFor(files.first());
    if (!safeMediaName(name))
        return;
    soundFileInfo.setFile(files.first());
    soundRow = table->currentRow();
    soundColumn = table->currentColumn();

    // The sound cell lies two columns to the right; a hidden sound cell made
    // current by the search has none.
    const int soundCell = WordRow::soundColumnOf(soundColumn);
    if (soundCell < table->columnCount())
        table->setItem(soundRow, soundCell, wordlist::newCell(name));

    // A file of that name already in the sound directory (the picked file
    // itself, too) stays and is used.
    if (wordlist::copyIntoSoundDir(soundFileInfo.filePath(), soundDir))
        ui.SoundLabel->setText(tr("available"));

    saveWords();
}

void dictionary::on_delSound_clicked()
{
    QTableWidget *table = ui.tableWords;
    const int soundCell = WordRow::soundColumnOf(table->currentColumn());
    if (!table->item(table->currentRow(), soundCell))
        return;
    if (!askYesNo(this, tr("Dictionary"), tr("Do you want to delete selected sound item?\n")))
        return;
    // Only the cell goes; the file stays in the sound directory.
    delete table->takeItem(table->currentRow(), soundCell);
    ui.SoundLabel->setText(tr("no sound"));
    saveWords();
}

void dictionary::on_playSound_pressed()
{
    const QTableWidget *table = ui.tableWords;
    const QTableWidgetItem *cell =
            table->item(table->currentRow(), WordRow::soundColumnOf(table->currentColumn()));
    if (!cell)
        return;
    const QString path = soundPathForCell(soundDir, cell->text());
    if (!path.isEmpty())
        SoundPlayer::play(path);
}
