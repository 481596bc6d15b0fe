// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Progress that travels: the review history of Anki packages and the
// Leitner grades of KVTML files come into the list's review history, and an
// export to KVTML carries the grades out again. Packages are built here with
// SQLite, libzip and zstd; the memory states are checked against the table
// of the reference scheduler.

#include <QDateTime>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <sqlite3.h>
#include <zip.h>
#include <zstd.h>

#include <algorithm>
#include <cmath>
#include <list>

#include "wordscommand.h"

namespace {

// The tables collection() fills. Its INSERT statements name no columns, so a column added, dropped
// or moved here must be matched there. The col row at the end holds one note type of two fields,
// with id 1, and collection() gives each note that id as its mid.
const char *const schema =
        "CREATE TABLE col (id integer primary key, crt integer not null, mod integer not null,"
        " scm integer not null, ver integer not null, dty integer not null, usn integer not "
        "null, ls integer not null, conf text not null, models text not null, decks text not "
        "null, dconf text not null, tags text not null);"
        "CREATE TABLE notes (id integer primary key, guid text not null, mid integer not null,"
        " mod integer not null, usn integer not null, tags text not null, flds text not null,"
        " sfld integer not null, csum integer not null, flags integer not null, data text not "
        "null);"
        "CREATE TABLE cards (id integer primary key, nid integer not null, did integer not "
        "null, ord integer not null, mod integer not null, usn integer not null, type integer "
        "not null, queue integer not null, due integer not null, ivl integer not null, factor "
        "integer not null, reps integer not null, lapses integer not null, left integer not "
        "null, odue integer not null, odid integer not null, flags integer not null, data text "
        "not null);"
        "CREATE TABLE revlog (id integer primary key, cid integer not null, usn integer not "
        "null, ease integer not null, ivl integer not null, lastIvl integer not null, factor "
        "integer not null, time integer not null, type integer not null);"
        "INSERT INTO col VALUES (1, 1700000000, 1700000000000, 1700000000000, 11, 0, 0, 0, "
        "'{}', '{\"1\": {\"id\": 1, \"name\": \"Basic (and reversed card)\", \"type\": 0, "
        "\"flds\": [{\"name\": \"Front\", \"ord\": 0}, {\"name\": \"Back\", \"ord\": 1}]}}', "
        "'{\"1\": {\"id\": 1, \"name\": \"Default\"}}', '{}', '{}');";

// The columns of a cards row that the tests vary; collection() writes the others as constants. The
// tests fill it by position, as {id, note, ord, queue}, so the order of the fields matters.
struct Card
{
    qint64 id;
    // Counts from 1: collection() numbers the notes by their place in the list plus one, and
    // ankiHistory() takes one off again to find the words.
    qint64 note;
    // 0 asks with the first field of the note, 1 with the second, which decides the direction of
    // the review.
    int ord;
    int queue; // -1 suspended
};

// The columns of a revlog row that the tests vary, again filled by position.
struct Revlog
{
    // Milliseconds since the epoch. It is also the primary key of the table, so two rows with the
    // same time would make the insert fail, even if they belong to different cards.
    qint64 id; // the time
    qint64 card;
    // 1 to 4 are grades, 1 being a wrong answer. ankiBadRows() also uses 0, 5 and -1, which must
    // not come in.
    int ease;
    int ms;
    // The reviews that come in here have type 0 or 1; ankiBadRows() shows types 3 and 4 being
    // passed over.
    int type;
};

// Runs one statement or several parted by semicolons, as the schema needs. The message of SQLite
// is not asked for, so a failure is known by the false alone.
bool exec(sqlite3 *db, const QByteArray &sql)
{
    return sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
}

// Makes an SQL literal by doubling the quotes inside: it's becomes 'it''s'. Other characters, such
// as the separator between fields, go in as they are.
QByteArray sqlText(const QString &text)
{
    return '\'' + text.toUtf8().replace('\'', "''") + '\'';
}

// A legacy-schema collection: notes of two fields, their cards and revlog.
QByteArray collection(const QList<QStringList> &notes, const QList<Card> &cards,
                      const QList<Revlog> &revlog)
{
    // Removed with its contents when the function returns, which is why the result is the bytes of
    // the file and not its path.
    QTemporaryDir dir;
    const QByteArray path = QFile::encodeName(dir.filePath(QStringLiteral("c.anki2")));
    sqlite3 *db = nullptr;
    if (sqlite3_open(path.constData(), &db) != SQLITE_OK)
        return {};
    // Once a statement fails, ok stays false and the && keeps the later ones from running.
    bool ok = exec(db, schema);
    // The first note gets id 1 and guid g0. Its fields are joined by the character 0x1F into the
    // one flds column.
    for (qsizetype n = 0; n < notes.size(); ++n)
        ok = ok
             && exec(db, "INSERT INTO notes VALUES (" + QByteArray::number(n + 1) + ", 'g"
                                 + QByteArray::number(n) + "', 1, 0, -1, '', "
                                 + sqlText(notes[n].join(QChar(0x1F))) + ", '', 0, 0, '')");
    // The numbers go in by position: the second value is the note, the fourth the ord and the
    // eighth the queue. The deck is 1, the one in the col row.
    for (const Card &c : cards)
        ok = ok
             && exec(db, QStringLiteral("INSERT INTO cards VALUES (%1, %2, 1, %3, 0, 0, 2, %4, 0, "
                                        "0, 0, 0, 0, 0, 0, 0, 0, '')")
                                 .arg(c.id)
                                 .arg(c.note)
                                 .arg(c.ord)
                                 .arg(c.queue)
                                 .toUtf8());
    for (const Revlog &r : revlog)
        ok = ok
             && exec(db, QStringLiteral("INSERT INTO revlog VALUES (%1, %2, 0, %3, 1, 0, 2500, %4, "
                                        "%5)")
                                 .arg(r.id)
                                 .arg(r.card)
                                 .arg(r.ease)
                                 .arg(r.ms)
                                 .arg(r.type)
                                 .toUtf8());
    // Closed before the file is read, so that SQLite is done with it.
    sqlite3_close(db);
    QFile f(QFile::decodeName(path));
    // An empty array stands for a failure in the statements or in opening the file.
    return ok && f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Compresses into a buffer of the largest size zstd may need, then cuts it to the size really
// used. Empty input still gives a frame of some bytes, so an empty result means an error.
QByteArray zstd(const QByteArray &data)
{
    QByteArray out(qsizetype(ZSTD_compressBound(size_t(data.size()))), Qt::Uninitialized);
    const size_t n =
            ZSTD_compress(out.data(), size_t(out.size()), data.constData(), size_t(data.size()), 3);
    out.truncate(ZSTD_isError(n) ? 0 : qsizetype(n));
    return out;
}

// A package of the form that keeps its collection as `entry`.
bool writePackage(const QString &path, const QString &entry, const QByteArray &db)
{
    // The name alone chooses the form. With collection.anki21b both entries are zstd frames and
    // media is a compressed empty message; with the two other names the database goes in as it is
    // and media is the JSON object {}.
    const bool current = entry.endsWith(u'b');
    const QList<QPair<QString, QByteArray>> entries = {
            {entry, current ? zstd(db) : db},
            {QStringLiteral("media"), current ? zstd(QByteArray()) : QByteArray("{}")}};
    int error = 0;
    // ZIP_TRUNCATE drops what an archive of that name held before, so the package has just the
    // entries added here.
    zip_t *archive =
            zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!archive)
        return false;
    std::list<QByteArray> keep; // libzip reads the buffers when the archive is closed
    for (const auto &[name, bytes] : entries) {
        // A list leaves its earlier elements in place when one is added, so the pointers already
        // given to libzip stay good. The last argument of zip_source_buffer is 0: the buffer
        // remains ours to free.
        keep.push_back(bytes);
        zip_source_t *source = zip_source_buffer(archive, keep.back().constData(),
                                                 zip_uint64_t(keep.back().size()), 0);
        // zip_file_add takes over the source only when it succeeds. After a failure the source is
        // freed here, and zip_discard drops the archive without writing it.
        if (!source || zip_file_add(archive, name.toUtf8().constData(), source, 0) < 0) {
            zip_source_free(source);
            zip_discard(archive);
            return false;
        }
    }
    // The entries are read and written only now, so this result tells whether there is a package,
    // and keep has to live until here.
    return zip_close(archive) == 0;
}

// One review of the reference table: days since the one before, the grade,
// the state after it.
struct Vector
{
    // 0 for a second review on the same day; reviewTimes() then moves the minute, not the date.
    int days;
    int grade;
    // In days; boxOf() turns it into a Leitner box.
    double stability;
    double difficulty;
};

// Picks the rows of one history out of the table, in the order of the file. A row has five fields
// parted by tabs: the number of the history, then the four members of Vector. A number the table
// has not gives an empty list, on which the callers' last() would not be allowed.
QList<Vector> referenceHistory(int number)
{
    QList<Vector> history;
    const QByteArray table =
            TestSupport::readFile(QStringLiteral(TRENIVO_TESTDATA_DIR "/fsrs/vectors.tsv"));
    for (const QByteArray &line : table.split('\n')) {
        const QList<QByteArray> f = line.split('\t');
        // Text that is no number reads as 0, so a heading of five fields would pass for a row of
        // history 0 if it did not start with #.
        if (f.size() == 5 && !line.startsWith('#') && f[0].toInt() == number)
            history << Vector{f[1].toInt(), f[2].toInt(), f[3].toDouble(), f[4].toDouble()};
    }
    return history;
}

// The form of the times in the review file and in the JSON of progress: UTC, with milliseconds and
// a Z at the end, so 100 gives 1970-01-01T00:00:00.100Z.
QString utc(qint64 ms)
{
    return QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC).toString(Qt::ISODateWithMs);
}

// The times of a reference history's reviews: at local noon, a day apart for
// each day of the table, a minute apart on the same day, the first on `start`.
QList<qint64> reviewTimes(const QList<Vector> &history, QDate start, int minute)
{
    QList<qint64> times;
    QDate day = start;
    int sameDay = 0;
    for (const Vector &v : history) {
        // The days are added up from row to row, so the first review falls on start only if its
        // row says 0 days.
        day = day.addDays(v.days);
        // Counts the rows of 0 days in succession. With minute 10 and days 0, 0, 3 the reviews are
        // at 12:11, at 12:12 and, three days later, at 12:10.
        sameDay = v.days == 0 ? sameDay + 1 : 0;
        // Noon is well clear of 04:00, where a new day starts for the scheduler, so each review
        // counts for the date it is given. The sum must stay below 60 to be a valid minute.
        times << QDateTime(day, QTime(12, minute + sameDay)).toMSecsSinceEpoch();
    }
    return times;
}

// Output that is not a JSON array turns into an empty one, so the callers' check of the size also
// catches a run that failed.
QJsonArray progressJson(const WordsHome &home)
{
    const WordsResult r = home.run({QStringLiteral("progress"), QStringLiteral("--json")});
    return QJsonDocument::fromJson(r.out.toUtf8()).array();
}

// A word drilled both ways has an object for each direction, so the Slovak word alone would not do
// as a key. Without a match the object is empty and its numbers read as 0, which fails the
// comparisons that follow.
QJsonObject memoryOf(const QJsonArray &words, const QString &sk, const QString &direction)
{
    for (const QJsonValue &w : words) {
        const QJsonObject o = w.toObject();
        if (o.value(QStringLiteral("sk")).toString() == sk
            && o.value(QStringLiteral("direction")).toString() == direction)
            return o;
    }
    return {};
}

// The tolerance is relative above 1 and absolute below: 50 may be off by 0.005, 0.4 by 0.0001. A
// NaN compares false and so is never near.
bool near(double actual, double expected)
{
    return std::abs(actual - expected) <= 1e-4 * std::max(1.0, std::abs(expected));
}

// The Leitner box of a stability, as the manual page gives the table.
int boxOf(double stability)
{
    // Box 1 is below 2 days, and each box after it starts at twice the days of the one before, up
    // to box 7 from 64 days on. A stability of 5 passes 2 and 4 but not 8 and ends in box 3.
    int box = 1;
    while (box < 7 && stability >= std::pow(2.0, box))
        ++box;
    return box;
}

// The grades of a KVTML file as "ENTRY/TRANSLATION<-FROM box count errors date" lines.
QStringList gradesIn(const QByteArray &kvtml)
{
    // Strict on purpose of comparison: a grade is found only with a fromid and with exactly these
    // four elements in this order, white space between them allowed. One written otherwise is
    // missing from the list and the comparison with the expected lines fails.
    static const QRegularExpression grade(QStringLiteral(
            "<grade fromid=\"(\\d)\">\\s*<currentgrade>(\\d)</currentgrade>\\s*<count>(\\d+)</"
            "count>\\s*<errorcount>(\\d+)</errorcount>\\s*<date>([^<]*)</date>"));
    QStringList found;
    const QString text = QString::fromUtf8(kvtml);
    // Cutting the text at the opening tags tells which entry and translation a grade belongs to.
    // What stands before the first entry has no grade and adds nothing.
    for (const QString &entry : text.split(QStringLiteral("<entry "))) {
        for (const QString &translation : entry.split(QStringLiteral("<translation "))) {
            auto it = grade.globalMatch(translation);
            while (it.hasNext()) {
                const QRegularExpressionMatch m = it.next();
                // Each piece starts inside its tag, as in id="0">, so the text between the first
                // two quotes is the id, as long as id is the first attribute. A line then reads
                // like 0/1<-0 1 4 1 and the date.
                found << QStringLiteral("%1/%2<-%3 %4 %5 %6 %7")
                                 .arg(entry.section(u'"', 1, 1), translation.section(u'"', 1, 1),
                                      m.captured(1), m.captured(2), m.captured(3), m.captured(4),
                                      m.captured(5));
            }
        }
    }
    return found;
}

} // namespace

// Each test makes its own WordsHome, puts a package, a KVTML file or a review file in it, runs the
// program and compares the review file, the progress or the exported grades. The Anki tests go one
// way, import only; kvtmlGrades() goes in and out, and drilledWordsTravel() goes out, into a
// second home and out again. Dates are counted back from today, because a review in the future is
// refused.
class TstWordsHistory : public QObject
{
    Q_OBJECT

private slots:
    void ankiHistory_data();
    void ankiHistory();
    void ankiBadRows();
    void kvtmlGrades_data();
    void kvtmlGrades();
    void kvtmlOtherLanguages();
    void drilledWordsTravel();
};

void TstWordsHistory::ankiHistory_data()
{
    QTest::addColumn<QString>("form");
    QTest::addColumn<bool>("swapped"); // the English field first, --columns 2,1
    // Three forms by two orders of the fields: six rows, and for each the same history is
    // expected.
    for (const char *form : {"collection.anki2", "collection.anki21", "collection.anki21b"}) {
        QTest::addRow("%s", form) << QString::fromLatin1(form) << false;
        QTest::addRow("%s, --columns 2,1", form) << QString::fromLatin1(form) << true;
    }
}

// Each card's reviews come in once, in time order, as the card's direction;
// the states they fold into are the reference scheduler's.
void TstWordsHistory::ankiHistory()
{
    QFETCH(QString, form);
    QFETCH(bool, swapped);
    // Slovak first here, whatever the order in the note; the expected lines and the lookups rely
    // on it.
    const QStringList words[2] = {{QStringLiteral("pes"), QStringLiteral("dog")},
                                  {QStringLiteral("mačka"), QStringLiteral("cat")}};
    QList<QStringList> notes;
    for (const QStringList &w : words)
        notes << (swapped ? QStringList{w[1], w[0]} : w);
    // card 12 is suspended: its history still counts
    const QList<Card> cards = {{11, 1, 0, 2}, {12, 1, 1, -1}, {21, 2, 0, 2}};
    // The numbers of the reference histories, by the place of the card in the list above: card 11
    // gets 0, card 12 gets 2 and card 21 gets 3.
    const int histories[] = {0, 2, 3};
    const QDate start = QDate::currentDate().addDays(-200);
    QList<Revlog> revlog;
    QList<QPair<qint64, QString>> expectedLines;
    for (int c = 0; c < 3; ++c) {
        const QList<Vector> history = referenceHistory(histories[c]);
        QVERIFY(!history.isEmpty());
        // Ten minutes between the cards, as they all start on the same date.
        const QList<qint64> times = reviewTimes(history, start, c * 10);
        // the first template shows the first field
        const bool showsSlovak = (cards[c].ord == 0) != swapped;
        const QStringList &w = words[cards[c].note - 1];
        for (qsizetype i = 0; i < history.size(); ++i) {
            // Adds 100, 107 or 114 ms by card, so that times of different cards cannot be equal
            // and break the primary key. It also shows whether the milliseconds survive the
            // import.
            const qint64 at = times[i] + c * 7 + 100; // milliseconds of their own
            // 1000, 1037, 1074 and so on: a different answer time for each review of a card, so
            // that one joined to the wrong row would show.
            const int ms = 1000 + int(i) * 37;
            revlog << Revlog{at, cards[c].id, history[i].grade, ms, i == 0 ? 0 : 1};
            // The Slovak word comes first in the line for both directions and also with swapped
            // fields; only the direction column tells which side was shown.
            expectedLines << qMakePair(at,
                                       QStringLiteral("%1\t%2\t%3\t%4\t%5\t%6\n")
                                               .arg(utc(at), showsSlovak ? QStringLiteral("sk>en")
                                                                         : QStringLiteral("en>sk"))
                                               .arg(history[i].grade)
                                               .arg(ms)
                                               .arg(w[0], w[1]));
        }
    }
    // The import has to sort by time itself, or the comparison with the sorted lines fails.
    std::reverse(revlog.begin(), revlog.end()); // the rows' order is not their times'
    std::sort(expectedLines.begin(), expectedLines.end());
    QByteArray expected = "# trenivo reviews 1\n";
    for (const auto &line : expectedLines)
        expected += line.second.toUtf8();

    WordsHome home;
    const QString package = home.file(QStringLiteral("deck.apkg"));
    QVERIFY(writePackage(package, form, collection(notes, cards, revlog)));
    QStringList import{QStringLiteral("import"), package};
    if (swapped)
        import << QStringLiteral("--columns") << QStringLiteral("2,1");
    WordsResult r = home.run(import);
    QVERIFY2(r.status == 0, qPrintable(r.err));
    const QString reviewFile = home.dir() + QStringLiteral("words.reviews");
    // The whole file is compared, so a missing, doubled or misplaced line fails as well as a wrong
    // one.
    QCOMPARE(QString::fromUtf8(TestSupport::readFile(reviewFile)), QString::fromUtf8(expected));
    QVERIFY2(r.out.contains(QStringLiteral("%1 reviews added, 0 already").arg(revlog.size())),
             qPrintable(r.out));

    const QJsonArray progress = progressJson(home);
    // One object for each word and direction: pes both ways from cards 11 and 12, mačka one way
    // from card 21.
    QCOMPARE(progress.size(), 3);
    for (int c = 0; c < 3; ++c) {
        const QList<Vector> history = referenceHistory(histories[c]);
        // For card 11, with ord 0, this is true in the plain order and false when swapped, since
        // the first field is then English. For card 12, with ord 1, it is the other way round.
        const bool showsSlovak = (cards[c].ord == 0) != swapped;
        const QJsonObject m =
                memoryOf(progress, words[cards[c].note - 1][0],
                         showsSlovak ? QStringLiteral("sk>en") : QStringLiteral("en>sk"));
        const double s = m.value(QStringLiteral("stability")).toDouble();
        const double d = m.value(QStringLiteral("difficulty")).toDouble();
        // Only the last state is compared. Each state is worked out from the one before, so a slip
        // earlier in the history is expected to show here too.
        QVERIFY2(near(s, history.last().stability) && near(d, history.last().difficulty),
                 qPrintable(QStringLiteral("card %1: %2/%3, the reference %4/%5")
                                    .arg(cards[c].id)
                                    .arg(s)
                                    .arg(d)
                                    .arg(history.last().stability)
                                    .arg(history.last().difficulty)));
        // Reviews on the same day count as well: as many as the table has rows.
        QCOMPARE(m.value(QStringLiteral("reps")).toInt(), history.size());
    }

    // The same package again: no review twice.
    r = home.run(import);
    QVERIFY2(r.status == 0, qPrintable(r.err));
    // Unchanged to the byte, so the second import neither added lines nor reordered them.
    QCOMPARE(QString::fromUtf8(TestSupport::readFile(reviewFile)), QString::fromUtf8(expected));
    QVERIFY2(r.out.contains(QStringLiteral("0 reviews added, %1 already").arg(revlog.size())),
             qPrintable(r.out));
}

// Rows that are no reviews are passed over; rows that cannot be one are
// counted; the rest of the package comes in.
void TstWordsHistory::ankiBadRows()
{
    // Thirty days back, so the rows up to five days later are still in the past and fail, if they
    // do, for the reason meant.
    const qint64 t0 =
            QDateTime(QDate::currentDate().addDays(-30), QTime(12, 0)).toMSecsSinceEpoch();
    // As a qint64, because 40 days are 3,456,000,000 ms, more than an int holds.
    const qint64 day = 86400000;
    // Ten rows: two come in, t0 and two days later. Three are passed over without being counted:
    // types 3 and 4 and the ease of 0. Five are counted as unreadable: the unknown card, the
    // negative time, the time 40 days ahead, and the eases 5 and -1.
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
    // Card 11 has ord 0 and its note starts with pes, so both lines are sk>en.
    const QByteArray expected = "# trenivo reviews 1\n" + utc(t0).toUtf8()
                                + "\tsk>en\t3\t900\tpes\tdog\n" + utc(t0 + 2 * day).toUtf8()
                                + "\tsk>en\t4\t800\tpes\tdog\n";
    QCOMPARE(TestSupport::readFile(home.dir() + QStringLiteral("words.reviews")), expected);
    // The words come in whole, mačka too, whose card has no review at all.
    COMPARE_ROWS(home.rows(), (QList<wordlist::WordRow>{
                                      wordRow(QStringLiteral("pes"), QStringLiteral("dog")),
                                      wordRow(QStringLiteral("mačka"), QStringLiteral("cat"))}));
}

void TstWordsHistory::kvtmlGrades_data()
{
    QTest::addColumn<QString>("form");
    // The epoch rows below carry a fromid as well; only the date is written differently there.
    QTest::newRow("fromid, local date") << "fromid";
    QTest::newRow("no fromid, with pregrade and interval") << "plain";
    QTest::newRow("seconds since the epoch") << "epoch";
}

// A KWordQuiz file's grades become a history that puts each word in its box,
// due as the box says; the export of that list carries the same grades.
void TstWordsHistory::kvtmlGrades()
{
    QFETCH(QString, form);
    // The place in these two arrays is the id of the entry and one less than the box: pes is entry
    // 0 in box 1, líška entry 6 in box 7.
    const QString sk[] = {QStringLiteral("pes"),  QStringLiteral("mačka"), QStringLiteral("kôň"),
                          QStringLiteral("vták"), QStringLiteral("ryba"),  QStringLiteral("myš"),
                          QStringLiteral("líška")};
    const QString en[] = {QStringLiteral("dog"),  QStringLiteral("cat"),  QStringLiteral("horse"),
                          QStringLiteral("bird"), QStringLiteral("fish"), QStringLiteral("mouse"),
                          QStringLiteral("fox")};
    QString entries;
    QStringList expected;
    // Whole seconds, as the date of a grade has no milliseconds. The box is taken off in seconds,
    // so each word has a time of its own: 18:04:04 for box 1, 18:03:58 for box 7.
    const QDateTime last(QDate::currentDate().addDays(-3), QTime(18, 4, 5));
    for (int box = 1; box <= 7; ++box) {
        const int e = box - 1;
        const QString date = form == u"epoch" ? QString::number(last.toSecsSinceEpoch() - box)
                                              : last.addSecs(-box).toString(Qt::ISODate);
        const QString from = form == u"plain" ? QString() : QStringLiteral(" fromid=\"0\"");
        // English asked from Slovak; the first three also the other way
        const int count = box + 3;
        // 1, 2, 0, 1, 2, 0, 1 for the seven boxes, always fewer than the 4 to 10 answers, and with
        // boxes that have no wrong answer at all.
        const int errors = box % 3;
        // as KWordQuiz and Parley write them now, without fromid
        const QString pregrade =
                form == u"plain" ? QStringLiteral("<pregrade>0</pregrade>") : QString();
        const QString interval =
                form == u"plain" ? QStringLiteral("<interval>0</interval>") : QString();
        // The placeholders are filled by number, not by place: the last call puts the date in %5,
        // the pregrade in %6 ahead of the current grade and the interval in %7 after the date.
        const QString grade = QStringLiteral("<grade%1>%6<currentgrade>%2</currentgrade><count>%3"
                                             "</count><errorcount>%4</errorcount><date>%5</date>"
                                             "%7</grade>")
                                      .arg(from)
                                      .arg(box)
                                      .arg(count)
                                      .arg(errors)
                                      .arg(date, pregrade, interval);
        const QString back = grade;
        // The Slovak translation of boxes 1 to 3 gets the same grade with fromid 1 for 0. In the
        // plain form there is no fromid to replace, so the program must take the other of the two
        // languages by itself.
        entries += QStringLiteral("<entry id=\"%1\"><translation id=\"0\"><text>%2</text>%3"
                                  "</translation><translation id=\"1\"><text>%4</text>%5"
                                  "</translation></entry>\n")
                           .arg(e)
                           .arg(sk[e],
                                box <= 3 ? QString(back).replace(QStringLiteral("\"0\""),
                                                                 QStringLiteral("\"1\""))
                                         : QString(),
                                en[e], grade);
        // The export writes local time in seconds, so this is expected for the three forms alike,
        // the epoch form included.
        const QString localDate =
                last.addSecs(-box).toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
        // Translation 0 stands first in its entry, so its grade is found first, and the order here
        // has to follow. Boxes 1 to 3 give two lines and boxes 4 to 7 one: the 10 grades checked
        // below.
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
    const QByteArray file = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<kvtml version=\"2.0\">"
                            "<identifiers><identifier id=\"0\"><locale>sk</locale></identifier>"
                            "<identifier id=\"1\"><locale>en</locale></identifier></identifiers>"
                            "<entries>\n"
                            + entries.toUtf8() + "</entries></kvtml>\n";
    WordsHome home;
    const QString in = home.file(QStringLiteral("quiz.kvtml"));
    QVERIFY(TestSupport::writeFile(in, file));
    WordsResult r = home.run({QStringLiteral("import"), in});
    QVERIFY2(r.status == 0, qPrintable(r.err));
    QVERIFY2(r.out.contains(QStringLiteral("10 grades made into reviews")), qPrintable(r.out));
    const QByteArray history = TestSupport::readFile(home.dir() + QStringLiteral("words.reviews"));
    // Skips the heading line; the empty piece after the last newline is passed over in the loop.
    // The fourth column is the answer time, -1 here, since a review made from a grade was never
    // timed.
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
        // A word that is not in the array gives 7 and so box 8, which boxOf() never returns: the
        // comparison below fails instead of reading past the end.
        const int e = int(
                std::find(std::begin(sk), std::end(sk), m.value(QStringLiteral("sk")).toString())
                - std::begin(sk));
        const int box = e + 1;
        QCOMPARE(boxOf(m.value(QStringLiteral("stability")).toDouble()), box);
        const QDateTime lastReview = last.addSecs(-box);
        // The history made from a grade must end exactly at the date of the grade.
        QCOMPARE(m.value(QStringLiteral("last")).toString(), utc(lastReview.toMSecsSinceEpoch()));
        // Taking off four hours puts a review before 04:00 on the day before. At 18:04:04 the date
        // stays as it is, and box 1 is due the next day at 04:00, box 7 after 64 days.
        const QDate lastDay = lastReview.addSecs(-4 * 3600).date();
        const QDateTime due(lastDay.addDays(1 << (box - 1)), QTime(4, 0));
        QCOMPARE(m.value(QStringLiteral("due")).toString(), utc(due.toMSecsSinceEpoch()));
    }

    // Out again with the same grades; in again, nothing new.
    const QString out = home.file(QStringLiteral("out.kvtml"));
    r = home.run({QStringLiteral("export"), out});
    QVERIFY2(r.status == 0, qPrintable(r.err));
    QCOMPARE(gradesIn(TestSupport::readFile(out)), expected);
    // The same home as before: words that have reviews keep them, and their grades are only
    // counted. The review file must be the one read after the first import.
    r = home.run({QStringLiteral("import"), in});
    QVERIFY2(r.out.contains(QStringLiteral("0 grades made into reviews, 10 of words reviewed")),
             qPrintable(r.out));
    QCOMPARE(TestSupport::readFile(home.dir() + QStringLiteral("words.reviews")), history);
}

// Grades to or from a third language stay out and are counted; grades that
// do not parse are counted; the words and the good grades come in, a grade
// of absurd counts with a history of bounded length.
void TstWordsHistory::kvtmlOtherLanguages()
{
    const QString date =
            QDateTime(QDate::currentDate().addDays(-1), QTime(9, 0)).toString(Qt::ISODate);
    // The one ordinary grade: box 3 after four answers, one of them wrong.
    const QString good = QStringLiteral("<grade fromid=\"0\"><currentgrade>3</currentgrade>"
                                        "<count>4</count><errorcount>1</errorcount><date>%1</date>"
                                        "</grade>")
                                 .arg(date);
    // Six grades on four words. Those of dog from Slovak and of bird come in. Dog from German and
    // Hund from Slovak are between other languages. The grade 9 of cat and the date "yesterday" of
    // kôň cannot be read.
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
    // Only pes and vták have a memory; mačka and kôň are in the list without one.
    QCOMPARE(progress.size(), 2);
    const QJsonObject m = memoryOf(progress, QStringLiteral("pes"), QStringLiteral("sk>en"));
    QCOMPARE(boxOf(m.value(QStringLiteral("stability")).toDouble()), 3);
    // As many reviews as the count of the grade says, so an ordinary count is kept in full.
    QCOMPARE(m.value(QStringLiteral("reps")).toInt(), 4);
    // a count no one answers makes no endless history
    const QJsonObject bird = memoryOf(progress, QStringLiteral("vták"), QStringLiteral("sk>en"));
    // The box holds even though the history is far shorter than the two billion answers claimed.
    QCOMPARE(boxOf(bird.value(QStringLiteral("stability")).toDouble()), 2);
    QVERIFY2(bird.value(QStringLiteral("reps")).toInt() <= 120,
             qPrintable(QString::number(bird.value(QStringLiteral("reps")).toInt())));
}

// Words drilled here go out to KVTML with the box of their stability, the
// answers and the wrong ones; a list made from that file gives out the same.
void TstWordsHistory::drilledWordsTravel()
{
    // The histories go by position with the words below. Each must have a row, since its last
    // state gives the expected box.
    const QList<QList<Vector>> histories = {referenceHistory(0), referenceHistory(3),
                                            referenceHistory(4)};
    const QStringList sk = {QStringLiteral("pes"), QStringLiteral("mačka"), QStringLiteral("kôň")};
    const QStringList en = {QStringLiteral("dog"), QStringLiteral("cat"), QStringLiteral("horse")};
    WordsHome first;
    QList<wordlist::WordRow> rows;
    QByteArray history = "# trenivo reviews 1\n";
    QStringList expected;
    for (int w = 0; w < 3; ++w) {
        rows << wordRow(sk[w], en[w]);
        // 400 days back, so that the histories are over by today; the minute differs by word.
        const QList<qint64> times =
                reviewTimes(histories[w], QDate::currentDate().addDays(-400), w);
        int wrong = 0;
        for (qsizetype i = 0; i < times.size(); ++i) {
            // Only grade 1 is a wrong answer; it is the error count of the exported grade.
            wrong += histories[w][i].grade == 1;
            // shown in English, asked in Slovak
            history += QStringLiteral("%1\ten>sk\t%2\t1200\t%3\t%4\n")
                               .arg(utc(times[i]))
                               .arg(histories[w][i].grade)
                               .arg(sk[w], en[w])
                               .toUtf8();
        }
        // Asked in Slovak from English, so the grade belongs to translation 0 and comes from 1.
        // The box is that of the last stability in the table, not one the program worked out.
        expected << QStringLiteral("%1/0<-1 %2 %3 %4 %5")
                            .arg(w)
                            .arg(boxOf(histories[w].last().stability))
                            .arg(times.size())
                            .arg(wrong)
                            .arg(QDateTime::fromMSecsSinceEpoch(times.last())
                                         .toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")));
    }
    // The list and its history are written as files, without an import, so the first export
    // depends only on reading them.
    QVERIFY(first.writeList(rows));
    QVERIFY(TestSupport::writeFile(first.dir() + QStringLiteral("words.reviews"), history));
    const QString out = first.file(QStringLiteral("drilled.kvtml"));
    QCOMPARE(first.run({QStringLiteral("export"), out}).status, 0);
    const QByteArray exported = TestSupport::readFile(out);
    QCOMPARE(gradesIn(exported), expected);

    // Knows nothing of the first home: the box, the counts and the date have to come through the
    // KVTML file alone.
    WordsHome second;
    const QString in = second.file(QStringLiteral("drilled.kvtml"));
    QVERIFY(TestSupport::writeFile(in, exported));
    QCOMPARE(second.run({QStringLiteral("import"), in}).status, 0);
    const QString again = second.file(QStringLiteral("again.kvtml"));
    QCOMPARE(second.run({QStringLiteral("export"), again}).status, 0);
    // The history made from the grades need not be the one drilled, but it must lead to the same
    // box, answers, wrong answers and last date.
    QCOMPARE(gradesIn(TestSupport::readFile(again)), expected);
}

// A core application is enough, as no window is opened, so the tests run without a display.
QTEST_GUILESS_MAIN(TstWordsHistory)
#include "tst_words_history.moc"
