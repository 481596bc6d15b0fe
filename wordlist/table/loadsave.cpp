// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/dictionary.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>

#include "platform/debuglog.h"
#include "platform/freedmemory.h"
#include "wordlist/durability.h"
#include "wordlist/filesafety.h"
#include "wordlist/generalreader.h"
#include "wordlist/listwriter.h"
#include "wordlist/parts.h"
#include "wordlist/savesafety.h"
#include "wordlist/table/tablefill.h"

#include <array>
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

} // namespace

void dictionary::saveWords()
{
    // The list on show goes to its own file, also while a switch of the
    // category is under way: the buttons already show the other one.
    const QString path = shownListFile.isEmpty() ? currentListFile(*this) : shownListFile;

    // What another program made of the list is kept before anything replaces it.
    wordlist::keepIfChangedElsewhere(path);

    if (QFile::exists(path))
        wordlist::replaceBackup(path, fileNameBackup);

    // The file is written straight from the cells, the rows cut into parts
    // that are encoded at the same time; the table does not change meanwhile.
    constexpr size_t columns = WordRow::columnCount;
    const QTableWidget *table = ui.tableWords;
    const int rowCount = table->rowCount();
    std::vector<const QTableWidgetItem *> items(size_t(rowCount) * columns);
    bool anySound = false;
    for (int r = 0; r < rowCount; ++r) {
        for (size_t c = 0; c < columns; ++c)
            items[size_t(r) * columns + c] = table->item(r, int(c));
        anySound = anySound || items[size_t(r) * columns + WordRow::SlovakSound]
                   || items[size_t(r) * columns + WordRow::EnglishSound];
    }
    if (anySound) {
        soundRow = -1;
        soundColumn = -1;
    }
    const int parts = wordlist::partsFor(qint64(rowCount) * 100);
    std::vector<QByteArray> pieces(static_cast<size_t>(parts));
    const QString encodingName = ui.coding->currentText();
    const QString stylesheetBase = QFileInfo(fileNameSlovicka).baseName();
    // The first piece carries the file's head, the last its tail.
    wordlist::runParts(parts, [&](int part) {
        const auto [first, last] = wordlist::partBounds(rowCount, part, parts);
        wordlist::WordListWriter writer(encodingName, stylesheetBase, last - first,
                                        wordlist::WordListWriter::frameOfPiece(part, parts));
        for (int r = first; r < last; ++r) {
            std::array<QString, columns> texts;
            std::array<const QString *, columns> cells{};
            for (size_t c = 0; c < columns; ++c) {
                if (const QTableWidgetItem *item = items[size_t(r) * columns + c]) {
                    texts[c] = item->text();
                    cells[c] = &texts[c];
                }
            }
            writer.addRow(cells[WordRow::Slovak], cells[WordRow::English],
                          cells[WordRow::SlovakSound], cells[WordRow::EnglishSound]);
        }
        pieces[size_t(part)] = writer.finish();
    });
    QByteArray bytes;
    if (parts == 1) {
        bytes = std::move(pieces[0]);
    } else {
        qsizetype total = 0;
        for (const QByteArray &p : pieces)
            total += p.size();
        bytes.reserve(total);
        for (const QByteArray &p : pieces)
            bytes.append(p);
    }
    QString reason;
    if (wordlist::writeListFile(path, bytes, &reason)) {
        wordlist::rememberListFile(path, bytes);
    } else {
        logPlain(cannotOpenFile());
        reportFailedSave(this, path, reason, bytes);
    }
    // The file's bytes, about as large as the list, are not needed again.
    if (bytes.size() > 1024 * 1024) {
        QByteArray().swap(bytes);
        std::vector<QByteArray>().swap(pieces);
        releaseFreedMemory();
    }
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
    if (!QFile::exists(path)) {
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
    if (wordlist::placeWrittenForm(table, bytes) || wordlist::placeWellFormed(table, bytes))
        return;
    wordlist::ReadResult result = wordlist::readWordListXml(bytes);
    if (!result.ok) {
        wordlist::keepDamagedFile(path);
        QMessageBox::warning(this, tr("dictionary"), wordlist::parseErrorText(result));
        return;
    }
    wordlist::placeRows(table, std::move(result.rows));
}

void dictionary::on_saveButton_clicked()
{
    saveWords();
}

// Switching the list first saves the one on show, with its backup, as
// closing the window does, so that no edit made since the last save is lost.
void dictionary::on_radioSlovicka_clicked(bool)
{
    saveWords();
    loadWords();
    ui.SoundLabel->setText(tr("no selection"));
    ui.groupBoxSound->setEnabled(true);
}

void dictionary::on_radioGramatika_clicked(bool)
{
    saveWords();
    loadWords();
    ui.SoundLabel->setText(tr("no selection"));
    // No sounds are attached in the grammar list.
    ui.groupBoxSound->setEnabled(false);
}
