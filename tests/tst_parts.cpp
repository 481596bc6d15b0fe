// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The helpers that cut the work on large lists into parts: the sort in parts
// against the standard stable sort, and the jobs handed back in order.

#include <QRandomGenerator>
#include <QTest>
#include <QThread>

#include <mutex>
#include <utility>

#include "wordlist/parts.h"

// Runs the two helpers on generated inputs and compares each outcome with one worked out in the
// test itself. Qt Test calls a slot ending in _data first to build the table, and the slot without
// that ending runs once per row, so the column names and types must agree between addColumn and
// QFETCH. The job test shares its vectors between two callbacks, which may run on different
// threads, and checks them after runInOrder has returned.
class TstParts : public QObject
{
    Q_OBJECT

private slots:
    void sortInPartsIsTheStableSort_data();
    void sortInPartsIsTheStableSort();
    void jobsAreHandedBackInOrder_data();
    void jobsAreHandedBackInOrder();
};

void TstParts::sortInPartsIsTheStableSort_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("parts");
    QTest::addColumn<int>("distinct");
    // The small sizes give fewer items than parts, such as 7 items in 8 parts, and 100003 divides
    // evenly by none of 2, 3 and 8.
    for (const int size : {0, 1, 2, 7, 1000, 100003}) {
        for (const int parts : {1, 2, 3, 8}) {
            // With 1 distinct value all keys are equal, so stability alone decides the result.
            for (const int distinct : {1, 5, 1000000}) {
                QTest::addRow("%d items, %d parts, %d values", size, parts, distinct)
                        << size << parts << distinct;
            }
        }
    }
}

void TstParts::sortInPartsIsTheStableSort()
{
    // Items with the same key keep their order: the second member tells.
    QFETCH(int, size);
    QFETCH(int, parts);
    QFETCH(int, distinct);
    // The seed comes from the row, so a failing row repeats with the same items: 7 items, 3 parts
    // and 5 values give 217 + 21 + 5 = 243.
    QRandomGenerator rng(quint32(size * 31 + parts * 7 + distinct));
    std::vector<std::pair<int, int>> items;
    for (int i = 0; i < size; ++i)
        items.emplace_back(rng.bounded(distinct), i);
    const auto byKey = [](const std::pair<int, int> &a, const std::pair<int, int> &b) {
        return a.first < b.first;
    };
    std::vector<std::pair<int, int>> expected = items;
    std::stable_sort(expected.begin(), expected.end(), byKey);
    wordlist::stableSortInParts(items, parts, byKey);
    QVERIFY(items == expected);

    // Swapping the arguments keeps the order strict. Negating byKey would make equal keys compare
    // as less, which a sort must not be given.
    const auto descending = [&](const std::pair<int, int> &a, const std::pair<int, int> &b) {
        return byKey(b, a);
    };
    std::stable_sort(expected.begin(), expected.end(), descending);
    wordlist::stableSortInParts(items, parts, descending);
    QVERIFY(items == expected);
}

void TstParts::jobsAreHandedBackInOrder_data()
{
    QTest::addColumn<int>("jobs");
    QTest::addColumn<int>("threads");
    QTest::addColumn<int>("stopAt"); // the job whose hand-back stops the rest, or -1
    for (const int jobs : {1, 5, 40}) {
        for (const int threads : {0, 1, 3, 8}) {
            for (const int stopAt : {-1, 0, 3}) {
                // A stop at job 3 can't happen with 1 job, so that row is left out.
                if (stopAt < jobs)
                    QTest::addRow("%d jobs, %d threads, stop at %d", jobs, threads, stopAt)
                            << jobs << threads << stopAt;
            }
        }
    }
}

void TstParts::jobsAreHandedBackInOrder()
{
    QFETCH(int, jobs);
    QFETCH(int, threads);
    QFETCH(int, stopAt);
    std::mutex mutex;
    std::vector<int> ran(size_t(jobs), 0);
    std::vector<int> handedBack;
    std::vector<char> ranBeforeHandedBack;
    const Qt::HANDLE caller = QThread::currentThreadId();
    bool doneOnCaller = true;
    wordlist::runInOrder(
            jobs, threads,
            [&](int job) {
                // Later jobs end first where threads run them side by side.
                QThread::usleep(jobs > 1 ? (unsigned long)((jobs - job) * 300) : 0);
                const std::lock_guard<std::mutex> lock(mutex);
                ++ran[size_t(job)];
            },
            [&](int job) {
                {
                    // The inner block frees the mutex before the rest of the hand-back.
                    const std::lock_guard<std::mutex> lock(mutex);
                    ranBeforeHandedBack.push_back(ran[size_t(job)] == 1);
                }
                doneOnCaller = doneOnCaller && QThread::currentThreadId() == caller;
                handedBack.push_back(job);
                return job != stopAt;
            });
    // With 5 jobs, a stop at 3 expects 0 to 3 and no stop expects 0 to 4. The stopping job is
    // itself handed back.
    const int last = stopAt >= 0 ? stopAt : jobs - 1;
    std::vector<int> expected;
    for (int i = 0; i <= last; ++i)
        expected.push_back(i);
    QVERIFY(handedBack == expected);
    QVERIFY(std::all_of(ranBeforeHandedBack.begin(), ranBeforeHandedBack.end(),
                        [](char b) { return b != 0; }));
    QVERIFY(doneOnCaller);
    // Every job ran at most once; without a stop, every job ran.
    for (int i = 0; i < jobs; ++i) {
        // Jobs after the stopping one may have run or not, so only a second run is an error.
        QVERIFY(ran[size_t(i)] <= 1);
        if (stopAt < 0)
            QCOMPARE(ran[size_t(i)], 1);
    }
}

QTEST_APPLESS_MAIN(TstParts)
#include "tst_parts.moc"
