// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "training/drillmemory.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QLocale>
#include <QTableWidget>

#include "platform/debuglog.h"
#include "training/keptfold.h"
#include "training/reviewlog.h"
#include "wordlist/wordrow.h"

using namespace training;
using wordlist::WordRow;

// Ties the word table to the review history on disk and to the due order built from both.
// listShown starts a pool read, and takeRead moves its result in, either when the watcher reports
// the end or earlier when history() is asked for it. wordShown notes a word, and the first
// answerJudged after it appends a line, extends the history and updates the due order. Changes of
// the table only mark that order stale; the next pickDue builds it anew.
DrillMemory::DrillMemory(QTableWidget *wordTable, QObject *parent)
    : QObject(parent),
      clock([] { return QDateTime::currentMSecsSinceEpoch(); }),
      table(wordTable)
{
    // any change of the table's rows makes the due order be built again
    QAbstractItemModel *model = table->model();
    const auto stale = [this] { dueStale = true; };
    connect(model, &QAbstractItemModel::rowsInserted, this, stale);
    connect(model, &QAbstractItemModel::rowsRemoved, this, stale);
    connect(model, &QAbstractItemModel::rowsMoved, this, stale);
    connect(model, &QAbstractItemModel::layoutChanged, this, stale);
    connect(model, &QAbstractItemModel::modelReset, this, stale);
    connect(model, &QAbstractItemModel::dataChanged, this, stale);
    connect(&watcher, &QFutureWatcherBase::finished, this, [this] {
        // The signal can arrive after history() has already taken the read, and then there is
        // nothing left to take.
        if (!history_ && reading.isValid())
            takeRead();
    });
}

DrillMemory::~DrillMemory()
{
    // The pool read works on the same file, so it must end before the file is synced and vouched
    // for.
    reading.waitForFinished();
    sync();
    // the next start need not hash the history to trust its kept fold
    if (!path.isEmpty())
        vouchForKeptFold(path);
}

void DrillMemory::listShown(const QString &listFile)
{
    const QString file = reviewFileFor(listFile);
    if (file == path && (history_ || reading.isValid()))
        return;
    // Comes before path changes, because sync() works on the file that path names.
    sync();
    reading.waitForFinished();
    path = file;
    history_.reset();
    due.reset();
    dueStale = true;
    shown.reset();
    // what the other computer answered first, so that the read has it
    reading = wordlist::PoolTask<std::shared_ptr<Read>>([file] {
        // The task uses only its own Read and a copy of the file name, never the members, which
        // may change meanwhile.
        auto read = std::make_shared<Read>();
        read->merged = mergeConflictCopies(file, historyConflictCopies(file));
        read->history = readHistoryKeepingFold(file).history;
        return read;
    });
    // the window learns when it is ready without waiting for it
    watcher.setFuture(reading.future());
}

void DrillMemory::reread(const QString &listFile)
{
    sync();
    reading.waitForFinished();
    // listShown clears the word on show, so it is kept here and put back afterwards. Clearing
    // history_ and reading gets past listShown's early return for an unchanged file.
    const auto onShow = shown;
    history_.reset();
    reading = {};
    listShown(listFile);
    shown = onShow;
}

void DrillMemory::takeRead()
{
    const std::shared_ptr<Read> read = reading.take();
    // Points at the history inside the Read and shares its ownership, so nothing is copied and the
    // Read lives as long as the history is used.
    history_ = std::shared_ptr<ReviewHistory>(read, &read->history);
    watcher.setFuture(reading.future());
    for (const CopyMerged &merged : read->merged)
        emit copyMerged(merged, path);
    dueStale = true;
    if (history_->skippedLines() > 0)
        LogLine() << "review lines skipped:" << history_->skippedLines();
    emit historyReady();
}

ReviewHistory &DrillMemory::history()
{
    // When no read was started, as before the first listShown, the caller gets an empty history.
    if (!history_) {
        if (reading.isValid())
            takeRead();
        else
            history_ = std::make_shared<ReviewHistory>();
    }
    return *history_;
}

void DrillMemory::wordShown(Direction direction, int row, const QString &sk, const QString &en)
{
    shown = Shown{direction, row, sk, en, clock()};
}

void DrillMemory::answerJudged(bool correct)
{
    if (!shown || path.isEmpty())
        return;
    // Emptying shown makes later answers to the same word return above: wrong, then right, is
    // recorded once, as Again.
    const Shown word = *std::exchange(shown, std::nullopt);
    const qint64 now = clock();
    const int grade = correct ? Good : Again;
    // Taken before the line is appended; a read still running could otherwise pick up the new
    // line, and addReview would then count it twice.
    ReviewHistory &h = history();
    if (!appendReviewLines(
                path, reviewLine(now, word.direction, grade, now - word.shownMs, word.sk, word.en)))
        LogLine() << "cannot write" << LogLine::quoted(path);
    unsynced = true;
    h.addReview(word.direction, word.sk, word.en, now, grade);
    // An order that is current for this direction is updated in place; otherwise the next pickDue
    // rebuilds it with this review included.
    if (due && !dueStale && word.direction == dueDirection)
        due->reviewed(word.row, *h.find(word.direction, word.sk, word.en), now);
}

void DrillMemory::rowEdited(const QString &oldSk, const QString &oldEn, const QString &newSk,
                            const QString &newEn)
{
    if (path.isEmpty() || (oldSk == newSk && oldEn == newEn))
        return;
    ReviewHistory &h = history();
    // A row without history needs no rename line, so editing new words leaves the file alone.
    if (!h.knowsRow(oldSk, oldEn))
        return;
    if (!appendReviewLines(path, renameLine(clock(), oldSk, oldEn, newSk, newEn)))
        LogLine() << "cannot write" << LogLine::quoted(path);
    unsynced = true;
    h.addRename(oldSk, oldEn, newSk, newEn);
    dueStale = true;
}

void DrillMemory::sync()
{
    if (unsynced && !syncReviewFile(path))
        LogLine() << "cannot sync" << LogLine::quoted(path);
    unsynced = false;
}

std::vector<DueOrder::Row> DrillMemory::tableRows() const
{
    const auto text = [this](int row, int column) {
        // A cell without an item counts as empty text and its row is kept, so that positions in
        // the result stay equal to table rows.
        const QTableWidgetItem *item = table->item(row, column);
        return item ? item->text() : QString();
    };
    std::vector<DueOrder::Row> rows;
    rows.reserve(size_t(table->rowCount()));
    for (int row = 0; row < table->rowCount(); ++row)
        rows.push_back({text(row, WordRow::Slovak), text(row, WordRow::English)});
    return rows;
}

std::optional<int> DrillMemory::pickDue(Direction direction, int lastShown)
{
    if (!due || dueStale || direction != dueDirection) {
        due = std::make_unique<DueOrder>(tableRows(), direction, history(), clock());
        dueDirection = direction;
        // Cleared only after the build, because history() above may run takeRead, which sets it.
        dueStale = false;
    }
    return due->pick(clock(), lastShown);
}

QString DrillMemory::nothingDueText()
{
    // Without a due order, or without a next time from it, the text ends in "…".
    const std::optional<qint64> ready = due ? due->nextReadyMs(clock()) : std::nullopt;
    const QString when =
            ready ? QLocale().toString(QDateTime::fromMSecsSinceEpoch(*ready), QLocale::ShortFormat)
                  : QStringLiteral("…");
    return QCoreApplication::translate("dictionary", "Nothing due until %1").arg(when);
}
