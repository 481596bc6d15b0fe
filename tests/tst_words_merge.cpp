// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Two computers' histories through trenivo-words: progress --merge appends
// exactly what this history lacks, check names the sync clients' copies of
// it, export --with-progress puts each word's state in the CSV.

#include <QDateTime>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLockFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include "domreference.h"
#include "training/dayclock.h"
#include "training/fsrs.h"
#include "training/reviewlog.h"
#include "wordscommand.h"

using namespace TestSupport;
using namespace training;

namespace {

// The result of parseTime is used unchecked, so `time` must be a text it accepts.
qint64 at(const char *time)
{
    return *parseTime(QByteArrayView(time));
}

// One history line with its line feed: time, direction, grade, 900, sk and en, separated by tabs.
// The fourth field is the same everywhere, so the tests differ only in what they pass in.
QByteArray review(const char *time, Direction d, int grade, const QString &sk, const QString &en)
{
    return reviewLine(at(time), d, grade, 900, sk, en);
}

const QByteArray header = QByteArray(reviewFileHeader) + '\n';

} // namespace

// The tests write history files byte by byte, run the command on them and compare the resulting
// file as a whole, so a changed order, a lost line feed or a rewritten old line fails as surely as
// a missing review.
class TstWordsMerge : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void mergeAddsWhatIsMissingInTimeOrder();
    void mergeOfTornHistories_data();
    void mergeOfTornHistories();
    void conflictCopies_data();
    void conflictCopies();
    void nothingToMerge();
    void mergeWaitsForTheProgram();
    void exportWithProgress();
    void withProgressOnlyForCsv_data();
    void withProgressOnlyForCsv();
    void helpManualAndCompletion_data();
    void helpManualAndCompletion();

private:
    // Replaced by init(), which Qt Test calls before each test function and each data row, so a
    // history merged in one row is not there in the next.
    std::unique_ptr<WordsHome> home;
};

void TstWordsMerge::init()
{
    // A new home has no history file; tests that need one write it themselves.
    home = std::make_unique<WordsHome>();
    QVERIFY(home->writeList({wordRow(u"pes"_qs, u"dog"_qs), wordRow(u"dom"_qs, u"house"_qs),
                             wordRow(u"mačka"_qs, u"cat"_qs)},
                            u"UTF-8"_qs));
    // The grammar list is stored as grammer.xml, and its history and the copies of it use the same
    // spelling.
    QVERIFY(home->writeList({wordRow(u"byť"_qs, u"be"_qs)}, u"UTF-8"_qs, u"grammer.xml"_qs));
}

// The other's lines that this history lacks come at its end in time order,
// once each; a review of the same time, direction and word is the same
// whatever its grade; a rename is the same when all of it is. A second merge
// adds nothing.
void TstWordsMerge::mergeAddsWhatIsMissingInTimeOrder()
{
    // Three lines that must stay untouched at the front of the merged file: two reviews and a
    // rename of dom from house to home.
    const QByteArray ours =
            header + review("2026-12-20T10:00:00.000Z", Direction::SkToEn, 3, u"pes"_qs, u"dog"_qs)
            + review("2026-12-22T10:00:00.000Z", Direction::EnToSk, 3, u"dom"_qs, u"house"_qs)
            + renameLine(at("2026-12-23T10:00:00.000Z"), u"dom"_qs, u"house"_qs, u"dom"_qs,
                         u"home"_qs);
    // The tab inside the field has to be escaped in the file, where tabs separate the fields. The
    // line must come through the merge unchanged.
    const QByteArray later =
            review("2026-12-24T08:00:00.000Z", Direction::SkToEn, 1, u"mačka"_qs, u"cat\t"_qs);
    const QByteArray earliest =
            review("2026-12-19T08:00:00.000Z", Direction::EnToSk, 4, u"pes"_qs, u"dog"_qs);
    // Same time and same old row as our rename, but another new text, so it counts as a different
    // line and is added.
    const QByteArray otherRename = renameLine(at("2026-12-23T10:00:00.000Z"), u"dom"_qs,
                                              u"house"_qs, u"dom"_qs, u"flat"_qs);
    // Of these eight lines four are new: the one of the 24th, the rename to flat, the one of the
    // 19th (once) and the en>sk review of the 20th. The other three repeat ours, and the last is
    // the second copy of the 19th.
    const QByteArray other =
            header
            + later
            // ours in another grade, and without its milliseconds
            + review("2026-12-20T10:00:00.000Z", Direction::SkToEn, 1, u"pes"_qs, u"dog"_qs)
            + "2026-12-22T10:00:00Z\ten>sk\t3\t900\tdom\thouse\n"
            + renameLine(at("2026-12-23T10:00:00.000Z"), u"dom"_qs, u"house"_qs, u"dom"_qs,
                         u"home"_qs)
            + otherRename + earliest + earliest // twice: taken once
            + review("2026-12-20T10:00:00.000Z", Direction::EnToSk, 3, u"pes"_qs, u"dog"_qs);
    const QString history = home->dir() + u"words.reviews"_qs;
    const QString otherPath = home->file(u"laptop.reviews"_qs);
    QVERIFY(writeFile(history, ours));
    QVERIFY(writeFile(otherPath, other));

    const WordsResult r = home->run({u"progress"_qs, u"--merge"_qs, otherPath});
    QCOMPARE(r.status, 0);
    // The colon before the number keeps 14 or 24 from passing as 4.
    QVERIFY2(r.out.contains(u": 4 lines added to words.reviews"_qs), qPrintable(r.out));
    QVERIFY(r.out.contains(otherPath));
    // The new lines are sorted among themselves only: 19th, 20th, 23rd, 24th. The one of the 19th
    // still comes after our line of the 23rd, because the merge appends and does not rewrite what
    // is there.
    const QByteArray merged =
            ours + earliest
            + review("2026-12-20T10:00:00.000Z", Direction::EnToSk, 3, u"pes"_qs, u"dog"_qs)
            + otherRename + later;
    QCOMPARE(readFile(history), merged);
    // The other history is only read.
    QCOMPARE(readFile(otherPath), other);

    // The lines added by the first run are now found in our history, so the same file brings
    // nothing new.
    const WordsResult again = home->run({u"progress"_qs, u"--merge"_qs, otherPath});
    QCOMPARE(again.status, 0);
    QVERIFY2(again.out.contains(u": 0 lines added"_qs), qPrintable(again.out));
    QCOMPARE(readFile(history), merged);
    // and the other way round, the merged history gives back what it lacked
    const WordsResult back = runWords(home->path(), {u"progress"_qs, u"--merge"_qs, history});
    QCOMPARE(back.status, 0);
    QCOMPARE(readFile(history), merged);
}

// Lines of the other history that do not parse are counted and left out, a
// torn last line too; a torn last line of ours is ended before the new lines.
void TstWordsMerge::mergeOfTornHistories_data()
{
    QTest::addColumn<QByteArray>("ours");
    QTest::addColumn<QByteArray>("other");
    QTest::addColumn<QByteArray>("merged");
    QTest::addColumn<int>("added");
    QTest::addColumn<int>("skipped");
    const QByteArray a =
            review("2026-12-20T10:00:00.000Z", Direction::SkToEn, 3, u"pes"_qs, u"dog"_qs);
    const QByteArray b =
            review("2026-12-21T10:00:00.000Z", Direction::SkToEn, 3, u"pes"_qs, u"dog"_qs);
    // A copy of b that stops inside its last field. b ends in "dog" and a line feed, so cutting
    // three bytes leaves "d" there.
    QByteArray torn = b;
    torn.chop(3); // "do": a whole line's fields, but no line feed
    // Four lines are skipped: a cut-off time, a text without fields, a review with grade 9, and
    // the last one, which has no line feed. Only b is added; a does not occur in the other file at
    // all.
    QTest::newRow("bad lines in other")
            << (header + a)
            << (header + "2026-12-2\n" + "a line of a later version\n" + b
                + "2026-12-21T10:00:00.000Z\tsk>en\t9\t900\tpes\tdog\n" + torn)
            << (header + a + b) << 1 << 4;
    // The carriage returns must not end up in our file, nor make the last field a different word:
    // the expected result has b with a plain line feed. A missing header is no error and is not
    // counted as skipped.
    QTest::newRow("other without header, Windows line ends")
            << (header + a) << QByteArray(b).replace("\n", "\r\n") << (header + a + b) << 1 << 0;
    // Without the added line feed, a would be glued to the torn text and both would be lost. The
    // torn text itself is kept, and the count of skipped lines stays 0 because it covers the other
    // file only.
    QTest::newRow("ours torn") << (header + "2026-12-19T1") << (header + a + b)
                               << (header + "2026-12-19T1\n" + a + b) << 2 << 0;
    // A null array means that no history file is written at all. The merge then has to create it
    // with the header first, and the lines given as b, a come out as a, b.
    QTest::newRow("ours missing") << QByteArray() << (header + b + a) << (header + a + b) << 2 << 0;
}

void TstWordsMerge::mergeOfTornHistories()
{
    QFETCH(QByteArray, ours);
    QFETCH(QByteArray, other);
    QFETCH(QByteArray, merged);
    QFETCH(int, added);
    QFETCH(int, skipped);
    const QString history = home->dir() + u"words.reviews"_qs;
    // isNull() and not isEmpty(): an empty history file would be another case than a missing one.
    if (!ours.isNull())
        QVERIFY(writeFile(history, ours));
    QVERIFY(writeFile(home->file(u"other.reviews"_qs), other));
    const WordsResult r = home->run({u"progress"_qs, u"--merge"_qs, u"other.reviews"_qs});
    QCOMPARE(r.status, 0);
    QVERIFY2(r.out.contains(u": %1 lines added to words.reviews"_qs.arg(added)), qPrintable(r.out));
    // Checks both ways: with skipped lines the message must give their number, and with none it
    // must not appear.
    QCOMPARE(r.out.contains(u"%1 lines of it do not parse"_qs.arg(skipped)), skipped > 0);
    QCOMPARE(readFile(history), merged);
}

// Each sync client's name for a copy of the history: check names it with the
// command that merges it, and fails as for a kept copy of the list; a merge
// without a file merges it and keeps it; check then says it may be removed.
void TstWordsMerge::conflictCopies_data()
{
    QTest::addColumn<QString>("list");
    QTest::addColumn<QString>("copy");
    // This name does not end in .reviews, so a search by that ending alone would miss it.
    QTest::newRow("kept by a save") << u"words"_qs << u"words.reviews.changed-20261231T180405"_qs;
    QTest::newRow("Dropbox") << u"words"_qs << u"words (conflicted copy 2026-12-31).reviews"_qs;
    // The apostrophe, the spaces and the nested brackets belong to the name and must survive into
    // the messages and the JSON.
    QTest::newRow("Dropbox, with a name")
            << u"words"_qs << u"words (Jana's conflicted copy 2026-12-31 (1)).reviews"_qs;
    QTest::newRow("Syncthing") << u"words"_qs
                               << u"words.sync-conflict-20261231-180405-ABCDEFG.reviews"_qs;
    QTest::newRow("grammar, Syncthing")
            << u"grammar"_qs << u"grammer.sync-conflict-20261231-180405-ABCDEFG.reviews"_qs;
}

void TstWordsMerge::conflictCopies()
{
    QFETCH(QString, list);
    QFETCH(QString, copy);
    // The option says grammar while the files are named grammer, so the two have to be kept apart.
    const QString base = list == u"words"_qs ? u"words"_qs : u"grammer"_qs;
    const QString history = home->dir() + base + u".reviews"_qs;
    const QByteArray ours =
            header + review("2026-12-20T10:00:00.000Z", Direction::SkToEn, 3, u"pes"_qs, u"dog"_qs);
    // In the rows for the words list no row of the list matches this review. It is merged all the
    // same: a history line does not need its word in the list.
    const QByteArray theirs =
            review("2026-12-21T10:00:00.000Z", Direction::EnToSk, 3, u"byť"_qs, u"be"_qs);
    QVERIFY(writeFile(history, ours));
    // The copy holds all of ours and one line more, so exactly 1 line is missing.
    QVERIFY(writeFile(home->dir() + copy, ours + theirs));
    // names that are no copies of this history
    const QByteArray decoy =
            header + review("2026-12-22T10:00:00.000Z", Direction::SkToEn, 1, u"x"_qs, u"y"_qs);
    // Each decoy holds a review found nowhere else. If one were taken for a copy, the count of
    // copies and the merged file would both be wrong.
    QVERIFY(writeFile(home->dir() + base + u".reviews.bak"_qs, decoy));
    QVERIFY(writeFile(home->dir() + u"other.sync-conflict-20261231-180405-ABCDEFG.reviews"_qs,
                      decoy));
    const QStringList onList{u"--list"_qs, list};

    // Status 1 makes the copy visible to scripts, although the list itself has no fault.
    const WordsResult found = home->run(onList + QStringList{u"check"_qs});
    QCOMPARE(found.status, 1);
    QVERIFY2(found.out.contains(u"history copy: \"%1\" holds 1 lines that %2.reviews lacks"_qs.arg(
                     home->dir() + copy, base)),
             qPrintable(found.out));
    QVERIFY(found.out.contains(u"progress --merge"_qs));
    QCOMPARE(found.out.count(u"history copy:"_qs), 1);
    QCOMPARE(readFile(history), ours); // check writes nothing
    const WordsResult json = home->run(onList + QStringList{u"check"_qs, u"--json"_qs});
    QCOMPARE(json.status, 1);
    const QJsonArray copies =
            QJsonDocument::fromJson(json.out.toUtf8()).object()[u"historyCopies"_qs].toArray();
    QCOMPARE(copies.size(), 1);
    QCOMPARE(copies[0].toObject()[u"file"_qs].toString(), home->dir() + copy);
    QCOMPARE(copies[0].toObject()[u"missing"_qs].toInt(), 1);

    // Without a file name the command looks for the copies itself, by the same names that check
    // reports.
    const WordsResult merged = home->run(onList + QStringList{u"progress"_qs, u"--merge"_qs});
    QCOMPARE(merged.status, 0);
    QVERIFY2(merged.out.contains(
                     u"merged %1: 1 lines added to %2.reviews"_qs.arg(home->dir() + copy, base)),
             qPrintable(merged.out));
    QVERIFY(merged.out.contains(u"the copy may be removed"_qs));
    QCOMPARE(readFile(history), ours + theirs);
    // Removing the copy is left to the user, even when it has nothing more to give.
    QVERIFY(QFile::exists(home->dir() + copy));

    const WordsResult after = home->run(onList + QStringList{u"check"_qs});
    // Still 1: a copy that is fully merged is reported as long as it lies there.
    QCOMPARE(after.status, 1);
    QVERIFY2(after.out.contains(
                     u"holds nothing that %1.reviews lacks; it may be removed"_qs.arg(base)),
             qPrintable(after.out));
    QVERIFY(QFile::remove(home->dir() + copy));
    // Both decoys are still in the folder, so status 0 also shows that they do not count.
    const WordsResult clean = home->run(onList + QStringList{u"check"_qs});
    QVERIFY2(clean.status == 0, qPrintable(clean.out));
}

void TstWordsMerge::nothingToMerge()
{
    const WordsResult r = home->run({u"progress"_qs, u"--merge"_qs});
    // Having no copies is a success, and no empty history is created on the way.
    QCOMPARE(r.status, 0);
    QCOMPARE(r.out.trimmed(), u"no conflict copies of words.reviews to merge"_qs);
    QVERIFY(!QFile::exists(home->dir() + u"words.reviews"_qs));
    const WordsResult missing = home->run({u"progress"_qs, u"--merge"_qs, u"nowhere.reviews"_qs});
    // A file that was named but does not exist is an error, unlike a search that finds nothing.
    QCOMPARE(missing.status, 1);
    QVERIFY(missing.err.contains(u"nowhere.reviews"_qs));
    const WordsResult stray = home->run({u"progress"_qs, u"other.reviews"_qs});
    // A file name without --merge is a wrong command line, which gives 64 and not 1.
    QCOMPARE(stray.status, 64);
}

// While Trenivo holds its lock it has the history in memory and merges the
// copies itself at its next start: the command writes nothing.
void TstWordsMerge::mergeWaitsForTheProgram()
{
    const QString history = home->dir() + u"words.reviews"_qs;
    const QByteArray ours =
            header + review("2026-12-20T10:00:00.000Z", Direction::SkToEn, 3, u"pes"_qs, u"dog"_qs);
    QVERIFY(writeFile(history, ours));
    QVERIFY(writeFile(home->dir() + u"words (conflicted copy 2026-12-31).reviews"_qs,
                      header
                              + review("2026-12-21T10:00:00.000Z", Direction::SkToEn, 3, u"pes"_qs,
                                       u"dog"_qs)));
    // The test takes the place of the program here; the command sees the same lock file.
    QLockFile lock(home->dir() + u"trenivo.lock"_qs);
    lock.setStaleLockTime(0);
    QVERIFY(lock.tryLock(0));
    const WordsResult r = home->run({u"progress"_qs, u"--merge"_qs});
    QCOMPARE(r.status, 2);
    QVERIFY2(r.err.contains(u"Trenivo is running"_qs), qPrintable(r.err));
    // Compared while the lock is still held, so that the merge further down cannot hide an early
    // write.
    QCOMPARE(readFile(history), ours);
    // The command is a process of its own and would be refused again if the lock were kept until
    // the end of the function.
    lock.unlock();
    QCOMPARE(home->run({u"progress"_qs, u"--merge"_qs}).status, 0);
    // The copy was there all along, so the same command now merges it: only the lock had been in
    // the way.
    QVERIFY(readFile(history) != ours);
}

// The due date (the local day, which starts at 04:00) and the stability of
// each direction, as the scheduler computes them from the history; empty for
// a word never reviewed. A renamed row keeps its history.
void TstWordsMerge::exportWithProgress()
{
    // pes has two good answers in one direction, dom one wrong answer in the other, mačka none.
    // The review of dom was made under flat; only by following the rename does it reach the row
    // dom, house of the list.
    QVERIFY(writeFile(
            home->dir() + u"words.reviews"_qs,
            header + review("2026-12-20T10:00:00.000Z", Direction::SkToEn, 3, u"pes"_qs, u"dog"_qs)
                    + review("2026-12-23T10:00:00.000Z", Direction::SkToEn, 3, u"pes"_qs, u"dog"_qs)
                    + review("2026-12-23T22:30:00.000Z", Direction::EnToSk, 1, u"dom"_qs,
                             u"flat"_qs)
                    + renameLine(at("2026-12-24T09:00:00.000Z"), u"dom"_qs, u"flat"_qs, u"dom"_qs,
                                 u"house"_qs)));
    const WordsResult r = home->run({u"export"_qs, u"--with-progress"_qs, u"out.csv"_qs});
    QCOMPARE(r.status, 0);
    const QList<QByteArray> lines = readFile(home->file(u"out.csv"_qs)).split('\n');
    // A header, three rows and the empty piece after the last line feed. The lines end in CR LF,
    // so splitting at the line feed leaves a carriage return on each of the first four.
    QCOMPARE(lines.size(), 5);
    QCOMPARE(lines[0], QByteArray("sk,en,sk sound,en sound,sk>en due,sk>en stability,en>sk due,"
                                  "en>sk stability\r"));

    DayClock clock;
    // Takes a day number of DayClock and gives its calendar date. The start of that day is 04:00
    // local time, which lies on the date wanted.
    const auto date = [&clock](int day) {
        return QDateTime::fromMSecsSinceEpoch(clock.startOfDay(day)).date().toString(Qt::ISODate);
    };
    // The 3 is the number of days between the two reviews, from the 20th to the 23rd.
    const MemoryState dog = nextState(firstState(Good), 3, Good);
    // Due days count from the last review, not from the first.
    const int dogDay = clock.dayOf(at("2026-12-23T10:00:00.000Z")) + intervalDays(dog.stability);
    // Eight fields: sk, en, two empty sounds, due date and stability for sk>en, and two empty ones
    // because pes was never asked from en to sk.
    QCOMPARE(QString::fromUtf8(lines[1]),
             u"pes,dog,,,%1,%2,,\r"_qs.arg(date(dogDay)).arg(dog.stability, 0, 'f', 2));
    // wrong: due ten minutes later, which is still the evening's day
    const MemoryState house = firstState(Again);
    const int houseDay = clock.dayOf(at("2026-12-23T22:40:00.000Z"));
    // The same layout with the sides changed: the four fields after house are empty and the values
    // stand under en>sk.
    QCOMPARE(QString::fromUtf8(lines[2]),
             u"dom,house,,,,,%1,%2\r"_qs.arg(date(houseDay)).arg(house.stability, 0, 'f', 2));
    QCOMPARE(date(houseDay), u"2026-12-23"_qs);
    QCOMPARE(QString::fromUtf8(lines[3]), u"mačka,cat,,,,,,\r"_qs);
}

void TstWordsMerge::withProgressOnlyForCsv_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("out");
    QTest::newRow("tsv") << QStringList{u"out.tsv"_qs} << u"out.tsv"_qs;
    QTest::newRow("kvtml") << QStringList{u"out.kvtml"_qs} << u"out.kvtml"_qs;
    // The name ends in .csv, but --format decides, so this is refused like the others.
    QTest::newRow("anki by --format")
            << QStringList{u"--format"_qs, u"anki"_qs, u"out.csv"_qs} << u"out.csv"_qs;
}

void TstWordsMerge::withProgressOnlyForCsv()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, out);
    const WordsResult r = home->run(QStringList{u"export"_qs, u"--with-progress"_qs} + arguments);
    QCOMPARE(r.status, 64);
    QVERIFY2(r.err.contains(u"--with-progress writes CSV only"_qs), qPrintable(r.err));
    // The refusal must come before the output file is opened, or an empty one would be left
    // behind.
    QVERIFY(!QFile::exists(home->file(out)));
}

// Each new option is in the command's help, the manual page and the
// completion; after --merge the completion offers histories and folders.
void TstWordsMerge::helpManualAndCompletion_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("option");
    QTest::newRow("progress") << u"progress"_qs << u"--merge"_qs;
    QTest::newRow("export") << u"export"_qs << u"--with-progress"_qs;
}

void TstWordsMerge::helpManualAndCompletion()
{
    QFETCH(QString, command);
    QFETCH(QString, option);
    const WordsResult help = home->run({command, u"--help"_qs});
    QCOMPARE(help.status, 0);
    QVERIFY2(help.out.contains(option), qPrintable(help.out));
    // The manual page is roff source, where a hyphen of an option is written with a backslash
    // before it: --merge is searched for as \-\-merge.
    QVERIFY(QString::fromUtf8(readFile(QStringLiteral(TRENIVO_WORDS_MANUAL)))
                    .contains(QString(option).replace(u'-', u"\\-"_qs)));

    // Two names are histories, notes.txt must not be offered, and sub/x is there to make a folder.
    QTemporaryDir dir;
    for (const char *name :
         {"laptop.reviews", "words.reviews.changed-20261231T180405", "notes.txt", "sub/x"})
        QVERIFY(writeFile(dir.filePath(QString::fromLatin1(name)), "x"));
    // Loads the completion script in a bash without the user's start files, sets the variables
    // that bash itself would set, calls the function and returns its answers sorted. `words` goes
    // into an array literal, so bash splits it, and an empty word has to be passed as two quotes.
    // `cword` is the index of the word being completed, counted from 0.
    const auto complete = [&dir](const QString &words, int cword) {
        QProcess bash;
        bash.setWorkingDirectory(dir.path());
        bash.start(u"bash"_qs, {u"--norc"_qs, u"--noprofile"_qs, u"-c"_qs,
                                u". \"$1\"; COMP_WORDS=(%1); COMP_CWORD=%2; _trenivo_words; "
                                "printf '%s\\n' \"${COMPREPLY[@]}\" | sort"_qs.arg(words)
                                        .arg(cword),
                                u"sh"_qs, QStringLiteral(TRENIVO_WORDS_COMPLETION)});
        bash.waitForFinished(30000);
        // With no answers printf still prints one blank line; skipping empty parts turns that into
        // an empty list.
        return QString::fromUtf8(bash.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    };
    QVERIFY(complete(u"trenivo-words %1 --"_qs.arg(command), 2).contains(option));
    // Words 0 to 2 are the command, progress and --merge, so the empty word has index 3. The exact
    // comparison also shows that notes.txt is left out.
    QCOMPARE(complete(u"trenivo-words progress --merge \"\""_qs, 3),
             (QStringList{u"laptop.reviews"_qs, u"sub"_qs,
                          u"words.reviews.changed-20261231T180405"_qs}));
}

// Creates a QCoreApplication, so the test runs without a display.
QTEST_GUILESS_MAIN(TstWordsMerge)
#include "tst_words_merge.moc"
