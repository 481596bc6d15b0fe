// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// trenivo-words progress: the counts, the forecast and the reviewed words of
// a list's history, at a time the test fixes.

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

#include "domreference.h"
#include "training/fsrs.h"
#include "training/reviewlog.h"
#include "wordscommand.h"

using namespace TestSupport;

// One home is filled once and then read by all the tests. The expected numbers depend on exactly
// these files, so a test must not write to them.
class TstWordsProgress : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void reviewedWordsAsJson();
    void countsAndForecast();
    void grammarList();
    void badTime();

private:
    WordsHome home;
};

void TstWordsProgress::initTestCase()
{
    // The backslash after house is a single one in the list but doubled in the history below,
    // where it is the escape character. The two must still be matched as the same word.
    QVERIFY(writeFile(home.dir() + u"words.xml"_qs,
                      listFile("utf8", "<words>\n <sk>pes</sk>\n <en>dog</en>\n</words>\n"
                                       "<words>\n <sk>dom</sk>\n <en>house\\</en>\n</words>\n"
                                       "<words>\n <sk>mačka</sk>\n <en>cat</en>\n</words>\n")));
    // Four readable reviews and a torn last line. The one of starý is out of time order and its
    // row is not in the list.
    QVERIFY(writeFile(home.dir() + u"words.reviews"_qs,
                      "# trenivo reviews 1\n"
                      "2026-12-20T10:00:00.000Z\tsk>en\t3\t900\tpes\tdog\n"
                      "2026-12-23T10:00:00.250Z\tsk>en\t1\t800\tpes\tdog\n"
                      "2026-12-23T10:00:01.000Z\ten>sk\t4\t700\tdom\thouse\\\\\n"
                      "2026-12-22T10:00:00.000Z\ten>sk\t3\t700\tstarý\trow\n"
                      "2026-12-23T1\n"));
}

void TstWordsProgress::reviewedWordsAsJson()
{
    const WordsResult r = runWords(
            home.path(), {u"progress"_qs, u"--json"_qs, u"--at"_qs, u"2026-12-24T12:00:00Z"_qs});
    QCOMPARE(r.status, 0);
    const QJsonArray words = QJsonDocument::fromJson(r.out.toUtf8()).array();
    QCOMPARE(words.size(), 2); // the row no longer in the list is left out
    const QJsonObject pes = words[0].toObject();
    QCOMPARE(pes[u"sk"_qs].toString(), u"pes"_qs);
    QCOMPARE(pes[u"direction"_qs].toString(), u"sk>en"_qs);
    QCOMPARE(pes[u"reps"_qs].toInt(), 2);
    QCOMPARE(pes[u"lapses"_qs].toInt(), 1);
    // Three days lie between the two reviews of pes, and the second has grade 1, which is also its
    // one lapse.
    const training::MemoryState s = training::nextState(training::firstState(3), 3, 1);
    QCOMPARE(pes[u"stability"_qs].toDouble(), s.stability);
    QCOMPARE(pes[u"difficulty"_qs].toDouble(), s.difficulty);
    // One day has passed from the last review on the 23rd to the time given with --at.
    QCOMPARE(pes[u"retrievability"_qs].toDouble(), training::retrievability(1, s.stability));
    QCOMPARE(pes[u"last"_qs].toString(), u"2026-12-23T10:00:00.250Z"_qs);
    // A wrong answer is due again ten minutes later, to the millisecond, and not at the start of a
    // day.
    QCOMPARE(pes[u"due"_qs].toString(), u"2026-12-23T10:10:00.250Z"_qs);
    const QJsonObject dom = words[1].toObject();
    QCOMPARE(dom[u"en"_qs].toString(), u"house\\"_qs);
    QCOMPARE(dom[u"direction"_qs].toString(), u"en>sk"_qs);
    // easy: 8.2956 days, due at the start (04:00 local) of the eighth day
    QCOMPARE(dom[u"due"_qs].toString(), u"2026-12-31T03:00:00.000Z"_qs);
}

void TstWordsProgress::countsAndForecast()
{
    const WordsResult r =
            runWords(home.path(), {u"progress"_qs, u"--at"_qs, u"2026-12-24T12:00:00.000Z"_qs});
    QCOMPARE(r.status, 0);
    const QStringList lines = r.out.split(u'\n');
    // Three words in two directions make six: pes was last answered wrong and is learning, dom is
    // young, four were never asked.
    QCOMPARE(lines[0], u"words.xml: 4 new, 1 learning, 1 young, 0 mature"_qs);
    // Only the second review of pes follows an earlier one of the same word and direction, and it
    // was wrong: 0 of 1.
    QCOMPARE(lines[1], u"recalled in the last 30 days: 0 % of 1 reviews"_qs);
    // The forecast starts at the fourth line with the day of --at. pes, due since the 23rd, is
    // counted there.
    QCOMPARE(lines[3], u"  2026-12-24 1"_qs);
    QCOMPARE(lines[10], u"  2026-12-31 1"_qs);
    const auto noneDue = std::count_if(lines.begin(), lines.end(), [](const QString &line) {
        return line.startsWith(u"  2"_qs) && line.endsWith(u" 0"_qs);
    });
    // Thirty days less the two with one review each. The pattern takes the first digit of the
    // year, so the days in January count too.
    QCOMPARE(noneDue, 28);
    // Only the torn line is skipped; the review of starý is readable.
    QVERIFY(r.err.contains(u"1 lines of the history skipped"_qs));
}

void TstWordsProgress::grammarList()
{
    // This list has no history here, which gives an empty array and no error.
    const WordsResult r =
            runWords(home.path(), {u"--list"_qs, u"grammar"_qs, u"progress"_qs, u"--json"_qs});
    QCOMPARE(r.status, 0);
    QCOMPARE(QJsonDocument::fromJson(r.out.toUtf8()).array().size(), 0);
}

void TstWordsProgress::badTime()
{
    // A space in place of the T, no seconds and no zone: refused, not guessed at.
    const WordsResult r =
            runWords(home.path(), {u"progress"_qs, u"--at"_qs, u"2026-12-24 12:00"_qs});
    QCOMPARE(r.status, 64);
    QVERIFY(r.err.contains(u"--at"_qs));
}

QTEST_GUILESS_MAIN(TstWordsProgress)
#include "tst_words_progress.moc"
