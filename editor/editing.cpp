// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/dictionary.h"

#include "app/prompts.h"
#include "editor/cellsearch.h"
#include "table/tablesort.h"
#include "wordlist/wordrow.h"

void dictionary::on_addButton_clicked()
{
    // A table that keeps itself sorted expects the empty cells of the column
    // it sorts by below all others, and the next edit of a word in that column
    // would crash inside Qt with an empty row on top. Sorting pauses until the
    // list is sorted alphabetically or loaded again.
    if (ui.tableWords->isSortingEnabled() && wordlist::sortColumnOf(ui.tableWords) >= 0) {
        ui.tableWords->setSortingEnabled(false);
        sortingPausedByAdd = true;
    }
    // The current cell and the selection move down with their items.
    ui.tableWords->insertRow(0);
    ui.tableWords->scrollToTop();
}

void dictionary::on_deleteButton_clicked()
{
    if (ui.tableWords->currentRow() == -1)
        return;
    if (!askYesNo(this, tr("Dictionary"), tr("Do you want to delete selected row?\n")))
        return;
    // The row is read again: it is the one current when the answer came.
    const int row = ui.tableWords->currentRow();
    if (row != -1)
        ui.tableWords->removeRow(row);
}

void dictionary::on_searchLine_textChanged(QString text)
{
    // By position: after a sort, finding an item's row is a scan of the table.
    const CellSearch::Cell hit = CellSearch::of(ui.tableWords)->firstCellStartingWith(text);
    if (hit.isValid())
        ui.tableWords->setCurrentCell(hit.row, hit.column);
}

void dictionary::on_tableWords_itemPressed(QTableWidgetItem *item)
{
    if (!item)
        return;
    if (ui.tableWords->item(item->row(), wordlist::WordRow::soundColumnOf(item->column()))) {
        ui.SoundLabel->setText(tr("available"));
        on_playSound_pressed();
    } else {
        ui.SoundLabel->setText(tr("no sound"));
    }
}

void dictionary::tabSelected(int index)
{
    QLineEdit *field = index == 0 ? ui.lineEdit : ui.searchLine;
    field->setFocus(Qt::OtherFocusReason);
    field->selectAll();
}
