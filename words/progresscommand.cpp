// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// trenivo-words progress: what the drill's history says of the list's words.

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

#include "training/historymerge.h"
#include "training/progress.h"
#include "training/reviewlog.h"
#include "words/commandsupport.h"

using namespace training;
using wordlist::WordRow;

namespace words {

namespace {

// Reports from the review history how well the list's words are known, or merges other histories
// into it. progress() reads the options and takes one of three ways: mergeHistories, which needs
// the list's lock but not its rows, or one of two reports on the rows and the history, a JSON
// array from reviewedWords or the text of printProgress. Both reports take no lock and count from
// a single moment, `atMs`, which is now or the time given with --at. Days come from the history's
// own DayClock, so that they agree with the days stored with the reviews.
QJsonObject wordObject(const DueOrder::Row &row, Direction direction, const WordMemory &m,
                       DayClock &clock, qint64 atMs)
{
    // With --at a moment before the last review can be given; the difference is then negative and
    // counts as 0. Last day 100 and a moment on day 97 give 0, not -3.
    const int elapsed = std::max(0, clock.dayOf(atMs) - m.lastDay);
    // QJsonObject sorts its keys, so the output has them in alphabetical order and not in this
    // one.
    return QJsonObject{
            {QStringLiteral("sk"), row.sk},
            {QStringLiteral("en"), row.en},
            {QStringLiteral("direction"),
             direction == Direction::SkToEn ? QStringLiteral("sk>en") : QStringLiteral("en>sk")},
            {QStringLiteral("reps"), m.reps},
            {QStringLiteral("lapses"), m.lapses},
            {QStringLiteral("stability"), m.state.stability},
            {QStringLiteral("difficulty"), m.state.difficulty},
            {QStringLiteral("retrievability"), retrievability(elapsed, m.state.stability)},
            {QStringLiteral("last"), QString::fromLatin1(formatTime(m.lastMs))},
            {QStringLiteral("due"), QString::fromLatin1(formatTime(m.dueMs))},
    };
}

// Goes by the list and not by the history: words that are no longer in the list are left out, and
// a pair gives no, one or two objects, one for each direction that has been reviewed.
QJsonArray reviewedWords(const std::vector<DueOrder::Row> &rows, const ReviewHistory &history,
                         qint64 atMs)
{
    QJsonArray words;
    QSet<QString> seen;
    for (const DueOrder::Row &row : rows) {
        // The history is looked up by the pair of words, so a second row with the same pair would
        // only repeat the same objects.
        if (seen.contains(pairKey(row.sk, row.en)))
            continue;
        seen.insert(pairKey(row.sk, row.en));
        for (const Direction d : {Direction::SkToEn, Direction::EnToSk}) {
            if (const WordMemory *m = history.find(d, row.sk, row.en))
                words.append(wordObject(row, d, *m, history.clock(), atMs));
        }
    }
    return words;
}

void printProgress(const Context &context, const Progress &p, DayClock &clock, qint64 atMs)
{
    say(QStringLiteral("%1: %2 new, %3 learning, %4 young, %5 mature")
                .arg(context.listName())
                .arg(p.stages[size_t(Stage::New)])
                .arg(p.stages[size_t(Stage::Learning)])
                .arg(p.stages[size_t(Stage::Young)])
                .arg(p.stages[size_t(Stage::Mature)]));
    // The test also keeps the division from a zero divisor. Adding 0.5 before the cut to int
    // rounds to the nearest: 2 of 3 gives 66.67 + 0.5 = 67.17, shown as 67 %.
    if (p.recalls > 0)
        say(QStringLiteral("recalled in the last 30 days: %1 % of %2 reviews")
                    .arg(int(100.0 * p.recalled / p.recalls + 0.5))
                    .arg(p.recalls));
    else
        say(QStringLiteral("recalled in the last 30 days: no reviews"));
    say(QStringLiteral("due in the next 30 days (the first day with what is overdue):"));
    // Entry 0 of the forecast belongs to the day of `atMs`, so with --at the dates start at that
    // day and not at the real today.
    const int today = clock.dayOf(atMs);
    for (int i = 0; i < Progress::forecastDays; ++i) {
        const QDate date = QDateTime::fromMSecsSinceEpoch(clock.startOfDay(today + i)).date();
        say(QStringLiteral("  %1 %2").arg(date.toString(Qt::ISODate)).arg(p.forecast[size_t(i)]));
    }
}

QString native(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

// One other history merged into the list's: what it added, and what of it
// did not parse. False after saying why it could not be merged.
bool mergeOne(const QString &history, const QString &other, const QString &note)
{
    MergeCount count;
    QString error;
    // The failure is told here and handed back as false, which lets mergeHistories go on with the
    // remaining files.
    if (!mergeHistoryFile(history, other, count, error)) {
        complain(error);
        return false;
    }
    QString line = QStringLiteral("merged %1: %2 lines added to %3")
                           .arg(native(other))
                           .arg(count.added)
                           .arg(QFileInfo(history).fileName());
    if (count.skipped > 0)
        line += QStringLiteral(", %1 lines of it do not parse (skipped)").arg(count.skipped);
    say(line + note);
    return true;
}

// progress --merge: the files named, or else the sync clients' conflict
// copies beside the list's history, which are kept.
int mergeHistories(const Context &context, const QStringList &files)
{
    int status = Success;
    // Held until the function returns, so over every merge: each one changes the list's history
    // file. When it cannot be had, lockList has put the exit code into `status`.
    const std::unique_ptr<wordlist::UserLock> lock = lockList(context.paths, status);
    if (!lock)
        return status;
    const QString history = reviewFileFor(context.paths.file);
    if (!files.isEmpty()) {
        for (const QString &file : files) {
            // One failed file does not stop the others, but `status` stays Failure even when later
            // ones succeed.
            if (!mergeOne(history, QFileInfo(file).absoluteFilePath(), QString()))
                status = Failure;
        }
        return status;
    }
    // Without names, the copies beside the history are looked for; finding none counts as success.
    const QStringList copies = historyConflictCopies(history);
    if (copies.isEmpty()) {
        say(QStringLiteral("no conflict copies of %1 to merge").arg(QFileInfo(history).fileName()));
        return Success;
    }
    for (const QString &copy : copies) {
        // The note is printed only after a merge that worked, so a copy that failed is never
        // called removable.
        if (!mergeOne(history, copy, QStringLiteral("; the copy may be removed")))
            status = Failure;
    }
    return status;
}

} // namespace

int progress(Context context, const QStringList &arguments)
{
    CommandParser cmd(QStringLiteral("progress"),
                      QStringLiteral("Shows what the drill's review history says of the list: "
                                     "how many words are new, learning, young and mature, and "
                                     "how many are due on each of the next 30 days."),
                      QStringLiteral("[--merge [OTHER.reviews...]]"));
    const QCommandLineOption json(QStringLiteral("json"),
                                  QStringLiteral("Writes one JSON array, an object for each "
                                                 "reviewed word."));
    const QCommandLineOption at(QStringLiteral("at"),
                                QStringLiteral("Counts as at TIME (UTC, as "
                                               "2026-12-31T18:04:05Z) in place of now."),
                                QStringLiteral("TIME"));
    const QCommandLineOption merge(
            QStringLiteral("merge"),
            QStringLiteral("Appends to the list's history the lines of OTHER (another "
                           "computer's history) that it lacks, in time order. Without OTHER, "
                           "the copies sync clients made beside the history (\".changed-\", "
                           "Dropbox's \"conflicted copy\", Syncthing's \".sync-conflict-\"); "
                           "they are kept and may be removed afterwards."));
    cmd.parser.addOptions({json, at, merge});
    cmd.parser.addPositionalArgument(QStringLiteral("OTHER"),
                                     QStringLiteral("With --merge: histories to merge."),
                                     QStringLiteral("[OTHER.reviews...]"));
    int status = Success;
    // False also stands for a command line that is complete in itself, such as a call for help, so
    // the code to return comes from `status`.
    if (!cmd.parse(arguments, context, status))
        return status;
    const QStringList positional = cmd.parser.positionalArguments();
    // Looked at before the check for stray files, as only merging takes any. It returns at once,
    // so --json and --at are not read with it.
    if (cmd.parser.isSet(merge))
        return mergeHistories(context, positional);
    if (!positional.isEmpty()) {
        complainWithUsage(QStringLiteral("progress takes files only with --merge"), cmd.usage);
        return UsageError;
    }
    // Read once and passed on, so that every figure of a report refers to the same moment, even
    // across midnight.
    qint64 atMs = QDateTime::currentMSecsSinceEpoch();
    if (cmd.parser.isSet(at)) {
        const std::optional<qint64> given = parseTime(cmd.parser.value(at).toLatin1());
        if (!given) {
            complainWithUsage(QStringLiteral("--at takes a UTC time such as 2026-12-31T18:04:05Z"),
                              cmd.usage);
            return UsageError;
        }
        atMs = *given;
    }
    StoredList list;
    if (!readList(context, list))
        return Failure;
    std::vector<DueOrder::Row> rows;
    rows.reserve(size_t(list.rows.size()));
    // The rows keep the list's order, which is also the order of the JSON objects.
    for (const WordRow &row : list.rows)
        rows.push_back({cellText(row, WordRow::Slovak), cellText(row, WordRow::English)});
    // The history's path follows from the list file's, so a list in another directory comes with
    // its own history.
    const ReviewHistory history = ReviewHistory::readFile(reviewFileFor(context.paths.file));
    // The count of skipped lines appears in the text report only; with --json nothing tells of
    // them.
    if (history.skippedLines() > 0 && !cmd.parser.isSet(json))
        complain(QStringLiteral("%1 lines of the history skipped").arg(history.skippedLines()));
    if (cmd.parser.isSet(json)) {
        // toJson ends its text with a line break, which trimmed() takes off before say prints it.
        say(QString::fromUtf8(QJsonDocument(reviewedWords(rows, history, atMs))
                                      .toJson(QJsonDocument::Indented))
                    .trimmed());
    } else {
        printProgress(context, progressOf(rows, history, atMs), history.clock(), atMs);
    }
    return Success;
}

} // namespace words
