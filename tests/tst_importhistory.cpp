// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The history an import writes from a file's grades has a bound: a grade
// whose made-up answers would pass it is left out whole, with every grade
// after it, and the summary says how many.

#include <QDateTime>
#include <QTemporaryDir>
#include <QTest>

#include "training/dayclock.h"
#include "training/reviewlog.h"
#include "words/importhistory.h"
#include "words/leitner.h"
#include "testsupport.h"

using namespace words;

namespace {

constexpr int gradeCount = 4;

// Four words, each graded in box 3 after ten answers yesterday.
ImportResult gradedWords()
{
    ImportResult result;
    const qint64 yesterday = QDateTime::currentDateTime().addDays(-1).toMSecsSinceEpoch();
    for (int i = 0; i < gradeCount; ++i) {
        ImportedGrade g;
        g.slovak = QStringLiteral("slovo%1").arg(i);
        g.english = QStringLiteral("word%1").arg(i);
        g.grade.way = AskedWay::SkToEn;
        g.grade.grade = {3, 10, 2, yesterday};
        result.grades << g;
    }
    return result;
}

// The Slovak word of every review line of `bytes`, in file order.
QStringList reviewedWords(const QByteArray &bytes)
{
    QStringList words;
    for (const QByteArray &line : bytes.split('\n')) {
        const std::optional<training::ReviewLine> parsed = training::parseReviewLine(line);
        if (parsed && parsed->kind == training::ReviewLine::Review)
            words << QString::fromUtf8(parsed->sk);
    }
    return words;
}

} // namespace

class TstImportHistory : public QObject
{
    Q_OBJECT

private slots:
    void madeUpAnswersBounded_data();
    void madeUpAnswersBounded();
};

void TstImportHistory::madeUpAnswersBounded_data()
{
    QTest::addColumn<int>("boundInGrades"); // the bound, in grades' worth of answers
    QTest::addColumn<int>("spare"); // answers the bound holds beyond those
    QTest::addColumn<int>("written"); // grades made into answers

    QTest::newRow("all fit exactly") << gradeCount << 0 << gradeCount;
    QTest::newRow("room for two and a half") << 2 << 3 << 2;
    QTest::newRow("one answer short of one") << 1 << -1 << 0;
    QTest::newRow("room for three") << 3 << 0 << 3;
}

void TstImportHistory::madeUpAnswersBounded()
{
    QFETCH(int, boundInGrades);
    QFETCH(int, spare);
    QFETCH(int, written);

    const ImportResult result = gradedWords();
    training::DayClock clock;
    const qsizetype perGrade = historyFor(result.grades.first().grade.grade, clock).size();
    QVERIFY(perGrade >= 10);
    const qsizetype bound = boundInGrades * perGrade + spare;

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("words.reviews"));
    const HistoryAdded added = addImportedHistory(path, result, bound);
    QCOMPARE(added.error, QString());
    QCOMPARE(added.grades, written);
    QCOMPARE(added.gradesOverBound, gradeCount - written);

    QStringList expected;
    for (int i = 0; i < written; ++i) {
        for (qsizetype n = 0; n < perGrade; ++n)
            expected << QStringLiteral("slovo%1").arg(i);
    }
    QCOMPARE(reviewedWords(TestSupport::readFile(path)), expected);

    const QString summary = historyText(result, added);
    const QString leftOut =
            QStringLiteral("%1 grades past the %2 made-up reviews one import may add")
                    .arg(gradeCount - written)
                    .arg(bound);
    QCOMPARE(summary.contains(leftOut), written < gradeCount);
}

QTEST_GUILESS_MAIN(TstImportHistory)
#include "tst_importhistory.moc"
