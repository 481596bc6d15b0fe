// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QFuture>
#include <QFutureWatcher>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

#include "training/dueorder.h"
#include "training/historymerge.h"
#include "training/reviewhistory.h"
#include "wordlist/parts.h"

class QTableWidget;

// The window's side of what the drill remembers: the history of the list on
// show, read on the thread pool as soon as the list is shown, after the sync
// clients' conflict copies beside it were merged into it (on the pool too); the review of
// the word on show, written when its first answer is judged; the rename
// lines of edited rows; the due order over the table.
class DrillMemory : public QObject
{
    Q_OBJECT

public:
    explicit DrillMemory(QTableWidget *table, QObject *parent = nullptr);
    ~DrillMemory() override;

    // The list file on show changed (or was shown first): its history is read.
    void listShown(const QString &listFile);
    // Reads the history of the list on show again, for lines another part
    // of the program appended to it (the history of a dropped file); the
    // word on show stays, so that its answer is still recorded.
    void reread(const QString &listFile);
    // The history of the list on show; waits for the read when it runs.
    training::ReviewHistory &history();
    bool isReady() const { return history_ != nullptr; }
    QString historyFile() const { return path; }

    // A word is on show; its first judged answer becomes a review.
    void wordShown(training::Direction direction, int row, const QString &sk, const QString &en);
    // No word is on show (none was due).
    void nothingShown() { shown.reset(); }
    // An answer was judged: the first one to the word on show is written.
    void answerJudged(bool correct);
    // A row's texts changed from the old ones: its history goes with them.
    void rowEdited(const QString &oldSk, const QString &oldEn, const QString &newSk,
                   const QString &newEn);
    // What was written is made durable.
    void sync();

    // The next row of the due order, or nothing when no word is due.
    std::optional<int> pickDue(training::Direction direction, int lastShown);
    // The text shown when no word is due.
    QString nothingDueText();

    // The time now; tests set a clock of their own.
    std::function<qint64()> clock;

signals:
    void historyReady();
    // A conflict copy of the history was merged into it before the read.
    void copyMerged(const training::CopyMerged &merged, const QString &historyFile);

private:
    void takeRead();
    std::vector<training::DueOrder::Row> tableRows() const;

    struct Shown
    {
        training::Direction direction;
        int row;
        QString sk, en;
        qint64 shownMs;
    };

    QTableWidget *table;
    QString path;
    // what the read on the pool hands over
    struct Read
    {
        std::vector<training::CopyMerged> merged;
        training::ReviewHistory history;
    };
    wordlist::PoolTask<std::shared_ptr<Read>> reading;
    QFutureWatcher<void> watcher;
    std::shared_ptr<training::ReviewHistory> history_;
    std::unique_ptr<training::DueOrder> due;
    training::Direction dueDirection = training::Direction::SkToEn;
    bool dueStale = true;
    std::optional<Shown> shown;
    bool unsynced = false;
};
