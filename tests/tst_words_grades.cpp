// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The Leitner grades of KVTML files (KWordQuiz, Parley) come into the list's
// review history as made-up histories that give back each box and its due
// day, and an export to KVTML carries the grades out again.

#include <QRegularExpression>
#include <QTest>

#include "historyfixtures.h"

namespace {

// The grades of a KVTML file as "ENTRY/TRANSLATION<-FROM box count errors date" lines.
QStringList gradesIn(const QByteArray &kvtml)
{
    static const QRegularExpression grade(QStringLiteral(
            "<grade fromid=\"(\\d)\">\\s*<currentgrade>(\\d)</currentgrade>\\s*<count>(\\d+)</"
            "count>\\s*<errorcount>(\\d+)</errorcount>\\s*<date>([^<]*)</date>"));
    QStringList found;
    const QString text = QString::fromUtf8(kvtml);
    for (const QString &entry : text.split(QStringLiteral("<entry "))) {
        for (const QString &translation : entry.split(QStringLiteral("<translation "))) {
            auto it = grade.globalMatch(translation);
            while (it.hasNext()) {
                const QRegularExpressionMatch m = it.next();
                found << QStringLiteral("%1/%2<-%3 %4 %5 %6 %7")
                                 .arg(entry.section(u'"', 1, 1), translation.section(u'"', 1, 1),
                                      m.captured(1), m.captured(2), m.captured(3), m.captured(4),
                                      m.captured(5));
            }
        }
    }
    return found;
}

// The words of the quiz file.
const QString quizSk[] = {QStringLiteral("pes"),  QStringLiteral("mačka"), QStringLiteral("kôň"),
                          QStringLiteral("vták"), QStringLiteral("ryba"),  QStringLiteral("myš"),
                          QStringLiteral("líška")};
const QString quizEn[] = {QStringLiteral("dog"),  QStringLiteral("cat"),  QStringLiteral("horse"),
                          QStringLiteral("bird"), QStringLiteral("fish"), QStringLiteral("mouse"),
                          QStringLiteral("fox")};

// A KWordQuiz file of seven words, the word of box k (its English asked,
// the first three also the other way) asked k + 3 times, k % 3 of them
// wrong, last k seconds before `last`; its grades in `form`, as `gradesIn`
// gives them in `expected`.
QByteArray quizFile(const QString &form, const QDateTime &last, QStringList &expected)
{
    QString entries;
    for (int box = 1; box <= 7; ++box) {
        const int e = box - 1;
        const QString date = form == u"epoch" ? QString::number(last.toSecsSinceEpoch() - box)
                                              : last.addSecs(-box).toString(Qt::ISODate);
        const QString from = form == u"plain" ? QString() : QStringLiteral(" fromid=\"0\"");
        // English asked from Slovak; the first three also the other way
        const int count = box + 3;
        const int errors = box % 3;
        // as KWordQuiz and Parley write them now, without fromid
        const QString pregrade =
                form == u"plain" ? QStringLiteral("<pregrade>0</pregrade>") : QString();
        const QString interval =
                form == u"plain" ? QStringLiteral("<interval>0</interval>") : QString();
        const QString grade = QStringLiteral("<grade%1>%6<currentgrade>%2</currentgrade><count>%3"
                                             "</count><errorcount>%4</errorcount><date>%5</date>"
                                             "%7</grade>")
                                      .arg(from)
                                      .arg(box)
                                      .arg(count)
                                      .arg(errors)
                                      .arg(date, pregrade, interval);
        const QString back = grade;
        entries += QStringLiteral("<entry id=\"%1\"><translation id=\"0\"><text>%2</text>%3"
                                  "</translation><translation id=\"1\"><text>%4</text>%5"
                                  "</translation></entry>\n")
                           .arg(e)
                           .arg(quizSk[e],
                                box <= 3 ? QString(back).replace(QStringLiteral("\"0\""),
                                                                 QStringLiteral("\"1\""))
                                         : QString(),
                                quizEn[e], grade);
        const QString localDate =
                last.addSecs(-box).toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
        for (const char *way : {"0<-1", "1<-0"}) {
            if (box <= 3 || way[0] == '1')
                expected << QStringLiteral("%1/%2 %3 %4 %5 %6")
                                    .arg(e)
                                    .arg(QLatin1String(way))
                                    .arg(box)
                                    .arg(count)
                                    .arg(errors)
                                    .arg(localDate);
        }
    }
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<kvtml version=\"2.0\">"
           "<identifiers><identifier id=\"0\"><locale>sk</locale></identifier>"
           "<identifier id=\"1\"><locale>en</locale></identifier></identifiers>"
           "<entries>\n"
           + entries.toUtf8() + "</entries></kvtml>\n";
}

} // namespace

class TstWordsGrades : public QObject
{
    Q_OBJECT

private slots:
    void kvtmlGrades_data();
    void kvtmlGrades();
    void kvtmlOtherLanguages();
    void drilledWordsTravel();
};

void TstWordsGrades::kvtmlGrades_data()
{
    QTest::addColumn<QString>("form");
    QTest::newRow("fromid, local date") << "fromid";
    QTest::newRow("no fromid, with pregrade and interval") << "plain";
    QTest::newRow("seconds since the epoch") << "epoch";
}

// A KWordQuiz file's grades become a history that puts each word in its box,
// due as the box says; the export of that list carries the same grades.
void TstWordsGrades::kvtmlGrades()
{
    QFETCH(QString, form);
    QStringList expected;
    const QDateTime last(QDate::currentDate().addDays(-3), QTime(18, 4, 5));
    const QByteArray file = quizFile(form, last, expected);
    WordsHome home;
    const QString in = home.file(QStringLiteral("quiz.kvtml"));
    QVERIFY(TestSupport::writeFile(in, file));
    WordsResult r = home.run({QStringLiteral("import"), in});
    QVERIFY2(r.status == 0, qPrintable(r.err));
    QVERIFY2(r.out.contains(QStringLiteral("10 grades made into reviews")), qPrintable(r.out));
    const QByteArray history = TestSupport::readFile(home.dir() + QStringLiteral("words.reviews"));
    for (const QByteArray &line : history.split('\n').mid(1, -1)) {
        if (!line.isEmpty())
            QCOMPARE(line.split('\t').value(3), QByteArray("-1"));
    }

    // Each word in its box, due 2^(box-1) days after the day of its last
    // review (days start at 04:00).
    const QJsonArray progress = progressJson(home);
    QCOMPARE(progress.size(), 10);
    for (const QJsonValue &v : progress) {
        const QJsonObject m = v.toObject();
        const int e = int(std::find(std::begin(quizSk), std::end(quizSk),
                                    m.value(QStringLiteral("sk")).toString())
                          - std::begin(quizSk));
        const int box = e + 1;
        QCOMPARE(boxOf(m.value(QStringLiteral("stability")).toDouble()), box);
        const QDateTime lastReview = last.addSecs(-box);
        QCOMPARE(m.value(QStringLiteral("last")).toString(), utc(lastReview.toMSecsSinceEpoch()));
        const QDate lastDay = lastReview.addSecs(-4 * 3600).date();
        const QDateTime due(lastDay.addDays(1 << (box - 1)), QTime(4, 0));
        QCOMPARE(m.value(QStringLiteral("due")).toString(), utc(due.toMSecsSinceEpoch()));
    }

    // Out again with the same grades; in again, nothing new.
    const QString out = home.file(QStringLiteral("out.kvtml"));
    r = home.run({QStringLiteral("export"), out});
    QVERIFY2(r.status == 0, qPrintable(r.err));
    QCOMPARE(gradesIn(TestSupport::readFile(out)), expected);
    r = home.run({QStringLiteral("import"), in});
    QVERIFY2(r.out.contains(QStringLiteral("0 grades made into reviews, 10 of words reviewed")),
             qPrintable(r.out));
    QCOMPARE(TestSupport::readFile(home.dir() + QStringLiteral("words.reviews")), history);
}

// Grades to or from a third language stay out and are counted; grades that
// do not parse are counted; the words and the good grades come in, a grade
// of absurd counts with a history of bounded length.
void TstWordsGrades::kvtmlOtherLanguages()
{
    const QString date =
            QDateTime(QDate::currentDate().addDays(-1), QTime(9, 0)).toString(Qt::ISODate);
    const QString good = QStringLiteral("<grade fromid=\"0\"><currentgrade>3</currentgrade>"
                                        "<count>4</count><errorcount>1</errorcount><date>%1</date>"
                                        "</grade>")
                                 .arg(date);
    const QString file =
            QStringLiteral(
                    "<?xml version=\"1.0\"?><kvtml version=\"2.0\"><identifiers>"
                    "<identifier id=\"0\"><locale>sk</locale></identifier>"
                    "<identifier id=\"1\"><locale>en</locale></identifier>"
                    "<identifier id=\"2\"><locale>de</locale></identifier></identifiers><entries>"
                    "<entry id=\"0\"><translation id=\"0\"><text>pes</text></translation>"
                    "<translation id=\"1\"><text>dog</text>%1"
                    "<grade fromid=\"2\"><currentgrade>2</currentgrade><date>%2</date></grade>"
                    "</translation><translation id=\"2\"><text>Hund</text>"
                    "<grade fromid=\"0\"><currentgrade>5</currentgrade><date>%2</date></grade>"
                    "</translation></entry>"
                    "<entry id=\"1\"><translation id=\"0\"><text>mačka</text></translation>"
                    "<translation id=\"1\"><text>cat</text>"
                    "<grade fromid=\"0\"><currentgrade>9</currentgrade><date>%2</date></grade>"
                    "</translation></entry>"
                    "<entry id=\"2\"><translation id=\"0\"><text>kôň</text>"
                    "<grade fromid=\"1\"><currentgrade>2</currentgrade><date>yesterday</date>"
                    "</grade></translation><translation id=\"1\"><text>horse</text>"
                    "</translation></entry>"
                    "<entry id=\"3\"><translation id=\"0\"><text>vták</text></translation>"
                    "<translation id=\"1\"><text>bird</text><grade fromid=\"0\"><currentgrade>2"
                    "</currentgrade><count>2000000000</count><errorcount>1999999999</errorcount>"
                    "<date>%2</date></grade></translation></entry></entries></kvtml>\n")
                    .arg(good, date);
    WordsHome home;
    const QString in = home.file(QStringLiteral("three.kvtml"));
    QVERIFY(TestSupport::writeFile(in, file.toUtf8()));
    const WordsResult r = home.run({QStringLiteral("import"), in});
    QVERIFY2(r.status == 0, qPrintable(r.err));
    QVERIFY2(r.out.contains(QStringLiteral("imported 4 rows"))
                     && r.out.contains(QStringLiteral("2 grades made into reviews"))
                     && r.out.contains(QStringLiteral("2 reviews or grades that cannot be read"))
                     && r.out.contains(QStringLiteral("2 grades between other languages")),
             qPrintable(r.out));
    const QJsonArray progress = progressJson(home);
    QCOMPARE(progress.size(), 2);
    const QJsonObject m = memoryOf(progress, QStringLiteral("pes"), QStringLiteral("sk>en"));
    QCOMPARE(boxOf(m.value(QStringLiteral("stability")).toDouble()), 3);
    QCOMPARE(m.value(QStringLiteral("reps")).toInt(), 4);
    // a count no one answers makes no endless history
    const QJsonObject bird = memoryOf(progress, QStringLiteral("vták"), QStringLiteral("sk>en"));
    QCOMPARE(boxOf(bird.value(QStringLiteral("stability")).toDouble()), 2);
    QVERIFY2(bird.value(QStringLiteral("reps")).toInt() <= 120,
             qPrintable(QString::number(bird.value(QStringLiteral("reps")).toInt())));
}

// Words drilled here go out to KVTML with the box of their stability, the
// answers and the wrong ones; a list made from that file gives out the same.
void TstWordsGrades::drilledWordsTravel()
{
    const QList<QList<ReferenceReview>> histories = {referenceHistory(0), referenceHistory(3),
                                                     referenceHistory(4)};
    const QStringList sk = {QStringLiteral("pes"), QStringLiteral("mačka"), QStringLiteral("kôň")};
    const QStringList en = {QStringLiteral("dog"), QStringLiteral("cat"), QStringLiteral("horse")};
    WordsHome first;
    QList<wordlist::WordRow> rows;
    QByteArray history = "# trenivo reviews 1\n";
    QStringList expected;
    for (int w = 0; w < 3; ++w) {
        rows << wordRow(sk[w], en[w]);
        const QList<qint64> times =
                reviewTimes(histories[w], QDate::currentDate().addDays(-400), w);
        int wrong = 0;
        for (qsizetype i = 0; i < times.size(); ++i) {
            wrong += histories[w][i].grade == 1;
            // shown in English, asked in Slovak
            history += QStringLiteral("%1\ten>sk\t%2\t1200\t%3\t%4\n")
                               .arg(utc(times[i]))
                               .arg(histories[w][i].grade)
                               .arg(sk[w], en[w])
                               .toUtf8();
        }
        expected << QStringLiteral("%1/0<-1 %2 %3 %4 %5")
                            .arg(w)
                            .arg(boxOf(histories[w].last().stability))
                            .arg(times.size())
                            .arg(wrong)
                            .arg(QDateTime::fromMSecsSinceEpoch(times.last())
                                         .toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")));
    }
    QVERIFY(first.writeList(rows));
    QVERIFY(TestSupport::writeFile(first.dir() + QStringLiteral("words.reviews"), history));
    const QString out = first.file(QStringLiteral("drilled.kvtml"));
    QCOMPARE(first.run({QStringLiteral("export"), out}).status, 0);
    const QByteArray exported = TestSupport::readFile(out);
    QCOMPARE(gradesIn(exported), expected);

    WordsHome second;
    const QString in = second.file(QStringLiteral("drilled.kvtml"));
    QVERIFY(TestSupport::writeFile(in, exported));
    QCOMPARE(second.run({QStringLiteral("import"), in}).status, 0);
    const QString again = second.file(QStringLiteral("again.kvtml"));
    QCOMPARE(second.run({QStringLiteral("export"), again}).status, 0);
    QCOMPARE(gradesIn(TestSupport::readFile(again)), expected);
}

QTEST_GUILESS_MAIN(TstWordsGrades)
#include "tst_words_grades.moc"
