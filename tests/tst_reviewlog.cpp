// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The review history file: its lines, read and written; the appends by path;
// what the history makes of renamed rows and of lines it does not know.

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "testsupport.h"
#include "training/reviewhistory.h"
#include "training/reviewlog.h"

using namespace training;
using namespace TestSupport;

// Checks the text format of the review history and what is computed from it, from single fields up
// to whole files. The first tests run table rows through escaping, time parsing and line parsing.
// The later ones build a file's bytes with reviewLine and renameLine, give them to
// ReviewHistory::fromBytes and look words up with find. The append test works on real files in a
// temporary directory. The tests share no state, so each can run alone.
class TstReviewLog : public QObject
{
    Q_OBJECT

private slots:
    void escapes_data();
    void escapes();
    void times_data();
    void times();
    void lines_data();
    void lines();
    void tornAndUnknownLines();
    void renames();
    void appendsByPath();
    void fileOfList();
};

void TstReviewLog::escapes_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("escaped");
    // The byte string is in two pieces because a hex escape takes in every hex digit that follows:
    // written as one literal, the letters "aba" would become part of \xbe.
    QTest::newRow("plain") << u"žaba"_qs
                           << QByteArray("\xc5\xbe"
                                         "aba");
    QTest::newRow("backslash") << u"a\\b"_qs << QByteArray("a\\\\b");
    QTest::newRow("tab") << u"a\tb"_qs << QByteArray("a\\tb");
    QTest::newRow("line feed and return") << u"a\r\nb"_qs << QByteArray("a\\r\\nb");
    // The text is a backslash and the letter t, not a tab, and escapes to two backslashes and a t.
    // An unescape that looked for \t before pairing the backslashes would turn it into a backslash
    // and a tab.
    QTest::newRow("backslash before t") << u"\\t"_qs << QByteArray("\\\\t");
    QTest::newRow("empty") << QString() << QByteArray();
}

// Checks both directions on each row, so a row holds only if the escaped form leads back to the
// same text.
void TstReviewLog::escapes()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, escaped);
    QCOMPARE(escapeText(text), escaped);
    // The fallback text stands in for a failed unescape. No row uses it as its text, so a failure
    // shows up as a mismatch.
    QCOMPARE(unescapeText(escaped).value_or(u"(fails)"_qs), text);
}

// Accepted are UTC times with a final Z and either three digits of milliseconds or none; the rows
// with -1 each break one part of that or name a date or hour that does not exist.
void TstReviewLog::times_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<qint64>("ms"); // -1: does not parse
    QTest::newRow("with ms") << QByteArray("2026-12-31T18:04:05.123Z") << qint64(1798740245123);
    QTest::newRow("without ms") << QByteArray("2026-12-31T18:04:05Z") << qint64(1798740245000);
    QTest::newRow("leap day") << QByteArray("2024-02-29T00:00:00.000Z") << qint64(1709164800000);
    QTest::newRow("no leap day") << QByteArray("2025-02-29T00:00:00.000Z") << qint64(-1);
    QTest::newRow("hour 24") << QByteArray("2026-01-01T24:00:00.000Z") << qint64(-1);
    QTest::newRow("no zone") << QByteArray("2026-01-01T10:00:00.000") << qint64(-1);
    QTest::newRow("local offset") << QByteArray("2026-01-01T10:00:00+01:00") << qint64(-1);
    QTest::newRow("two-digit ms") << QByteArray("2026-01-01T10:00:00.12Z") << qint64(-1);
    QTest::newRow("letters") << QByteArray("2026-0a-01T10:00:00.000Z") << qint64(-1);
}

void TstReviewLog::times()
{
    QFETCH(QByteArray, text);
    QFETCH(qint64, ms);
    // A failed parse becomes -1, the value the table uses for it. That works as long as no row
    // expects the real time one millisecond before 1970.
    QCOMPARE(parseTime(text).value_or(-1), ms);
    // Only the 24-character form is compared with formatTime. The 20-character form without
    // milliseconds parses too, but would come back with .000 added, as the leap day row shows for
    // a whole second.
    if (ms >= 0 && text.size() == 24)
        QCOMPARE(formatTime(ms), text);
}

// A review has six fields split by tabs: time, direction, grade, milliseconds and the two texts. A
// rename has six as well: time, an equals sign, the two old texts and the two new ones.
void TstReviewLog::lines_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<bool>("parses");
    QTest::newRow("review") << QByteArray("2026-12-31T18:04:05.123Z\tsk>en\t3\t1520\tpes\tdog")
                            << true;
    QTest::newRow("other direction")
            << QByteArray("2026-12-31T18:04:05Z\ten>sk\t1\t0\tpes\tdog") << true;
    QTest::newRow("rename") << QByteArray("2026-12-31T18:04:05.123Z\t=\tpes\tdog\tpes\thound")
                            << true;
    QTest::newRow("empty texts") << QByteArray("2026-12-31T18:04:05.123Z\tsk>en\t4\t1\t\t") << true;
    // The carriage return after the last text is taken as part of the line end. It can't be meant
    // as text, since escapeText writes one as a backslash and an r.
    QTest::newRow("Windows line end")
            << QByteArray("2026-12-31T18:04:05.123Z\tsk>en\t2\t9\tpes\tdog\r") << true;
    QTest::newRow("grade 0") << QByteArray("2026-12-31T18:04:05.123Z\tsk>en\t0\t9\tpes\tdog")
                             << false;
    QTest::newRow("grade 5") << QByteArray("2026-12-31T18:04:05.123Z\tsk>en\t5\t9\tpes\tdog")
                             << false;
    QTest::newRow("unknown direction")
            << QByteArray("2026-12-31T18:04:05.123Z\tde>en\t3\t9\tpes\tdog") << false;
    // -1 is accepted in the milliseconds field as a mark for a review without a measured time,
    // while the -9 of the next row is refused. A check for plain negative numbers would lose these
    // lines.
    QTest::newRow("made up from a grade")
            << QByteArray("2026-12-31T18:04:05.123Z\tsk>en\t3\t-1\tpes\tdog") << true;
    QTest::newRow("negative ms") << QByteArray("2026-12-31T18:04:05.123Z\tsk>en\t3\t-9\tpes\tdog")
                                 << false;
    QTest::newRow("bad date") << QByteArray("2026-13-31T18:04:05.123Z\tsk>en\t3\t9\tpes\tdog")
                              << false;
    // Extra fields make a line unknown instead of being ignored, so new fields can't be added to
    // this format without older readers skipping the line.
    QTest::newRow("a seventh field")
            << QByteArray("2026-12-31T18:04:05.123Z\tsk>en\t3\t9\tpes\tdog\tx") << false;
    QTest::newRow("five fields") << QByteArray("2026-12-31T18:04:05.123Z\tsk>en\t3\t9\tpes")
                                 << false;
    QTest::newRow("unknown escape")
            << QByteArray("2026-12-31T18:04:05.123Z\tsk>en\t3\t9\tp\\es\tdog") << false;
    // The backslash ends the line, so there is no character after it to complete the escape.
    QTest::newRow("lone backslash")
            << QByteArray("2026-12-31T18:04:05.123Z\tsk>en\t3\t9\tpes\tdog\\") << false;
    QTest::newRow("bad rename escape")
            << QByteArray("2026-12-31T18:04:05.123Z\t=\tpes\tdog\tpes\\x\thound") << false;
    QTest::newRow("future format") << QByteArray("# trenivo reviews 2") << false;
    QTest::newRow("empty") << QByteArray() << false;
}

// Asks only whether the line is accepted; the values read from it are checked by the tests that
// build a whole history.
void TstReviewLog::lines()
{
    QFETCH(QByteArray, line);
    QFETCH(bool, parses);
    QCOMPARE(parseReviewLine(line).has_value(), parses);
}

// A torn last line, an unknown line and a bad date are skipped and counted;
// the reviews around them count.
void TstReviewLog::tornAndUnknownLines()
{
    const QByteArray written =
            reviewLine(1798740245123, Direction::SkToEn, 3, 1200, u"pes\t1"_qs, u"dog\\"_qs);
    // Pins the exact bytes: the tab inside the text becomes a backslash and a t, so it can't be
    // taken for a field separator, the backslash is doubled, and the line brings its own line
    // feed.
    QCOMPARE(written, QByteArray("2026-12-31T18:04:05.123Z\tsk>en\t3\t1200\tpes\\t1\tdog\\\\\n"));
    // Two good reviews of one word stand among four bad lines: grade 9, free text, February 30,
    // and a last line that stops after four fields. The header is not counted as skipped.
    const QByteArray bytes =
            QByteArray(reviewFileHeader) + '\n' + written
            + "2027-01-01T10:00:00.000Z\tsk>en\t9\t0\tpes\tdog\n" + "something else entirely\n"
            + "2026-02-30T10:00:00.000Z\tsk>en\t1\t0\tpes\\t1\tdog\\\\\n"
            + reviewLine(1798840245123, Direction::SkToEn, 1, 800, u"pes\t1"_qs, u"dog\\"_qs)
            + "2027-01-02T10:00:00.000Z\tsk>en\t3\t4";
    const ReviewHistory history = ReviewHistory::fromBytes(bytes);
    QCOMPARE(history.skippedLines(), 4);
    // The lookup takes the plain texts, with a real tab and a single backslash, not their escaped
    // forms.
    const WordMemory *m = history.find(Direction::SkToEn, u"pes\t1"_qs, u"dog\\"_qs);
    QVERIFY(m);
    QCOMPARE(m->reps, 2);
    // Grade 1 counts as a lapse here because the word had been reviewed before.
    QCOMPARE(m->lapses, 1);
    QCOMPARE(m->lastMs, qint64(1798840245123));
    QCOMPARE(m->dueMs, m->lastMs + 10 * 60000); // "again": ten minutes later
}

// A renamed row keeps its history, in both directions; reviews of the old
// texts after the rename start a new history; a rename line merged in later
// counts where its time puts it.
void TstReviewLog::renames()
{
    const qint64 t0 = 1798740245000;
    const qint64 day = 86400000;
    // In order of time this reads: both directions reviewed on day 0, the rename on day 1, the new
    // texts reviewed on day 3, the old texts again on day 5. The rename stands last in the bytes,
    // so a fold by line order would move the day 5 review to the new texts too.
    QByteArray bytes = reviewLine(t0, Direction::SkToEn, 3, 1, u"pes"_qs, u"dog"_qs)
                       + reviewLine(t0 + 1000, Direction::EnToSk, 3, 1, u"pes"_qs, u"dog"_qs)
                       + reviewLine(t0 + 3 * day, Direction::SkToEn, 3, 1, u"pes"_qs, u"hound"_qs)
                       + reviewLine(t0 + 5 * day, Direction::SkToEn, 1, 1, u"pes"_qs, u"dog"_qs)
                       // merged in from another machine: before the review above
                       + renameLine(t0 + day, u"pes"_qs, u"dog"_qs, u"pes"_qs, u"hound"_qs);
    const ReviewHistory history = ReviewHistory::fromBytes(bytes);
    QCOMPARE(history.skippedLines(), 0);
    const WordMemory *renamed = history.find(Direction::SkToEn, u"pes"_qs, u"hound"_qs);
    QVERIFY(renamed);
    QCOMPARE(renamed->reps, 2);
    // Three days lie between the reviews on day 0 and day 3, both with grade 3. The rename between
    // them is no review and does not split the interval.
    const MemoryState expected = nextState(firstState(3), 3, 3);
    QCOMPARE(renamed->state.stability, expected.stability);
    QVERIFY(history.find(Direction::EnToSk, u"pes"_qs, u"hound"_qs));
    const WordMemory *old = history.find(Direction::SkToEn, u"pes"_qs, u"dog"_qs);
    QVERIFY(old);
    QCOMPARE(old->reps, 1);
    // The day 5 review has grade 1 but is the first one of a new history, and a first review is no
    // lapse.
    QCOMPARE(old->lapses, 0);
    QVERIFY(!history.find(Direction::EnToSk, u"pes"_qs, u"dog"_qs));

    // two rows edited into one: both histories, folded together
    bytes += reviewLine(t0 + 2 * day, Direction::SkToEn, 3, 1, u"pes"_qs, u"cur"_qs)
             + renameLine(t0 + 6 * day, u"pes"_qs, u"cur"_qs, u"pes"_qs, u"hound"_qs);
    // The bytes are folded anew from the start, with the two added lines sorted in by their times.
    const ReviewHistory merged = ReviewHistory::fromBytes(bytes);
    const WordMemory *both = merged.find(Direction::SkToEn, u"pes"_qs, u"hound"_qs);
    QVERIFY(both);
    QCOMPARE(both->reps, 3);
    // The reviews of both rows form one sequence by time, on days 0, 2 and 3, so the intervals are
    // 2 and 1. Folding one history after the other would give other intervals and another
    // stability.
    const MemoryState three = nextState(nextState(firstState(3), 2, 3), 1, 3);
    QCOMPARE(both->state.stability, three.stability);
}

// Each append opens the file by its path: a file put in its place (as a
// sync client does) gets the next lines; a new file gets the header; a torn
// last line is ended before the new one.
void TstReviewLog::appendsByPath()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"words.reviews"_qs);
    const QByteArray one = reviewLine(1000, Direction::SkToEn, 3, 5, u"a"_qs, u"b"_qs);
    QVERIFY(appendReviewLines(path, one));
    QCOMPARE(readFile(path), QByteArray("# trenivo reviews 1\n") + one);
    QVERIFY(appendReviewLines(path, one));
    // The header is written once, and an identical line is appended again, not dropped as a
    // duplicate.
    QCOMPARE(readFile(path), QByteArray("# trenivo reviews 1\n") + one + one);

    const QString other = dir.filePath(u"synced"_qs);
    // This file stops in the middle of a line and has no line feed at its end.
    QVERIFY(writeFile(other, QByteArray("# trenivo reviews 1\n1970-01-01T00:00:01.000Z\tsk>")));
    // QFile::rename does not replace an existing file, so the old one has to go first.
    QVERIFY(QFile::remove(path));
    QVERIFY(QFile::rename(other, path));
    QVERIFY(appendReviewLines(path, one));
    QCOMPARE(readFile(path),
             QByteArray("# trenivo reviews 1\n1970-01-01T00:00:01.000Z\tsk>\n") + one);
    QVERIFY(syncReviewFile(path));
    const ReviewHistory history = ReviewHistory::readFile(path);
    // The torn line stays in the file and is skipped when read; only the line after it counts.
    // Without the line feed put between them, the two would run together and the new review would
    // be lost.
    QCOMPARE(history.skippedLines(), 1);
    QCOMPARE(history.find(Direction::SkToEn, u"a"_qs, u"b"_qs)->reps, 1);

    // The directory does not exist, so the append has to report failure to its caller.
    QVERIFY(!appendReviewLines(dir.filePath(u"missing/words.reviews"_qs), one));
}

// The history lies beside its word list, under the same base name, so two lists in one directory
// have separate histories.
void TstReviewLog::fileOfList()
{
    QCOMPARE(reviewFileFor(u"/h/dictionary/words.xml"_qs), u"/h/dictionary/words.reviews"_qs);
    QCOMPARE(reviewFileFor(u"/h/dictionary/grammer.xml"_qs), u"/h/dictionary/grammer.reviews"_qs);
}

// The guiless main creates no GUI application, so this test runs without a display.
QTEST_GUILESS_MAIN(TstReviewLog)
#include "tst_reviewlog.moc"
