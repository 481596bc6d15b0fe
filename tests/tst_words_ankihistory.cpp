// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// trenivo-words import brings the review history of Anki packages into the
// list's review history: each card's answers once, in time order, as the
// card's direction, folding into the reference scheduler's states. The
// packages are built here with SQLite, libzip and zstd.

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sqlite3.h>

#include "ankipackages.h"
#include "historyfixtures.h"

using namespace TestSupport;

namespace {

struct Card
{
    qint64 id;
    qint64 note;
    int ord;
    int queue; // -1 suspended
};

struct Revlog
{
    qint64 id; // the time
    qint64 card;
    int ease;
    int ms;
    int type;
};

QByteArray sqlText(const QString &text)
{
    return '\'' + text.toUtf8().replace('\'', "''") + '\'';
}

// A legacy-schema collection: notes of two fields, their cards and revlog.
QByteArray collection(const QList<QStringList> &notes, const QList<Card> &cards,
                      const QList<Revlog> &revlog)
{
    return sqliteFile([&](sqlite3 *db) {
        bool ok = execSql(db, ankiLegacyTables);
        for (qsizetype n = 0; n < notes.size(); ++n)
            ok = ok
                 && execSql(db, "INSERT INTO notes VALUES (" + QByteArray::number(n + 1) + ", 'g"
                                        + QByteArray::number(n) + "', 1, 0, -1, '', "
                                        + sqlText(notes[n].join(QChar(0x1F))) + ", '', 0, 0, '')");
        for (const Card &c : cards)
            ok = ok
                 && execSql(db, QStringLiteral(
                                        "INSERT INTO cards VALUES (%1, %2, 1, %3, 0, 0, 2, %4, 0, "
                                        "0, 0, 0, 0, 0, 0, 0, 0, '')")
                                        .arg(c.id)
                                        .arg(c.note)
                                        .arg(c.ord)
                                        .arg(c.queue)
                                        .toUtf8());
        for (const Revlog &r : revlog)
            ok = ok
                 && execSql(db, QStringLiteral(
                                        "INSERT INTO revlog VALUES (%1, %2, 0, %3, 1, 0, 2500, %4, "
                                        "%5)")
                                        .arg(r.id)
                                        .arg(r.card)
                                        .arg(r.ease)
                                        .arg(r.ms)
                                        .arg(r.type)
                                        .toUtf8());
        return ok;
    });
}

// A package of the form that keeps its collection as `entry`.
bool writePackage(const QString &path, const QString &entry, const QByteArray &db)
{
    const bool current = entry.endsWith(u'b');
    const QList<QPair<QString, QByteArray>> entries = {
            {entry, current ? zstdCompressed(db) : db},
            {QStringLiteral("media"), current ? zstdCompressed(QByteArray()) : QByteArray("{}")}};
    return writeZip(path, entries);
}

// Two notes, a card of each template of the first and the first template's
// card of the second; card 12 is suspended, its history counts all the same.
const QStringList words[2] = {{QStringLiteral("pes"), QStringLiteral("dog")},
                              {QStringLiteral("mačka"), QStringLiteral("cat")}};
const Card cards[] = {{11, 1, 0, 2}, {12, 1, 1, -1}, {21, 2, 0, 2}};
// the reference histories of the cards
const int histories[] = {0, 2, 3};

// The revlog rows of the cards (not in the order of their times) and the
// history file they make, with the English field first when `swapped`.
QByteArray cardReviews(bool swapped, QList<Revlog> &revlog)
{
    const QDate start = QDate::currentDate().addDays(-200);
    QList<QPair<qint64, QString>> lines;
    for (int c = 0; c < 3; ++c) {
        const QList<ReferenceReview> history = referenceHistory(histories[c]);
        const QList<qint64> times = reviewTimes(history, start, c * 10);
        // the first template shows the first field
        const bool showsSlovak = (cards[c].ord == 0) != swapped;
        const QStringList &w = words[cards[c].note - 1];
        for (qsizetype i = 0; i < history.size(); ++i) {
            const qint64 at = times[i] + c * 7 + 100; // milliseconds of their own
            const int ms = 1000 + int(i) * 37;
            revlog << Revlog{at, cards[c].id, history[i].grade, ms, i == 0 ? 0 : 1};
            lines << qMakePair(at, QStringLiteral("%1\t%2\t%3\t%4\t%5\t%6\n")
                                           .arg(utc(at), showsSlovak ? QStringLiteral("sk>en")
                                                                     : QStringLiteral("en>sk"))
                                           .arg(history[i].grade)
                                           .arg(ms)
                                           .arg(w[0], w[1]));
        }
    }
    std::reverse(revlog.begin(), revlog.end());
    std::sort(lines.begin(), lines.end());
    QByteArray bytes = "# trenivo reviews 1\n";
    for (const auto &line : lines)
        bytes += line.second.toUtf8();
    return bytes;
}

} // namespace

class TstWordsAnkiHistory : public QObject
{
    Q_OBJECT

private slots:
    void ankiHistory_data();
    void ankiHistory();
    void ankiBadRows();
};

void TstWordsAnkiHistory::ankiHistory_data()
{
    QTest::addColumn<QString>("form");
    QTest::addColumn<bool>("swapped"); // the English field first, --columns 2,1
    for (const char *form : {"collection.anki2", "collection.anki21", "collection.anki21b"}) {
        QTest::addRow("%s", form) << QString::fromLatin1(form) << false;
        QTest::addRow("%s, --columns 2,1", form) << QString::fromLatin1(form) << true;
    }
}

// Each card's reviews come in once, in time order, as the card's direction;
// the states they fold into are the reference scheduler's.
void TstWordsAnkiHistory::ankiHistory()
{
    QFETCH(QString, form);
    QFETCH(bool, swapped);
    QList<QStringList> notes;
    for (const QStringList &w : words)
        notes << (swapped ? QStringList{w[1], w[0]} : w);
    QList<Revlog> revlog;
    const QByteArray expected = cardReviews(swapped, revlog);

    WordsHome home;
    const QString package = home.file(QStringLiteral("deck.apkg"));
    QVERIFY(!revlog.isEmpty());
    QVERIFY(writePackage(
            package, form,
            collection(notes, QList<Card>(std::begin(cards), std::end(cards)), revlog)));
    QStringList import{QStringLiteral("import"), package};
    if (swapped)
        import << QStringLiteral("--columns") << QStringLiteral("2,1");
    WordsResult r = home.run(import);
    QVERIFY2(r.status == 0, qPrintable(r.err));
    const QString reviewFile = home.dir() + QStringLiteral("words.reviews");
    QCOMPARE(QString::fromUtf8(TestSupport::readFile(reviewFile)), QString::fromUtf8(expected));
    QVERIFY2(r.out.contains(QStringLiteral("%1 reviews added, 0 already").arg(revlog.size())),
             qPrintable(r.out));

    const QJsonArray progress = progressJson(home);
    QCOMPARE(progress.size(), 3);
    for (size_t c = 0; c < std::size(cards); ++c) {
        const QList<ReferenceReview> history = referenceHistory(histories[c]);
        const bool showsSlovak = (cards[c].ord == 0) != swapped;
        const QJsonObject m =
                memoryOf(progress, words[cards[c].note - 1][0],
                         showsSlovak ? QStringLiteral("sk>en") : QStringLiteral("en>sk"));
        const double s = m.value(QStringLiteral("stability")).toDouble();
        const double d = m.value(QStringLiteral("difficulty")).toDouble();
        QVERIFY2(near(s, history.last().stability) && near(d, history.last().difficulty),
                 qPrintable(QStringLiteral("card %1: %2/%3, the reference %4/%5")
                                    .arg(cards[c].id)
                                    .arg(s)
                                    .arg(d)
                                    .arg(history.last().stability)
                                    .arg(history.last().difficulty)));
        QCOMPARE(m.value(QStringLiteral("reps")).toInt(), history.size());
    }

    // The same package again: no review twice.
    r = home.run(import);
    QVERIFY2(r.status == 0, qPrintable(r.err));
    QCOMPARE(QString::fromUtf8(TestSupport::readFile(reviewFile)), QString::fromUtf8(expected));
    QVERIFY2(r.out.contains(QStringLiteral("0 reviews added, %1 already").arg(revlog.size())),
             qPrintable(r.out));
}

// Rows that are no reviews are passed over; rows that cannot be one are
// counted; the rest of the package comes in.
void TstWordsAnkiHistory::ankiBadRows()
{
    const qint64 t0 =
            QDateTime(QDate::currentDate().addDays(-30), QTime(12, 0)).toMSecsSinceEpoch();
    const qint64 day = 86400000;
    const QList<Revlog> revlog = {
            {t0, 11, 3, 900, 0},
            {t0 + 60000, 11, 2, 900, 3}, // filtered deck: no review
            {t0 + 120000, 11, 0, 0, 1}, // manual reschedule
            {t0 + day, 11, 1, 900, 4}, // rescheduled
            {t0 + 2 * day, 11, 4, 800, 1},
            {t0 + 3 * day, 999, 3, 900, 1}, // a card the package has not
            {-5000, 11, 3, 900, 1},
            {QDateTime::currentMSecsSinceEpoch() + 40 * day, 11, 3, 900, 1},
            {t0 + 4 * day, 11, 5, 900, 1},
            {t0 + 5 * day, 11, -1, 900, 1},
    };
    WordsHome home;
    const QString package = home.file(QStringLiteral("bad.apkg"));
    QVERIFY(writePackage(package, QStringLiteral("collection.anki2"),
                         collection({{QStringLiteral("pes"), QStringLiteral("dog")},
                                     {QStringLiteral("mačka"), QStringLiteral("cat")}},
                                    {{11, 1, 0, 2}, {21, 2, 0, 2}}, revlog)));
    const WordsResult r = home.run({QStringLiteral("import"), package});
    QVERIFY2(r.status == 0, qPrintable(r.err));
    QVERIFY2(r.out.contains(QStringLiteral("imported 2 rows")), qPrintable(r.out));
    QVERIFY2(r.out.contains(QStringLiteral("2 reviews added"))
                     && r.out.contains(QStringLiteral("5 reviews or grades that cannot be read")),
             qPrintable(r.out));
    const QByteArray expected = "# trenivo reviews 1\n" + utc(t0).toUtf8()
                                + "\tsk>en\t3\t900\tpes\tdog\n" + utc(t0 + 2 * day).toUtf8()
                                + "\tsk>en\t4\t800\tpes\tdog\n";
    QCOMPARE(TestSupport::readFile(home.dir() + QStringLiteral("words.reviews")), expected);
    COMPARE_ROWS(home.rows(), (QList<wordlist::WordRow>{
                                      wordRow(QStringLiteral("pes"), QStringLiteral("dog")),
                                      wordRow(QStringLiteral("mačka"), QStringLiteral("cat"))}));
}

QTEST_GUILESS_MAIN(TstWordsAnkiHistory)
#include "tst_words_ankihistory.moc"
