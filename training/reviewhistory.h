// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArrayView>
#include <QString>

#include <limits>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "training/dayclock.h"
#include "training/fsrs.h"
#include "training/reviewlog.h"

class QIODevice;

namespace training {

// What a word's reviews add up to.
struct WordMemory
{
    MemoryState state;
    qint64 lastMs = 0;
    qint64 dueMs = 0;
    qint32 firstDay = 0;
    qint32 lastDay = 0;
    qint32 dueDay = 0; // the day of dueMs
    qint32 reps = 0;
    qint32 lapses = 0; // "again" after the first review
    qint32 agains = 0; // all "again" answers, the first review's too
    qint8 lastGrade = 0;
};

// The answers of one day.
struct DayAnswers
{
    int right = 0;
    int wrong = 0;
    // reviews of words last seen on an earlier day, and how many were recalled
    int recalls = 0;
    int recalled = 0;
};

// The review history of a list folded into the memory of each word, a word
// being one direction of one row, known by the row's two texts. The reviews
// count in the order of their times, whatever the order of their lines; a
// rename line hands the history of its old texts to its new ones.
class ReviewHistory
{
public:
    ReviewHistory();

    // Reads the history file at `path`; a file that is missing is an empty
    // history. Lines that do not parse are skipped and counted.
    static ReviewHistory readFile(const QString &path);
    // The same from the open file's next `bytes` bytes (all that follow when
    // negative).
    static ReviewHistory readOpenFile(QIODevice &file, qint64 bytes = -1);
    // The same from the file's bytes.
    static ReviewHistory fromBytes(QByteArrayView bytes);

    // The whole state of the fold, as bytes that fromFold takes back; two
    // histories with the same fold give the same bytes.
    QByteArray foldBytes() const;
    // Nothing when `bytes` are not a fold this version made.
    static std::optional<ReviewHistory> fromFold(QByteArrayView bytes);
    // Folds the lines that followed those already folded, as a read of the
    // whole file would. False, with the history left half changed, when a
    // read of the whole file would fold differently: a line older than the
    // latest folded review, or a rename that makes two histories one.
    bool foldMore(QByteArrayView lines);

    int skippedLines() const { return skipped; }
    int lineCount() const { return lines; }

    // The word's memory, or null for a word never reviewed. Not for two
    // threads at once: the texts are escaped into a buffer of the history's.
    const WordMemory *find(Direction direction, QStringView sk, QStringView en) const;
    // The same by the texts' escaped forms.
    const WordMemory *findEscaped(Direction direction, QByteArrayView sk, QByteArrayView en) const;

    // Adds a review or a rename made now (already in the file).
    void addReview(Direction direction, QStringView sk, QStringView en, qint64 msUtc, int grade);
    void addRename(QStringView oldSk, QStringView oldEn, QStringView newSk, QStringView newEn);

    // Whether either direction of the row has a history.
    bool knowsRow(QStringView sk, QStringView en) const;

    const std::unordered_map<int, DayAnswers> &answersByDay() const { return days; }

    // The hash a row is found by, of its escaped texts.
    static quint32 keyHash(QByteArrayView sk, QByteArrayView en);
    DayClock &clock() const { return dayClock; }

private:
    friend class HistoryReader;

    static constexpr quint32 none = 0xffffffffu;

    // rows by their escaped texts
    quint32 findRow(QByteArrayView sk, QByteArrayView en, quint32 hash) const;
    quint32 findRow(QByteArrayView sk, QByteArrayView en) const
    {
        return findRow(sk, en, keyHash(sk, en));
    }
    quint32 internRow(QByteArrayView sk, QByteArrayView en, quint32 hash);
    quint32 internRow(QByteArrayView sk, QByteArrayView en)
    {
        return internRow(sk, en, keyHash(sk, en));
    }
    void growTable();
    // the history of a word, made on its first review
    quint32 &slot(quint32 row, Direction direction) { return current[row * 2 + int(direction)]; }
    quint32 historyOf(quint32 row, Direction direction);
    void fold(quint32 history, qint64 msUtc, int grade);
    void moveRow(quint32 from, quint32 to);

    struct RowKey
    {
        quint32 offset;
        quint32 skLength;
        quint32 enLength;
        quint32 hash;
    };
    std::string keyBytes;
    std::vector<RowKey> rows;
    std::vector<quint32> table; // open addressing, row numbers, `none` where free
    std::vector<quint32> current; // per row and direction: its history, or none
    std::vector<WordMemory> memories; // per history
    std::vector<quint32> mergedInto; // per history: itself unless merged
    std::unordered_map<int, DayAnswers> days;
    // the day answered last, which most reviews share with the one before
    DayAnswers *lastAnswers = nullptr;
    int lastAnswersDay = 0;
    mutable DayClock dayClock;
    mutable QByteArray scratch;
    int skipped = 0;
    int lines = 0;
    qint64 latestMs = std::numeric_limits<qint64>::min(); // of the reviews folded
};

} // namespace training
