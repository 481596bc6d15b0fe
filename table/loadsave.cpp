// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/dictionary.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>

#include "app/prompts.h"
#include "app/recoverynotice.h"
#include "platform/debuglog.h"
#include "platform/freedmemory.h"
#include "wordlist/durability.h"
#include "wordlist/encodings.h"
#include "wordlist/filesafety.h"
#include "wordlist/generalreader.h"
#include "wordlist/listsave.h"
#include "wordlist/savesafety.h"
#include "table/tablefill.h"

#include <array>
#include <cstdio>
#include <vector>

using wordlist::WordRow;

namespace {

QString cannotOpenFile()
{
    return QStringLiteral("cannot open file");
}

// The grammar list is meant only when its button is checked and the words
// list's is not.
QString currentListFile(const dictionary &window)
{
    if (window.ui.radioGramatika->isChecked() && !window.ui.radioSlovicka->isChecked())
        return window.fileNameGramatika;
    return window.fileNameSlovicka;
}

// A save that failed: the window says so, unless it is closing, when the table
// goes to a recovery file instead, or hidden (a save of the load).
void reportFailedSave(dictionary *window, const QString &path, const QString &reason,
                      const QByteArray &bytes)
{
    if (wordlist::ClosingSave::active()) {
        if (window->ui.tableWords->rowCount() > 0)
            wordlist::writeRecoveryFile(path, bytes);
        return;
    }
    if (!window->isVisible())
        return;
    QMessageBox::warning(window, dictionary::tr("dictionary"),
                         dictionary::tr("The list could not be saved to\n%1\n\n%2")
                                 .arg(QDir::toNativeSeparators(path), reason));
}

QString utf8Name()
{
    return QStringLiteral("utf8");
}

constexpr size_t columns = WordRow::columnCount;

// The table's items row by row, `columns` a row, null for a cell without one;
// `anySound` tells whether a row has a sound cell.
std::vector<const QTableWidgetItem *> tableItems(const QTableWidget *table, bool &anySound)
{
    const int rowCount = table->rowCount();
    std::vector<const QTableWidgetItem *> items(size_t(rowCount) * columns);
    anySound = false;
    for (int r = 0; r < rowCount; ++r) {
        for (size_t c = 0; c < columns; ++c)
            items[size_t(r) * columns + c] = table->item(r, int(c));
        anySound = anySound || items[size_t(r) * columns + WordRow::SlovakSound]
                   || items[size_t(r) * columns + WordRow::EnglishSound];
    }
    return items;
}

// The file's bytes straight from the items; the table does not change meanwhile.
wordlist::EncodedList encodeTable(const std::vector<const QTableWidgetItem *> &items,
                                  const QString &encodingName, const QString &stylesheetBase)
{
    const auto source = [&items](int r, wordlist::RowCells &row) {
        for (size_t c = 0; c < columns; ++c) {
            if (const QTableWidgetItem *item = items[size_t(r) * columns + c]) {
                row.texts[c] = item->text();
                row.cells[c] = &row.texts[c];
            }
        }
    };
    return wordlist::encodeListRows(int(items.size() / columns), source, encodingName,
                                    stylesheetBase);
}

QString cellText(const QTableWidget *table, int row, int column)
{
    const QTableWidgetItem *item = table->item(row, column);
    return item ? item->text() : QString();
}

// Row `row` holds a letter the chosen encoding cannot hold. The user chooses
// UTF-8 or to leave the file as it is (false); a save that cannot ask, the
// one of the closing window or of a hidden one, takes UTF-8 and says so.
bool chooseUtf8(dictionary *window, const QString &path, int row)
{
    const QTableWidget *table = window->ui.tableWords;
    const QString encodingName = window->ui.coding->currentText();
    if (wordlist::ClosingSave::active() || !window->isVisible()) {
        const QString line = QStringLiteral("trenivo: row %1 of %2 holds letters that %3 cannot "
                                            "hold; the list is saved in UTF-8\n")
                                     .arg(row + 1)
                                     .arg(QDir::toNativeSeparators(path), encodingName);
        std::fputs(line.toLocal8Bit().constData(), stderr);
        std::fflush(stderr);
        return true;
    }
    const QString text =
            QCoreApplication::translate("dictionary",
                                        "Row %1 (%2 / %3) holds letters that %4 cannot hold; "
                                        "they would be saved as \"?\".\n\nSave the list in "
                                        "UTF-8?")
                    .arg(row + 1)
                    .arg(cellText(table, row, WordRow::Slovak),
                         cellText(table, row, WordRow::English), encodingName);
    return askSaveAsUtf8(window, text);
}

// The category buttons show the list on show again.
void checkShownListButton(dictionary &window)
{
    if (window.shownListFile == window.fileNameGramatika)
        window.ui.radioGramatika->setChecked(true);
    else
        window.ui.radioSlovicka->setChecked(true);
}

} // namespace

bool dictionary::saveWords()
{
    // The list on show goes to its own file, also while a switch of the
    // category is under way: the buttons already show the other one.
    const QString path = shownListFile.isEmpty() ? currentListFile(*this) : shownListFile;

    bool anySound = false;
    std::vector<const QTableWidgetItem *> items = tableItems(ui.tableWords, anySound);
    if (anySound) {
        soundRow = -1;
        soundColumn = -1;
    }
    const QString stylesheetBase = QFileInfo(fileNameSlovicka).baseName();
    wordlist::EncodedList encoded = encodeTable(items, ui.coding->currentText(), stylesheetBase);
    // A letter is never written as "?": the list goes out in UTF-8 or not at all.
    if (encoded.firstRowWithLoss >= 0) {
        if (!chooseUtf8(this, path, encoded.firstRowWithLoss))
            return false;
        ui.coding->setCurrentText(utf8Name());
        // the question ran an event loop: the items are taken again
        items = tableItems(ui.tableWords, anySound);
        encoded = encodeTable(items, utf8Name(), stylesheetBase);
    }
    QByteArray &bytes = encoded.bytes;

    const wordlist::SavedList saved = wordlist::saveListFile(path, fileNameBackup, bytes);
    if (!saved.written) {
        logPlain(cannotOpenFile());
        reportFailedSave(this, path, saved.reason, bytes);
    }
    if (!saved.keptCopies.isEmpty())
        announceKeptCopies(wordlist::ClosingSave::active() ? nullptr : this, saved.keptCopies);
    // The file's bytes, about as large as the list, are not needed again.
    if (bytes.size() > 1024 * 1024) {
        QByteArray().swap(bytes);
        releaseFreedMemory();
    }
    return true;
}

void dictionary::loadWords()
{
    QTableWidget *table = ui.tableWords;
    const bool hadRows = table->rowCount() > 0;
    table->setRowCount(0);
    // The old rows' memory serves the new ones.
    if (hadRows)
        releaseFreedMemory();

    const QString path = currentListFile(*this);
    shownListFile = path;
    // A new, empty or unreadable list is written in code page 1250, as before.
    ui.coding->setCurrentIndex(0);
    if (!QFile::exists(path)) {
        // one that another program makes before the save is not replaced unseen
        wordlist::rememberListFile(path, QByteArray());
        saveWords();
        return;
    }

    QFile file(path);
    if (!wordlist::openRegularFile(file, QIODevice::ReadWrite, wordlist::maxListBytes)) {
        logPlain(cannotOpenFile());
        return;
    }
    const QByteArray bytes = file.readAll();
    file.close();
    wordlist::rememberListFile(path, bytes);

    // The fast readers first; what they leave, the general one decides.
    const LargeAllocations allocations;
    if (!wordlist::placeWrittenForm(table, bytes) && !wordlist::placeWellFormed(table, bytes)) {
        wordlist::ReadResult result = wordlist::readWordListXml(bytes);
        if (!result.ok) {
            wordlist::keepDamagedFile(path);
            QMessageBox::warning(this, tr("dictionary"), wordlist::parseErrorText(result));
            return;
        }
        wordlist::placeRows(table, std::move(result.rows));
    }
    // The list is written back in its own encoding.
    if (table->rowCount() > 0)
        ui.coding->setCurrentText(wordlist::declaredEncodingName(bytes));
}

void dictionary::on_saveButton_clicked()
{
    saveWords();
}

// Switching the list first saves the one on show, with its backup, as
// closing the window does, so that no edit made since the last save is lost.
// When the user keeps that save from happening, the list on show stays.
void dictionary::on_radioSlovicka_clicked(bool)
{
    if (!saveWords()) {
        checkShownListButton(*this);
        return;
    }
    loadWords();
    ui.SoundLabel->setText(tr("no selection"));
    ui.groupBoxSound->setEnabled(true);
}

void dictionary::on_radioGramatika_clicked(bool)
{
    if (!saveWords()) {
        checkShownListButton(*this);
        return;
    }
    loadWords();
    ui.SoundLabel->setText(tr("no selection"));
    // No sounds are attached in the grammar list.
    ui.groupBoxSound->setEnabled(false);
}
