// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "editor/filedrop.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QLabel>
#include <QMimeData>
#include <QTimer>
#include <QUrl>

#include "app/dictionary.h"
#include "table/worditem.h"
#include "training/drillmemory.h"
#include "training/reviewlog.h"
#include "words/importer.h"
#include "words/importhistory.h"

using wordlist::WordRow;

namespace {

// The local files a drag brings.
QStringList localFiles(const QMimeData *mime)
{
    // Links that are not local files are dropped, so a drag with a web link and one file counts as
    // that file alone. Anything else gives an empty list, which eventFilter takes as "not for us".
    QStringList files;
    if (!mime || !mime->hasUrls())
        return files;
    for (const QUrl &url : mime->urls()) {
        if (url.isLocalFile())
            files << url.toLocalFile();
    }
    return files;
}

// A copy of the table's texts in the order of its rows, so that index r in the list is row r in
// the table. importFiles relies on this when it cuts off the new rows by the table's row count.
QList<WordRow> tableRows(const QTableWidget *table)
{
    QList<WordRow> rows;
    rows.reserve(table->rowCount());
    for (int r = 0; r < table->rowCount(); ++r) {
        WordRow row;
        for (size_t c = 0; c < WordRow::columnCount; ++c) {
            // A cell without an item stays unset, which is not the same as an empty text;
            // appendRows makes no item for it either.
            if (const QTableWidgetItem *item = table->item(r, int(c)))
                row.cells[c] = item->text();
        }
        rows << row;
    }
    return rows;
}

// The new rows go below the others; the items there stay (play-all holds
// one), and a table that sorts sorts them in.
void appendRows(QTableWidget *table, const QList<WordRow> &rows)
{
    // With sorting on, setting an item in the sorted column could move its row at once, and the
    // following cells would land in another row.
    const bool sorting = table->isSortingEnabled();
    table->setSortingEnabled(false);
    // With 10 rows in the table and 3 new ones, the table grows to 13 and rows 10 to 12 are
    // filled.
    int r = table->rowCount();
    table->setRowCount(r + int(rows.size()));
    for (const WordRow &row : rows) {
        for (size_t c = 0; c < WordRow::columnCount; ++c) {
            if (row.cells[c])
                table->setItem(r, int(c), wordlist::newCell(*row.cells[c]));
        }
        ++r;
    }
    // Turning sorting back on sorts the table immediately; if it was off, the new rows stay at the
    // bottom.
    table->setSortingEnabled(sorting);
}

// How long the summary stays, unless another drop replaces it.
constexpr int summaryMs = 20000;

} // namespace

void FileDrop::install(dictionary *window)
{
    // The pointer is not kept: the viewport is the parent and deletes the object.
    new FileDrop(window);
}

// It lives as long as the table's viewport, which goes before the table's
// model: the model's last signals find it gone.
FileDrop::FileDrop(dictionary *window)
    : QObject(window->ui.tableWords->viewport()),
      m_window(window),
      m_hint(new QLabel(window->ui.tableWords->viewport())),
      m_hideSummary(new QTimer(this))
{
    // Without this the window would get no drag events for the filter to see.
    window->setAcceptDrops(true);
    window->installEventFilter(this);
    QWidget *viewport = window->ui.tableWords->viewport();
    // The labels are in no layout, so they have to be placed again whenever the viewport changes
    // its size.
    viewport->installEventFilter(this);

    m_hint->setObjectName(QStringLiteral("emptyListHint"));
    m_hint->setText(tr("Drop a KVTML, Anki or CSV file here,\nor use trenivo-words import."));
    m_hint->setAlignment(Qt::AlignCenter);
    m_hint->setWordWrap(true);
    m_hint->setEnabled(false); // drawn in the palette's quieter colours
    // Clicks go through the label to the table beneath it.
    m_hint->setAttribute(Qt::WA_TransparentForMouseEvents);

    m_hideSummary->setSingleShot(true);

    const QAbstractItemModel *model = window->ui.tableWords->model();
    connect(model, &QAbstractItemModel::rowsInserted, this, &FileDrop::updateHint);
    connect(model, &QAbstractItemModel::rowsRemoved, this, &FileDrop::updateHint);
    connect(model, &QAbstractItemModel::modelReset, this, &FileDrop::updateHint);
    // The signals and resize events tell of changes only, so the first state is set by hand.
    placeLabels();
    updateHint();
}

// Returning true ends an event here; false lets the watched widget handle it as usual. The
// viewport's events always go on, while the window loses the drags and drops that bring local
// files.
bool FileDrop::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_window) {
        if (event->type() == QEvent::Resize)
            placeLabels();
        return false;
    }
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        // QDragEnterEvent derives from QDragMoveEvent, so one cast serves both events.
        auto *drag = static_cast<QDragMoveEvent *>(event);
        if (localFiles(drag->mimeData()).isEmpty())
            return false;
        // The source may propose a move, after which it could delete its files; the copy action
        // tells it that they stay its own.
        drag->setDropAction(Qt::CopyAction);
        drag->accept();
        return true;
    }
    case QEvent::Drop: {
        auto *drop = static_cast<QDropEvent *>(event);
        const QStringList files = localFiles(drop->mimeData());
        if (files.isEmpty())
            return false;
        drop->setDropAction(Qt::CopyAction);
        drop->accept();
        // The import runs to its end before the drop event returns.
        importFiles(files);
        return true;
    }
    default:
        return false;
    }
}

void FileDrop::placeLabels()
{
    const QRect area = m_window->ui.tableWords->viewport()->rect();
    m_hint->setGeometry(area.adjusted(8, 8, -8, -8));
    if (!m_summary)
        return;
    // The height depends on how the text wraps at this width, and is at least 20. In a viewport of
    // 400 by 300, a text 50 high gets a label 392 wide with its top at 246, which leaves 4 pixels
    // below it.
    const int height = m_summary->heightForWidth(area.width() - 8);
    m_summary->setGeometry(4, area.height() - std::max(height, 20) - 4, area.width() - 8,
                           std::max(height, 20));
}

void FileDrop::updateHint()
{
    // Only the row count matters: a row whose cells are all empty hides the hint too.
    m_hint->setVisible(m_window->ui.tableWords->rowCount() == 0);
}

void FileDrop::showSummary(const QString &text)
{
    // Made at the first drop: until then the window holds no more than it did.
    if (!m_summary) {
        m_summary = new QLabel(m_window->ui.tableWords->viewport());
        m_summary->setObjectName(QStringLiteral("importSummary"));
        m_summary->setWordWrap(true);
        m_summary->setAutoFillBackground(true);
        m_summary->setFrameShape(QFrame::StyledPanel);
        m_summary->setMargin(3);
        m_summary->setAttribute(Qt::WA_TransparentForMouseEvents);
        // Connected where the label is made, and so only once.
        connect(m_hideSummary, &QTimer::timeout, m_summary, &QWidget::hide);
    }
    m_summary->setText(text);
    m_summary->setToolTip(text);
    // Placed after the text is set, because the height is worked out from the text.
    placeLabels();
    m_summary->show();
    m_summary->raise();
    // Starting a running timer begins its time anew: a second drop 15 seconds after the first
    // keeps the label until second 35.
    m_hideSummary->start(summaryMs);
}

// Adds the answers and grades of the imported files to the history beside the shown list and
// returns the lines for the summary. The sync stays ahead of the additions and the reread behind
// them, so that the window's drill memory, if there is one, takes up the history as it is
// afterwards.
QStringList FileDrop::addHistory(const QList<words::ImportResult> &results)
{
    QStringList lines;
    DrillMemory *memory = m_window->drillMemory;
    if (memory)
        memory->sync();
    const QString historyFile = training::reviewFileFor(m_window->shownListFile);
    for (const words::ImportResult &result : results) {
        // Fresh for each file: one that brought nothing but unreadable answers adds nothing, and
        // its counts here stay untouched.
        words::HistoryAdded added;
        if (!result.reviews.isEmpty() || !result.grades.isEmpty())
            added = words::addImportedHistory(historyFile, result);
        if (!result.reviews.isEmpty())
            lines << tr("%1 answers added to the history, %2 were there already")
                             .arg(added.reviews)
                             .arg(added.reviewsThere);
        if (!result.grades.isEmpty())
            lines << tr("%1 grades made into reviews, %2 of words reviewed already")
                             .arg(added.grades)
                             .arg(added.gradesReviewed);
        if (result.badReviews > 0)
            lines << tr("%1 answers or grades could not be read").arg(result.badReviews);
        if (result.otherGrades > 0)
            lines << tr("%1 grades between other languages left out").arg(result.otherGrades);
        if (added.gradesOverBound > 0)
            lines << tr("%1 grades left out: one file may add at most %2 made-up answers to the "
                        "history")
                             .arg(added.gradesOverBound)
                             .arg(added.madeUpBound);
        // A failure becomes a line of the summary, and the next file is still tried.
        if (!added.error.isEmpty())
            lines << tr("the history could not be written: %1").arg(added.error);
    }
    if (memory)
        memory->reread(m_window->shownListFile);
    return lines;
}

// Imports the files one after the other into a copy of the rows, and touches the table just once,
// after the last file. Returns the summary it shows.
QString FileDrop::importFiles(const QStringList &files)
{
    QTableWidget *table = m_window->ui.tableWords;
    QList<WordRow> rows = tableRows(table);
    int added = 0;
    QStringList lines;
    QStringList problems;
    QList<words::ImportResult> withHistory;
    for (const QString &file : files) {
        words::ImportOptions options;
        options.encodingName = m_window->ui.coding->currentText();
        options.soundDir = m_window->soundDir;
        const QString name = QFileInfo(file).fileName();
        // Each import is given the table's rows together with those of the files before it.
        const words::ImportResult result = words::importRows({file}, options, rows);
        problems += result.problems;
        // The failures leave the loop before `rows` and `added` change, so a file that fails does
        // not disturb the others. Its problems are already collected.
        if (result.outcome == words::ImportResult::UnknownFormat) {
            lines << tr("%1: not a file of a known kind (KVTML, Anki, CSV or TSV); nothing "
                        "was imported")
                             .arg(name);
            continue;
        }
        if (result.outcome == words::ImportResult::Unencodable) {
            lines << tr("%1: nothing was imported: the list is written in %2, which cannot hold "
                        "letters of its rows; choose utf8 beside Save and drop it again")
                             .arg(name, options.encodingName);
            continue;
        }
        if (!result.done()) {
            lines << tr("%1: nothing was imported: %2").arg(name, result.error);
            continue;
        }
        // The result holds the whole list with the new rows at its end, not the new rows alone.
        rows = result.rows;
        added += result.added;
        lines << tr("%1: %2 rows added, %3 skipped, %4 sounds copied")
                         .arg(name)
                         .arg(result.added)
                         .arg(result.duplicates + result.empty + result.unwritable + result.badRows
                              + result.cloze)
                         .arg(result.soundsCopied);
        // Unreadable answers count as well, so that addHistory can report them.
        if (!result.reviews.isEmpty() || !result.grades.isEmpty() || result.badReviews > 0)
            withHistory << result;
    }
    // Stays true when no row is added: a file whose words are all in the list can still bring
    // answers.
    bool saved = true;
    if (added > 0) {
        // With 10 rows in the table and files that add 3 and 2, `rows` holds 15 and mid(10) gives
        // the last 5. The cut is made before appendRows lets the table grow.
        appendRows(table, rows.mid(table->rowCount()));
        saved = m_window->saveWords();
    }
    // the history of the files goes beside the list once its rows are there
    if (saved && !withHistory.isEmpty())
        lines += addHistory(withHistory);
    // Five problems give their count, the first three and an ellipsis, which keeps the label
    // small.
    if (!problems.isEmpty()) {
        lines << tr("%1 problems:").arg(problems.size());
        constexpr int shown = 3;
        lines += problems.mid(0, shown);
        if (problems.size() > shown)
            lines << QStringLiteral("…");
    }
    const QString summary = lines.join(u'\n');
    showSummary(summary);
    return summary;
}
