// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The window's members that tie the drill to its memory: the history of the
// list on show, the rename lines of edited rows, the Progress window.

#include "app/dictionary.h"

#include <QKeySequence>
#include <QShortcut>
#include <QStyledItemDelegate>

#include "app/recoverynotice.h"
#include "training/drillmemory.h"
#include "training/progresswindow.h"
#include "wordlist/wordrow.h"

using wordlist::WordRow;

namespace {

QString textAt(const QAbstractItemModel *model, int row, int column)
{
    return model->index(row, column).data(Qt::DisplayRole).toString();
}

// The table's editor as before; an edit that changes a row's texts tells the
// window which texts the row had.
class RowEditDelegate : public QStyledItemDelegate
{
public:
    RowEditDelegate(dictionary *window, QObject *parent)
        : QStyledItemDelegate(parent),
          window(window)
    { }

    void setModelData(QWidget *editor, QAbstractItemModel *model,
                      const QModelIndex &index) const override
    {
        const int row = index.row();
        const QString sk = textAt(model, row, WordRow::Slovak);
        const QString en = textAt(model, row, WordRow::English);
        // the row may move when the table keeps itself sorted
        const QPersistentModelIndex at(index);
        QStyledItemDelegate::setModelData(editor, model, index);
        if (at.isValid())
            window->noteRowEdited(at.row(), sk, en);
    }

private:
    dictionary *window;
};

} // namespace

void dictionary::setUpDrillMemory()
{
    drillMemory = new DrillMemory(ui.tableWords, this);
    connect(drillMemory, &DrillMemory::copyMerged, this,
            [this](const training::CopyMerged &merged, const QString &historyFile) {
                announceMergedHistory(this, merged, historyFile);
            });
    drillMemory->listShown(shownListFile);
    ui.tableWords->setItemDelegate(new RowEditDelegate(this, ui.tableWords));
    // after the slots that load the other list
    const auto listSwitched = [this] { drillMemory->listShown(shownListFile); };
    connect(ui.radioSlovicka, &QAbstractButton::clicked, this, listSwitched);
    connect(ui.radioGramatika, &QAbstractButton::clicked, this, listSwitched);
    // leaving the drill makes its answers durable
    connect(ui.tabWidget, &QTabWidget::currentChanged, this, [this](int index) {
        if (ui.tabWidget->widget(index) != ui.tab)
            drillMemory->sync();
    });
    auto *progress = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_P), this);
    connect(progress, &QShortcut::activated, this, &dictionary::on_progressButton_clicked);
}

void dictionary::noteRowEdited(int row, const QString &oldSk, const QString &oldEn)
{
    const QTableWidget *table = ui.tableWords;
    const auto text = [table, row](int column) {
        const QTableWidgetItem *item = table->item(row, column);
        return item ? item->text() : QString();
    };
    drillMemory->rowEdited(oldSk, oldEn, text(WordRow::Slovak), text(WordRow::English));
}

void dictionary::on_progressButton_clicked()
{
    openProgressWindow(this, ui.tableWords, drillMemory);
}
