// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The due order on a small list with a fixed clock: due words first, the
// lowest chance of recall first; then new words in list order, twenty a day;
// then nothing until the next word is ready.

#include <QDateTime>
#include <QTest>

#include "training/dueorder.h"
#include "training/progress.h"

using namespace training;

namespace {

constexpr qint64 minute = 60000;
constexpr qint64 day = 86400000;

qint64 localMs(int y, int m, int d, int h, int mi)
{
    return QDateTime(QDate(y, m, d), QTime(h, mi)).toMSecsSinceEpoch();
}

std::vector<DueOrder::Row> list(int count)
{
    std::vector<DueOrder::Row> rows;
    for (int i = 0; i < count; ++i)
        rows.push_back({QStringLiteral("sk%1").arg(i), QStringLiteral("en%1").arg(i)});
    return rows;
}

QByteArray review(qint64 at, int row, int grade, Direction d = Direction::SkToEn)
{
    return reviewLine(at, d, grade, 1000, QStringLiteral("sk%1").arg(row),
                      QStringLiteral("en%1").arg(row));
}

} // namespace

class TstDueOrder : public QObject
{
    Q_OBJECT

private slots:
    void dueFirstByRetrievability();
    void newWordsInListOrder();
    void twentyNewADay();
    void againComesBackAfterTenMinutes();
    void progressCounts();
};

// Rows 1 and 3 are due (3 longer overdue for its stability), 2 is not yet;
// then the new rows 0, 4, 5 follow in list order.
void TstDueOrder::dueFirstByRetrievability()
{
    const qint64 start = localMs(2026, 5, 1, 10, 0);
    const QByteArray bytes =
            review(start, 1, Good) + review(start, 2, Easy) + review(start + 2 * day, 3, Good);
    const ReviewHistory history = ReviewHistory::fromBytes(bytes);
    // S(good) = 2.3 days: due on day 2; S(easy) = 8.3 days
    const qint64 now = start + 6 * day;
    DueOrder order(list(6), Direction::SkToEn, history, now);
    QList<int> picked;
    int last = -1;
    for (int i = 0; i < 5; ++i) {
        const std::optional<int> row = order.pick(now, last);
        QVERIFY(row);
        picked << *row;
        last = *row;
        if (*row == 0 || *row >= 4) // a new word is answered
            order.reviewed(
                    *row,
                    *ReviewHistory::fromBytes(review(now, *row, Good))
                             .find(Direction::SkToEn, order.row(*row).sk, order.row(*row).en),
                    now);
        else // a due word answered right is due in days
            order.reviewed(
                    *row,
                    *ReviewHistory::fromBytes(bytes + review(now, *row, Good))
                             .find(Direction::SkToEn, order.row(*row).sk, order.row(*row).en),
                    now);
    }
    QCOMPARE(picked, (QList<int>{1, 3, 0, 4, 5}));
    // the other direction has only new words
    DueOrder other(list(6), Direction::EnToSk, history, now);
    QCOMPARE(other.pick(now, -1).value_or(-1), 0);
}

void TstDueOrder::newWordsInListOrder()
{
    const ReviewHistory empty;
    const qint64 now = localMs(2026, 5, 1, 10, 0);
    DueOrder order(list(3), Direction::SkToEn, empty, now);
    QCOMPARE(order.pick(now, -1).value_or(-1), 0);
    // shown but not answered: the next one comes
    QCOMPARE(order.pick(now, 0).value_or(-1), 1);
    QCOMPARE(order.pick(now, 1).value_or(-1), 2);
    QVERIFY(!order.pick(now, 2));
    // the ones passed over come again the next day
    QCOMPARE(order.pick(now + day, -1).value_or(-1), 0);
}

// Twenty words first seen today leave no room for more; the next day's start
// (04:00) is when the next one comes.
void TstDueOrder::twentyNewADay()
{
    const qint64 morning = localMs(2026, 5, 1, 9, 0);
    QByteArray bytes;
    for (int i = 0; i < 20; ++i)
        bytes += review(morning + i * minute, i, Good);
    const ReviewHistory history = ReviewHistory::fromBytes(bytes);
    const qint64 now = localMs(2026, 5, 2, 1, 30); // still the day before, at 01:30
    DueOrder order(list(25), Direction::SkToEn, history, now);
    QVERIFY(!order.pick(now, -1));
    QCOMPARE(order.nextReadyMs(now).value_or(0), localMs(2026, 5, 2, 4, 0));
    const qint64 later = localMs(2026, 5, 2, 4, 1);
    QCOMPARE(order.pick(later, -1).value_or(-1), 20);
}

void TstDueOrder::againComesBackAfterTenMinutes()
{
    const qint64 at = localMs(2026, 5, 1, 9, 0);
    const ReviewHistory history = ReviewHistory::fromBytes(review(at, 0, Again));
    DueOrder order(list(1), Direction::SkToEn, history, at + minute);
    QVERIFY(!order.pick(at + minute, -1));
    QCOMPARE(order.nextReadyMs(at + minute).value_or(0), at + 10 * minute);
    QCOMPARE(order.pick(at + 10 * minute, -1).value_or(-1), 0);
}

void TstDueOrder::progressCounts()
{
    const qint64 start = localMs(2026, 5, 1, 10, 0);
    QByteArray bytes = review(start, 0, Again) + review(start, 1, Good)
                       + review(start, 2, Good, Direction::EnToSk);
    // row 3: reviewed until its stability passes 21 days
    for (qint64 t = 0, gap = 1; t < 200; t += gap, gap *= 2)
        bytes += review(start - 300 * day + t * day, 3, Easy);
    const ReviewHistory history = ReviewHistory::fromBytes(bytes);
    const Progress p = progressOf(list(5), history, start + 5 * minute);
    QCOMPARE(p.stages[size_t(Stage::Learning)], 1);
    QCOMPARE(p.stages[size_t(Stage::Young)], 2);
    QCOMPARE(p.stages[size_t(Stage::Mature)], 1);
    QCOMPARE(p.stages[size_t(Stage::New)], 10 - 4);
    QCOMPARE(p.forecast[0], 1); // "again": due today
    QCOMPARE(p.forecast[2], 2); // 2.3 days
    QCOMPARE(p.answers[Progress::answerDays - 1].right, 2);
    QCOMPARE(p.answers[Progress::answerDays - 1].wrong, 1);
}

QTEST_GUILESS_MAIN(TstDueOrder)
#include "tst_dueorder.moc"
