// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The scheduler against the reference implementation: the table in
// tests/data/fsrs/vectors.tsv holds random histories and the states ts-fsrs 5
// computed after each review (scripts/make-fsrs-vectors.cjs made it).

#include <QDateTime>
#include <QFile>
#include <QTest>
#include <QTimeZone>

#include <cmath>

#include "training/fsrs.h"
#include "training/reviewhistory.h"

using namespace training;

namespace {

// Replays review histories with known results and compares the computed stability and difficulty
// with them. readVectors loads the table into lists of Step, which initTestCase stores before the
// tests run. One test feeds the steps straight to firstState and nextState; another writes them as
// history lines, so that the days between reviews must be worked out from the times. The remaining
// tests check the forgetting curve and the rounding of intervals on fixed numbers.
struct Step
{
    // Whole days since the previous review of the same history; 0 means again on the same day.
    int t;
    int grade;
    // Stability and difficulty as they must be after this review, not before it.
    double stability;
    double difficulty;
};

// Gives an empty list if the file can't be opened or a line does not have five fields, so a
// damaged table fails in initTestCase instead of being tested in part.
QList<QList<Step>> readVectors()
{
    QFile file(QStringLiteral(TRENIVO_TESTDATA_DIR "/fsrs/vectors.tsv"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QList<QList<Step>> histories;
    int last = -1;
    for (const QByteArray &line : file.readAll().split('\n')) {
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        const QList<QByteArray> f = line.split('\t');
        if (f.size() != 5)
            return {};
        const int h = f[0].toInt();
        // A change of the number in the first column opens a new list: the numbers 0, 0, 1 give
        // one history of two steps and one of a single step. Starting from -1 makes the first line
        // open a list, which last() below needs.
        if (h != last)
            histories.append(QList<Step>());
        last = h;
        histories.last().append({f[1].toInt(), f[2].toInt(), f[3].toDouble(), f[4].toDouble()});
    }
    return histories;
}

// The tolerance is relative, one part in ten thousand: for an expected 7.0 the value may be off by
// 0.0007.
bool near(double value, double expected)
{
    return std::abs(value - expected) <= 1e-4 * std::abs(expected);
}

QString describe(int h, int i, const MemoryState &s, const Step &want)
{
    return QStringLiteral("history %1 review %2: S %3 D %4, the reference S %5 D %6")
            .arg(h)
            .arg(i)
            .arg(s.stability, 0, 'g', 12)
            .arg(s.difficulty, 0, 'g', 12)
            .arg(want.stability, 0, 'g', 12)
            .arg(want.difficulty, 0, 'g', 12);
}

} // namespace

class TstScheduler : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void stepByStep();
    void foldOfHistoryFile();
    void forgettingCurve_data();
    void forgettingCurve();
    void intervals_data();
    void intervals();

private:
    QList<QList<Step>> histories;
};

void TstScheduler::initTestCase()
{
    histories = readVectors();
    // With an empty table the loops of the tests would run zero times and pass, so too few
    // histories are an error here.
    QVERIFY(histories.size() >= 100);
}

// Each review folded into the state before it.
void TstScheduler::stepByStep()
{
    for (int h = 0; h < histories.size(); ++h) {
        MemoryState state;
        for (int i = 0; i < histories[h].size(); ++i) {
            const Step &step = histories[h][i];
            // The first review has no state to build on, and its t is not used. Later steps start
            // from the state computed here, not from the reference, so small errors may add up and
            // must still stay within the tolerance.
            state = i == 0 ? firstState(step.grade) : nextState(state, step.t, step.grade);
            QVERIFY2(near(state.stability, step.stability)
                             && near(state.difficulty, step.difficulty),
                     qPrintable(describe(h, i, state, step)));
        }
    }
}

// The same histories as lines of a history file, one word each, the days
// apart that t says; the lines in reverse, since the fold goes by time, not
// by line.
void TstScheduler::foldOfHistoryFile()
{
    const QTimeZone zone = QTimeZone::systemTimeZone();
    // The times below are made in the system's zone, and the learner's days depend on it, so the
    // test insists on the zone it was written for.
    QCOMPARE(zone.id(), QByteArray("Europe/Bratislava"));
    QList<QByteArray> lines;
    for (int h = 0; h < histories.size(); ++h) {
        // minutes after the day's start: some reviews fall after midnight,
        // still on the learner's day before
        const int minutes = (h * 37) % 1300;
        QDate day(2025, 3, 1);
        int sameDay = 0;
        for (const Step &step : histories[h]) {
            day = day.addDays(step.t);
            // Reviews on the same day are set a minute apart: for t of 0, 0, 3 the values are 1,
            // 2, 0. With equal times, their order could not be recovered from the reversed lines.
            sameDay = step.t > 0 ? 0 : sameDay + 1;
            // The day starts at 4:00. History 33 has 33 * 37 = 1221 minutes, which is 0:21 on the
            // next calendar date but still the same learner's day.
            const QDateTime at = QDateTime(day, QTime(4, 0)).addSecs(60 * (minutes + sameDay));
            lines.append(reviewLine(at.toMSecsSinceEpoch(), Direction::EnToSk, step.grade, 900,
                                    QString::number(h), u"word"_qs));
        }
    }
    std::reverse(lines.begin(), lines.end());
    // The lines carry their own line feeds, so they are joined without a separator. There is no
    // header, and none is needed for reading.
    const ReviewHistory history = ReviewHistory::fromBytes(lines.join());
    QCOMPARE(history.skippedLines(), 0);
    for (int h = 0; h < histories.size(); ++h) {
        const WordMemory *m = history.find(Direction::EnToSk, QString::number(h), u"word"_qs);
        QVERIFY(m);
        QVERIFY(!history.find(Direction::SkToEn, QString::number(h), u"word"_qs));
        // A history keeps only the state after its last review, so just the last step can be
        // compared.
        const Step &want = histories[h].last();
        QVERIFY2(near(m->state.stability, want.stability)
                         && near(m->state.difficulty, want.difficulty),
                 qPrintable(describe(h, histories[h].size() - 1, m->state, want)));
        QCOMPARE(m->reps, histories[h].size());
    }
}

void TstScheduler::forgettingCurve_data()
{
    QTest::addColumn<double>("days");
    QTest::addColumn<double>("stability");
    QTest::addColumn<double>("expected");
    QTest::newRow("no time") << 0.0 << 3.0 << 1.0;
    QTest::newRow("t = S gives 0.9") << 7.0 << 7.0 << 0.9;
    QTest::newRow("t = S, long") << 400.0 << 400.0 << 0.9;
    // The factor follows from the rows above: (1 + f)^-0.1542 = 0.9 gives f of about 0.980, and
    // 2.961^-0.1542 is about 0.8459.
    QTest::newRow("twice S") << 20.0 << 10.0 << 0.84588465; // (1 + f * 2)^-0.1542
}

void TstScheduler::forgettingCurve()
{
    QFETCH(double, days);
    QFETCH(double, stability);
    QFETCH(double, expected);
    QVERIFY(near(retrievability(days, stability), expected));
}

void TstScheduler::intervals_data()
{
    QTest::addColumn<double>("stability");
    QTest::addColumn<int>("days");
    // Plain rounding would give 0 days; the interval is at least one.
    QTest::newRow("below a day") << 0.212 << 1;
    QTest::newRow("rounded down") << 2.3065 << 2;
    // A half is rounded up.
    QTest::newRow("rounded up") << 7.5 << 8;
    QTest::newRow("the longest") << 36500.0 << 36500;
}

void TstScheduler::intervals()
{
    QFETCH(double, stability);
    QFETCH(int, days);
    QCOMPARE(intervalDays(stability), days);
}

QTEST_GUILESS_MAIN(TstScheduler)
#include "tst_scheduler.moc"
