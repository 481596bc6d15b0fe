// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QTableWidget>

#include <cstdio>

#include "app/dictionary.h"
#include "app/prompts.h"
#include "wordlist/soundname.h"
#include "table/worditem.h"
#include "wordlist/wordrow.h"
#include "lookup/httpwindow.h"
#include "wordlist/durability.h"

namespace {

// Moves `source` to `target`, replacing a file of that name. A file already at
// `target` survives when the move fails.
bool moveReplacing(const QString &source, const QString &target)
{
    if (!wordlist::isRegularFile(source))
        return false;
    // The data reach the disk before the file gets its new name, and the name
    // after the rename.
    wordlist::syncFile(source);
    if (std::rename(QFile::encodeName(source).constData(), QFile::encodeName(target).constData())
        == 0) {
        wordlist::syncDirectoryOf(target);
        return true;
    }
    // another file system: copy beside the target, then put it in place
    QFile in(source);
    if (!wordlist::openRegularFile(in, QIODevice::ReadOnly))
        return false;
    // what a file of that name had, or what a new file gets
    const unsigned mode = wordlist::permissionsOf(target, 0666 & ~wordlist::currentUmask());
    if (!wordlist::copyDurably(in, target, mode, true))
        return false;
    in.close();
    QFile::remove(source);
    return true;
}

} // namespace

void dictionary::on_soundButtonDownlad_clicked()
{
    QTableWidgetItem *item =
            ui.tableWords->item(ui.tableWords->currentRow(), ui.tableWords->currentColumn());
    if (!item) {
        warnSelectWordItem(this);
        return;
    }
    HttpWindow dialog(nullptr);
    dialog.setWord(item->text());
    dialog.exec();
}

void dictionary::setDownloadedTranslation(QString text)
{
    const int row = ui.tableWords->currentRow();
    if (row < 0)
        return;
    const QTableWidgetItem *old = ui.tableWords->item(row, wordlist::WordRow::Slovak);
    const QTableWidgetItem *english = ui.tableWords->item(row, wordlist::WordRow::English);
    const QString oldSk = old ? old->text() : QString();
    const QString oldEn = english ? english->text() : QString();
    QTableWidgetItem *cell = wordlist::newCell(text);
    ui.tableWords->setItem(row, wordlist::WordRow::Slovak, cell);
    // the row may have moved in a sorted table
    noteRowEdited(ui.tableWords->row(cell), oldSk, oldEn);
}

void dictionary::saveDodwnloadedFile(QString files)
{
    QTableWidgetItem *current = ui.tableWords->currentItem();
    if (!current || !current->isSelected()) {
        warnSelectWordItem(this);
        return;
    }
    if (files.isEmpty())
        return;

    soundFileInfo.setFile(files);
    soundRow = ui.tableWords->currentRow();
    soundColumn = ui.tableWords->currentColumn();
    const QString name = soundFileInfo.fileName();
    const auto refuse = [&] {
        QMessageBox::warning(this, tr("Sound selection"),
                             tr("Cannot copy sound file!\n%1").arg(files), QMessageBox::Ok);
    };
    // "." and ".." would name the sound directory or its parent
    if (name.isEmpty() || !safeMediaName(name)) {
        refuse();
        return;
    }

    // A hidden sound cell made current by the search has no sound cell of its own.
    const int soundCell = wordlist::WordRow::soundColumnOf(soundColumn);
    if (soundCell < ui.tableWords->columnCount())
        ui.tableWords->setItem(soundRow, soundCell, wordlist::newCell(name));
    if (!moveReplacing(files, soundDir + name)) {
        refuse();
        return;
    }
    ui.SoundLabel->setText(tr("available"));
    saveWords();
}

void dictionary::scrollToCurrentWord()
{
    ui.tableWords->scrollTo(ui.tableWords->currentIndex(), QAbstractItemView::EnsureVisible);
}
