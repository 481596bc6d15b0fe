// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include <memory>

#include "app/dictionary.h"
#include "platform/soundplayer.h"
#include "playback/mythread.h"
#include "playback/playsteps.h"
#include "audiocapture.h"
#include "modalanswerer.h"
#include "testsupport.h"
#include "tonetrack.h"
#include "windowfixture.h"

using namespace TestSupport;

namespace {

// The debug lines, spelled out: every item is followed by one space.
QString startLine()
{
    return u"Thread start  "_qs;
}
QString stopLine()
{
    return u"Thread stop  "_qs;
}
QString columnLine(int c)
{
    return u"column  %1 "_qs.arg(c);
}
QString playLine(const QString &f)
{
    return u"play:  \"%1\" "_qs.arg(f);
}
QString letterLine(int pos, const QString &f)
{
    // The name comes from the character at that position, which is not always the file played:
    // "ch" is logged as c.wav and played as ch.wav.
    return u"%1 playnig  \"%2\" "_qs.arg(pos).arg(f);
}
QString endPlayLine()
{
    return u"end play "_qs;
}
QString noEnglishLine()
{
    return u"no English sound  "_qs;
}
QString endListLine()
{
    return u"end dictionary "_qs;
}

// One worker run that finds its file, and its notification.
QStringList found(const QString &f)
{
    return {startLine(), playLine(f), stopLine()};
}
// One worker run whose file is missing (the fallback is played unlogged).
QStringList missing()
{
    return {startLine(), stopLine()};
}

bool isWorkerLine(const QString &line)
{
    // "Thread stop" is left to the other group, although found() and missing() list it with the
    // run. It is logged when the run's notification is handled, so its order is fixed against the
    // column and letter lines.
    return line == startLine() || line.startsWith(u"play:  "_qs);
}
QStringList workerLines(const QStringList &lines)
{
    QStringList out;
    for (const QString &l : lines)
        if (isWorkerLine(l))
            out << l;
    return out;
}
QStringList guiLines(const QStringList &lines)
{
    // This is the exact complement of workerLines, so a line that is missing or extra shows up in
    // one of the two comparisons.
    QStringList out;
    for (const QString &l : lines)
        if (!isWorkerLine(l))
            out << l;
    return out;
}

// The sounds asked for, on whichever thread asks.
class Recorder
{
public:
    // The callback captures this, so the object must stay where it was built until the destructor
    // takes the callback away. Path and time are appended under one lock, which keeps index i of
    // both lists on the same sound.
    Recorder()
    {
        m_clock.start();
        SoundPlayer::setRecorder([this](const QString &path) {
            QMutexLocker locker(&m_lock);
            m_paths << path;
            m_times << m_clock.elapsed();
        });
    }
    ~Recorder() { SoundPlayer::setRecorder({}); }
    // copies of their own, so that the worker's next append never touches them
    QStringList paths() const
    {
        QMutexLocker locker(&m_lock);
        QStringList copy = m_paths;
        copy.detach();
        return copy;
    }
    QList<qint64> times() const
    {
        QMutexLocker locker(&m_lock);
        QList<qint64> copy = m_times;
        copy.detach();
        return copy;
    }
    // Uses the same clock as times(), so the two can be subtracted from each other. The clock is
    // started once and not restarted.
    qint64 now() const { return m_clock.elapsed(); }

private:
    // Mutable because the const getters have to lock it too.
    mutable QMutex m_lock;
    QStringList m_paths;
    QList<qint64> m_times;
    QElapsedTimer m_clock;
};

// One table row for fill(). Null and empty differ here: fill() tests isNull(), so a text that is
// merely empty still gets a cell.
struct Row
{
    QString sk; // null: the row has no column-0 cell
    QString english; // null: the row has no column-3 cell
};

} // namespace

// QTest::addColumn and QFETCH carry the rows as a meta type. The macro specialises a Qt template
// and so has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(QList<Row>)

class TstPlayAll : public QObject
{
    Q_OBJECT

public:
    // QTEST_MAIN calls this before it creates the application object. Without native dialogs the
    // message boxes are ordinary widgets, whose buttons the tests can find and click.
    static void initMain() { QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs); }

private slots:
    void initTestCase();
    // Qt Test calls init and cleanup around every data row as well as around every plain test, so
    // each starts with a new window, log and recorder.
    void init();
    void cleanup();

    void spellsRows_data();
    void spellsRows();
    void controlsLockedWhilePlaying();
    void startWithoutCurrentCell();
    void missingRowMidwayStopsAtWarning();
    void stopDuringLetter();
    void stopAndStartWithinOneRun();
    void currentCellMovedWhilePlaying();
    void realTiming();
    void englishSoundHeardBeforeNextRow();

private:
    void fill(const QList<Row> &rows);
    void waitUntilIdle();
    int count(const QString &line) const;

    std::unique_ptr<WindowFixture> m_fixture;
    std::unique_ptr<LogCapture> m_log;
    std::unique_ptr<Recorder> m_rec;
    // Borrowed from m_fixture, and valid only between init and cleanup.
    dictionary *w = nullptr;
    QString m_sound; // the English sound in the sound directory
};

void TstPlayAll::initTestCase()
{
    // the shipped letter sounds, in the working directory as in a real run
    const QDir letters(QStringLiteral(TRENIVO_SOURCE_DIR "/assets/letters"));
    const QStringList names = letters.entryList({u"*.wav"_qs}, QDir::Files);
    // An empty listing would let the loop below pass without copying anything.
    QVERIFY(names.contains(u"a.wav"_qs));
    for (const QString &name : names) {
        // QFile::copy does not overwrite, so a file left by an earlier run has to go first.
        QFile::remove(name);
        QVERIFY(QFile::copy(letters.filePath(name), name));
    }
    // Short times for the tests that don't measure them. The first number is the rest after a
    // letter: tests that must act during a letter raise it to 300.
    PlayTiming::setForTests(5, 200);
}

void TstPlayAll::init()
{
    // The window comes first because the sound path is built from its directory. The recorder and
    // the log start after it, so what the window does while it is built is not recorded.
    m_fixture = std::make_unique<WindowFixture>();
    w = m_fixture->window();
    m_sound = w->soundDir + u"house.wav"_qs;
    // The file only has to exist: that decides between the English sound and the fallback. While a
    // recorder is set, the tests look at the path asked for, not at the content.
    QVERIFY(writeFile(m_sound, "RIFF"));
    m_rec = std::make_unique<Recorder>();
    m_log = std::make_unique<LogCapture>();
}

void TstPlayAll::cleanup()
{
    // no run may outlive its window
    QTRY_VERIFY_WITH_TIMEOUT(w->playThread->isFinished() || !w->playThread->isRunning(), 5000);
    // Runs the event loop for a moment, so that a notification still queued reaches a window that
    // exists.
    QTest::qWait(20);
    m_log.reset();
    m_rec.reset();
    w = nullptr;
    m_fixture.reset();
    // Puts the short times back for the next test, also when this one changed them and failed
    // halfway.
    PlayTiming::setForTests(5, 200);
}

void TstPlayAll::fill(const QList<Row> &rows)
{
    QTableWidget *t = w->ui.tableWords;
    // Dropping all rows first deletes the old items. Otherwise a cell that a null member leaves
    // out could keep its item from an earlier fill.
    t->setRowCount(0);
    t->setRowCount(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r) {
        if (!rows[r].sk.isNull())
            t->setItem(r, 0, new QTableWidgetItem(rows[r].sk));
        // Column 1 gets a text in every row, so a run started from column 1 shows that the
        // spelling still comes from column 0.
        t->setItem(r, 1, new QTableWidgetItem(u"en%1"_qs.arg(r)));
        if (!rows[r].english.isNull())
            t->setItem(r, 3, new QTableWidgetItem(rows[r].english));
    }
}

int TstPlayAll::count(const QString &line) const
{
    return int(m_log->lines().count(line));
}

// Idle, and every run's notification handled.
void TstPlayAll::waitUntilIdle()
{
    // No single condition is enough. After Stop, playing is false while the thread still runs, and
    // a finished thread may have its notification waiting in the queue. Equal counts show that
    // each start has been answered by a stop, so the log must not be cleared in the middle of a
    // run.
    QTRY_VERIFY_WITH_TIMEOUT(!w->playing && w->playThread->isFinished()
                                     && count(startLine()) == count(stopLine()),
                             10000);
}

void TstPlayAll::spellsRows_data()
{
    QTest::addColumn<QList<Row>>("rows");
    QTest::addColumn<int>("currentRow");
    QTest::addColumn<int>("currentColumn");
    QTest::addColumn<QStringList>("played");
    QTest::addColumn<QStringList>("log");
    QTest::addColumn<bool>("exactOrder");

    const QString s = u"house.wav"_qs; // stands for the path in the sound directory
    const QString pause = u"pause.wav"_qs;
    const QString fallback = u",.wav"_qs;

    // "ch" takes two characters, so the logged positions go 0, 2, 3, 4. The first lines are
    // written out instead of built by the helpers, which would catch a mistake in a helper. "end
    // dictionary" comes before the last "Thread stop" because the list ends without waiting for
    // the English run's notification to be handled.
    QTest::newRow("chata with English sound")
            << QList<Row>{{u"chata"_qs, s}} << 0 << 0
            << QStringList{pause, u"ch.wav"_qs, u"a.wav"_qs, u"t.wav"_qs, u"a.wav"_qs, s}
            << (QStringList{u"column  0 "_qs, u"Thread start  "_qs, u"play:  \"pause.wav\" "_qs,
                            u"Thread stop  "_qs, u"0 playnig  \"c.wav\" "_qs}
                + found(u"ch.wav"_qs) + QStringList{letterLine(2, u"a.wav"_qs)} + found(u"a.wav"_qs)
                + QStringList{letterLine(3, u"t.wav"_qs)} + found(u"t.wav"_qs)
                + QStringList{letterLine(4, u"a.wav"_qs)} + found(u"a.wav"_qs)
                + QStringList{u"end play "_qs, startLine(), playLine(s), u"end dictionary "_qs,
                              stopLine()})
            << true;

    // Only a small "ch" is taken as one letter: here "C" and "h" are spelled apart, at positions 0
    // and 1. The log keeps the capital while the file played is c.wav.
    QTest::newRow("capital C spelled by the small letter's file")
            << QList<Row>{{u"Chata"_qs, QString()}} << 0 << 1
            << QStringList{pause, u"c.wav"_qs, u"h.wav"_qs, u"a.wav"_qs, u"t.wav"_qs, u"a.wav"_qs}
            << (QStringList{columnLine(1)} + found(pause) + QStringList{letterLine(0, u"C.wav"_qs)}
                + found(u"c.wav"_qs) + QStringList{letterLine(1, u"h.wav"_qs)} + found(u"h.wav"_qs)
                + QStringList{letterLine(2, u"a.wav"_qs)} + found(u"a.wav"_qs)
                + QStringList{letterLine(3, u"t.wav"_qs)} + found(u"t.wav"_qs)
                + QStringList{letterLine(4, u"a.wav"_qs)} + found(u"a.wav"_qs)
                + QStringList{endPlayLine(), u"no English sound  "_qs, endListLine()})
            << true;

    // The "c" has no character after it to join with, so it is spelled alone.
    QTest::newRow("word ending in c")
            << QList<Row>{{u"noc"_qs, QString()}} << 0 << 0
            << QStringList{pause, u"n.wav"_qs, u"o.wav"_qs, u"c.wav"_qs}
            << (QStringList{columnLine(0)} + found(pause) + QStringList{letterLine(0, u"n.wav"_qs)}
                + found(u"n.wav"_qs) + QStringList{letterLine(1, u"o.wav"_qs)} + found(u"o.wav"_qs)
                + QStringList{letterLine(2, u"c.wav"_qs)} + found(u"c.wav"_qs)
                + QStringList{endPlayLine(), noEnglishLine(), endListLine()})
            << true;

    // Two comma parts are spelled, with the comma between them: "dom,budova" has 10 characters,
    // which makes 11 sounds with the pause. The comma's own file is the one that also serves as
    // fallback, so it is found and logged like a letter.
    QStringList domPlayed{pause};
    QStringList domLog = QStringList{columnLine(0)} + found(pause);
    const QString dom = u"dom,budova"_qs;
    for (int i = 0; i < dom.size(); ++i) {
        const QString f = QString(dom[i]) + u".wav"_qs;
        domPlayed << f;
        domLog << letterLine(i, f) << found(f);
    }
    QTest::newRow("third comma part left out")
            << QList<Row>{{u"dom,budova,stavba"_qs, QString()}} << 0 << 0 << domPlayed
            << (domLog + QStringList{endPlayLine(), noEnglishLine(), endListLine()}) << true;

    QTest::newRow("empty text plays only the pause")
            << QList<Row>{{u""_qs, s}} << 0 << 0 << QStringList{pause, s}
            << (QStringList{columnLine(0)} + found(pause)
                + QStringList{endPlayLine(), startLine(), playLine(s), endListLine(), stopLine()})
            << true;

    // Three fallbacks are played, two for the letters and one for the English sound, and none of
    // them has a "play:" line.
    QTest::newRow("letters without a file and a missing English sound")
            << QList<Row>{{u"!?"_qs, u"gone.wav"_qs}} << 0 << 0
            << QStringList{pause, fallback, fallback, fallback}
            << (QStringList{columnLine(0)} + found(pause) + QStringList{letterLine(0, u"!.wav"_qs)}
                + missing() + QStringList{letterLine(1, u"?.wav"_qs)} + missing()
                + QStringList{endPlayLine(), startLine(), endListLine(), stopLine()})
            << true;

    // The slash is logged as the letter, yet its run has a "play:" line naming the fallback. So
    // the name is replaced before the file is looked for, unlike the missing files in the row
    // above.
    QTest::newRow("slash stays in the working directory")
            << QList<Row>{{u"a/b"_qs, QString()}} << 0 << 0
            << QStringList{pause, u"a.wav"_qs, fallback, u"b.wav"_qs}
            << (QStringList{columnLine(0)} + found(pause) + QStringList{letterLine(0, u"a.wav"_qs)}
                + found(u"a.wav"_qs) + QStringList{letterLine(1, u"/.wav"_qs)} + found(fallback)
                + QStringList{letterLine(2, u"b.wav"_qs)} + found(u"b.wav"_qs)
                + QStringList{endPlayLine(), noEnglishLine(), endListLine()})
            << true;

    // spellsRows creates the file this name points to, so the fallback here can't be explained by
    // a missing file.
    QTest::newRow("English name leading out of the sound directory")
            << QList<Row>{{u"a"_qs, u"../great.wav"_qs}} << 0 << 0
            << QStringList{pause, u"a.wav"_qs, fallback}
            << (QStringList{columnLine(0)} + found(pause) + QStringList{letterLine(0, u"a.wav"_qs)}
                + found(u"a.wav"_qs)
                + QStringList{endPlayLine(), startLine(), endListLine(), stopLine()})
            << true;

    // Row 0 must stay silent because the run starts at row 1. Each row has a pause of its own, and
    // the English sound comes between the two.
    QTest::newRow("from the current row to the last")
            << QList<Row>{{u"x"_qs, s}, {u"ab"_qs, s}, {u"o"_qs, QString()}} << 1 << 0
            << QStringList{pause, u"a.wav"_qs, u"b.wav"_qs, s, pause, u"o.wav"_qs}
            << (QStringList{columnLine(0)} + found(pause) + QStringList{letterLine(0, u"a.wav"_qs)}
                + found(u"a.wav"_qs) + QStringList{letterLine(1, u"b.wav"_qs)}
                + found(u"b.wav"_qs)
                // the English run is still being handed over when the next row starts
                + QStringList{endPlayLine(), startLine(), playLine(s), columnLine(0), stopLine()}
                + found(pause) + QStringList{letterLine(0, u"o.wav"_qs)} + found(u"o.wav"_qs)
                + QStringList{endPlayLine(), noEnglishLine(), endListLine()})
            << false;

    QTest::newRow("last row") << QList<Row>{{u"x"_qs, s}, {u"o"_qs, QString()}} << 1 << 0
                              << QStringList{pause, u"o.wav"_qs}
                              << (QStringList{columnLine(0)} + found(pause)
                                  + QStringList{letterLine(0, u"o.wav"_qs)} + found(u"o.wav"_qs)
                                  + QStringList{endPlayLine(), noEnglishLine(), endListLine()})
                              << true;
}

void TstPlayAll::spellsRows()
{
    QFETCH(QList<Row>, rows);
    QFETCH(int, currentRow);
    QFETCH(int, currentColumn);
    QFETCH(QStringList, played);
    QFETCH(QStringList, log);
    QFETCH(bool, exactOrder);

    // The data function runs before init, when the path for this row's window is not known yet, so
    // the short name is filled in here.
    for (QString &p : played)
        if (p == u"house.wav"_qs)
            p = m_sound;
    for (QString &l : log)
        l.replace(u"\"house.wav\""_qs, u"\"%1\""_qs.arg(m_sound));
    // a file where a name leading out of the sound directory would point
    QVERIFY(writeFile(w->soundDir + u"../great.wav"_qs, "RIFF"));

    fill(rows);
    w->ui.tableWords->setCurrentCell(currentRow, currentColumn);
    // Cleared after the cell is set, so the log holds just what the click causes.
    m_log->clear();
    w->ui.PlayWords->click();
    // Read before the event loop runs again: the click itself changes the text.
    QCOMPARE(w->ui.PlayWords->text(), u"Stop play all"_qs);
    waitUntilIdle();

    QCOMPARE(m_rec->paths(), played);
    if (exactOrder) {
        QCOMPARE(m_log->lines(), log);
    } else {
        // a discarded notification may be logged before or after the next
        // run's first line: compare each thread's lines in their own order
        QCOMPARE(workerLines(m_log->lines()), workerLines(log));
        QCOMPARE(guiLines(m_log->lines()), guiLines(log));
    }
    QCOMPARE(w->ui.PlayWords->text(), u"Start play all"_qs);
    // The offset counts the rows done since the current one. If it were left over, the next start
    // would begin too far down.
    QCOMPARE(w->playOffset, 0);
}

// While it runs the table and the sound box are locked; both come back at the
// end, the sound box even when it was locked before (as on the grammar list).
void TstPlayAll::controlsLockedWhilePlaying()
{
    PlayTiming::setForTests(30, 200);
    fill({{u"ab"_qs, QString()}});
    w->ui.tableWords->setCurrentCell(0, 0);
    // Locked beforehand, to show that the end of a run unlocks the box whatever its state was.
    w->ui.groupBoxSound->setEnabled(false);
    w->ui.PlayWords->click();
    QVERIFY(w->playing);
    QVERIFY(!w->ui.tableWords->isEnabled());
    QVERIFY(!w->ui.groupBoxSound->isEnabled());
    QVERIFY(w->ui.searchLine->isEnabled());
    QVERIFY(w->ui.addButton->isEnabled());
    // Two of the three sounds have been asked for, so the lock is checked in the middle of the
    // word and not only after the click.
    QTRY_COMPARE(m_rec->paths().size(), 2);
    QVERIFY(!w->ui.tableWords->isEnabled());
    waitUntilIdle();
    QVERIFY(w->ui.tableWords->isEnabled());
    QVERIFY(w->ui.groupBoxSound->isEnabled());
}

void TstPlayAll::startWithoutCurrentCell()
{
    fill({{u"ab"_qs, QString()}});
    w->ui.tableWords->setCurrentCell(-1, -1);
    m_log->clear();
    bool shown = false;
    // The answer has to be prepared before the click, because a modal box keeps click() from
    // returning until it is closed.
    ModalAnswerer boxes;
    boxes.then([&](QMessageBox *mb) {
        shown = true;
        QCOMPARE(mb->windowTitle(), u"Sound selection"_qs);
        QCOMPARE(mb->text(), u"Select word item!"_qs);
        QCOMPARE(mb->parentWidget(), w);
        mb->button(QMessageBox::Ok)->click();
    });
    w->ui.PlayWords->click();
    QVERIFY(shown);
    QVERIFY(!w->playing);
    QCOMPARE(w->ui.PlayWords->text(), u"Start play all"_qs);
    QVERIFY(w->ui.tableWords->isEnabled());
    QVERIFY(w->ui.groupBoxSound->isEnabled());
    // Gives a sound or a log line that comes late the time to show up before the lists are
    // compared.
    QTest::qWait(50);
    QCOMPARE(m_rec->paths(), QStringList());
    // The column is logged before the missing cell is noticed, hence one line with -1.
    QCOMPARE(m_log->lines(), QStringList{columnLine(-1)});
    QCOMPARE(boxes.texts.size(), 1);
}

// A row without a Slovak cell after a row with an English sound: the warning
// shows while that sound's notification is pending, and play-all counts as
// stopped from then on.
void TstPlayAll::missingRowMidwayStopsAtWarning()
{
    // The third row could be played, so its absence from the recorded sounds shows that the
    // warning ends the run and does not just skip a row.
    fill({{u"a"_qs, u"house.wav"_qs}, {QString(), QString()}, {u"b"_qs, QString()}});
    w->ui.tableWords->setCurrentCell(0, 0);
    m_log->clear();
    bool shown = false;
    ModalAnswerer boxes;
    boxes.then([&](QMessageBox *mb) {
        shown = true;
        QCOMPARE(mb->text(), u"Select word item!"_qs);
        // let the pending notification arrive inside the box's own loop
        QTRY_COMPARE(count(stopLine()), count(startLine()));
        // The button changes only once the box is closed, although the English run's notification
        // has been handled by now.
        QCOMPARE(w->ui.PlayWords->text(), u"Stop play all"_qs);
        mb->button(QMessageBox::Ok)->click();
    });
    w->ui.PlayWords->click();
    QTRY_VERIFY(shown);
    waitUntilIdle();
    QTest::qWait(50);
    QCOMPARE(m_rec->paths(), (QStringList{u"pause.wav"_qs, u"a.wav"_qs, m_sound}));
    // The second "column" line comes before the last "Thread stop": the next row is begun first,
    // and the stop is then handled while the box is open.
    QCOMPARE(m_log->lines(), (QStringList{columnLine(0)} + found(u"pause.wav"_qs)
                              + QStringList{letterLine(0, u"a.wav"_qs)} + found(u"a.wav"_qs)
                              + QStringList{endPlayLine(), startLine(), playLine(m_sound),
                                            columnLine(0), stopLine()}));
    QCOMPARE(w->ui.PlayWords->text(), u"Start play all"_qs);
    QVERIFY(w->ui.tableWords->isEnabled());
    QVERIFY(w->ui.groupBoxSound->isEnabled());
}

// Stop lets the letter and its rest finish; its notification only logs.
// Start later begins at the current row again, with the pause.
void TstPlayAll::stopDuringLetter()
{
    // The list has to be seen with exactly two sounds, so the rest must be long enough for the
    // wait below to catch it before the "a" follows.
    PlayTiming::setForTests(300, 200);
    fill({{u"chata"_qs, QString()}, {u"o"_qs, QString()}});
    w->ui.tableWords->setCurrentCell(0, 0);
    m_log->clear();
    w->ui.PlayWords->click();
    QTRY_COMPARE(m_rec->paths(), (QStringList{u"pause.wav"_qs, u"ch.wav"_qs}));
    w->ui.PlayWords->click(); // stop while "ch" rests
    // Stop takes effect in the window at once, while the worker may still be in its rest.
    QVERIFY(!w->playing);
    QCOMPARE(w->ui.PlayWords->text(), u"Start play all"_qs);
    QVERIFY(w->ui.tableWords->isEnabled());
    waitUntilIdle();
    QTest::qWait(50);
    QCOMPARE(m_rec->paths(), (QStringList{u"pause.wav"_qs, u"ch.wav"_qs}));
    // Nothing follows the stop of the "ch" run, not even "end play" or "end dictionary": a stopped
    // run leaves no closing lines.
    QCOMPARE(m_log->lines(), QStringList{columnLine(0)} + found(u"pause.wav"_qs)
                                     + QStringList{letterLine(0, u"c.wav"_qs)}
                                     + found(u"ch.wav"_qs));

    PlayTiming::setForTests(5, 200);
    w->ui.tableWords->setCurrentCell(1, 0);
    w->ui.PlayWords->click();
    waitUntilIdle();
    // The recorder is not emptied between the two runs, so the first two entries are the old ones
    // and the new run adds its pause and "o".
    QCOMPARE(m_rec->paths(),
             (QStringList{u"pause.wav"_qs, u"ch.wav"_qs, u"pause.wav"_qs, u"o.wav"_qs}));
}

// Stop and Start within the same run: the run's notification goes on with the
// new row's first letter and its pause is skipped.
void TstPlayAll::stopAndStartWithinOneRun()
{
    PlayTiming::setForTests(300, 200);
    fill({{u"ab"_qs, QString()}, {u"o"_qs, QString()}});
    w->ui.tableWords->setCurrentCell(0, 0);
    m_log->clear();
    w->ui.PlayWords->click();
    // Waits until the worker has the first letter in hand. The 300 ms rest then leaves room for
    // both clicks and the change of row.
    QTRY_COMPARE(count(playLine(u"a.wav"_qs)), 1);
    w->ui.PlayWords->click();
    w->ui.tableWords->setCurrentCell(1, 0);
    w->ui.PlayWords->click();
    // Guards the premise: had the run ended already, this would be a plain restart with a pause
    // and the lists below would not fit.
    QVERIFY(w->playThread->isRunning()); // still within the "a" run
    PlayTiming::setForTests(5, 200);
    waitUntilIdle();
    QCOMPARE(m_rec->paths(), (QStringList{u"pause.wav"_qs, u"a.wav"_qs, u"o.wav"_qs}));
    // The second "column" line falls inside the "a" run, and that run's stop leads straight to "o"
    // at position 0. "b" is never spelled.
    QCOMPARE(m_log->lines(),
             (QStringList{columnLine(0)} + found(u"pause.wav"_qs)
              + QStringList{letterLine(0, u"a.wav"_qs), startLine(), playLine(u"a.wav"_qs),
                            columnLine(0), stopLine(), letterLine(0, u"o.wav"_qs)}
              + found(u"o.wav"_qs) + QStringList{endPlayLine(), noEnglishLine(), endListLine()}));
}

// The next row is always the current row plus the rows done, so moving the
// current cell (as the search does) moves the rows that follow.
void TstPlayAll::currentCellMovedWhilePlaying()
{
    // The first row is fixed at the click, so "a" is still spelled after the move. Then the
    // current row 2 plus 1 row done gives row 3, "d", and 2 plus 2 gives row 4, "e". Rows 1 and 2
    // are passed over, and 2 plus 3 lies behind the last row.
    fill({{u"a"_qs, QString()},
          {u"b"_qs, QString()},
          {u"c"_qs, QString()},
          {u"d"_qs, u"house.wav"_qs},
          {u"e"_qs, QString()}});
    w->ui.tableWords->setCurrentCell(0, 0);
    w->ui.PlayWords->click();
    w->ui.tableWords->setCurrentCell(2, 0);
    waitUntilIdle();
    QCOMPARE(m_rec->paths(), (QStringList{u"pause.wav"_qs, u"a.wav"_qs, u"pause.wav"_qs,
                                          u"d.wav"_qs, m_sound, u"pause.wav"_qs, u"e.wav"_qs}));
    QCOMPARE(count(endListLine()), 1);
}

// The program's own timing: letters about 500 ms apart, the English sound
// 2000 ms before anything follows.
void TstPlayAll::realTiming()
{
    PlayTiming::restoreDefaults();
    fill({{u"a"_qs, u"house.wav"_qs}});
    w->ui.tableWords->setCurrentCell(0, 0);
    w->ui.PlayWords->click();
    QTRY_VERIFY_WITH_TIMEOUT(!w->playing, 10000);
    // Taken before waitUntilIdle, whose waiting would add to the measured time.
    const qint64 ended = m_rec->now();
    waitUntilIdle();
    // Also protects the indexes below: if a sound were missing, the test would end here.
    QCOMPARE(m_rec->paths(), (QStringList{u"pause.wav"_qs, u"a.wav"_qs, m_sound}));
    const QList<qint64> t = m_rec->times();
    // Only lower bounds, a little under the nominal 500 and 2000 ms, so a slow machine can't fail
    // the test by taking longer.
    QVERIFY2(t[1] - t[0] >= 450, qPrintable(QString::number(t[1] - t[0])));
    QVERIFY2(t[2] - t[1] >= 450, qPrintable(QString::number(t[2] - t[1])));
    QVERIFY2(ended - t[2] >= 1900, qPrintable(QString::number(ended - t[2])));
}

// Through a real audio server: the English sound is heard while the window
// waits for it, before the next row's pause sound and apart from it.
void TstPlayAll::englishSoundHeardBeforeNextRow()
{
    AudioCapture audio;
    const QString failure = audio.start();
    // A machine without the audio tools skips the test, but any other failure to start is an
    // error.
    if (audio.toolsMissing())
        QSKIP(qPrintable(failure));
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    FileCapture capture;
    // Holds the error text, so an empty string means that recording has begun.
    const QString recording = capture.start();
    QVERIFY2(recording.isEmpty(), qPrintable(recording));

    // each sound a frequency of its own
    QVERIFY(writeFile(u"pause.wav"_qs, toneWav(16, 1, 22050, 0.2, 500)));
    QVERIFY(writeFile(u"a.wav"_qs, toneWav(16, 1, 22050, 0.2, 900)));
    QVERIFY(writeFile(m_sound, toneWav(16, 1, 22050, 0.4, 1300)));
    // Destroying the recorder removes its callback. From here on there are no recorded paths or
    // times, and the checks rest on the captured audio.
    m_rec.reset(); // the real output plays
    PlayTiming::restoreDefaults();
    fill({{u"a"_qs, u"house.wav"_qs}, {u"a"_qs, QString()}});
    w->ui.tableWords->setCurrentCell(0, 0);
    // Silence first, then the mark: a sound still fading from before would otherwise be counted
    // with this run.
    QVERIFY(capture.waitForSilence());
    const qsizetype from = capture.mark();
    w->ui.PlayWords->click();
    QTRY_VERIFY_WITH_TIMEOUT(!w->playing, 15000);
    waitUntilIdle();
    // Waits for the end of the last letter, so that its tone is in the recording as a whole.
    QVERIFY(capture.waitForSilence());

    // the shipped letters back for any later test
    for (const QString &name : {u"pause.wav"_qs, u"a.wav"_qs}) {
        QFile::remove(name);
        QVERIFY(QFile::copy(QStringLiteral(TRENIVO_SOURCE_DIR "/assets/letters/") + name, name));
    }

    const QByteArray pcm = capture.pcm();
    const QList<ToneRun> pause = toneRuns(pcm, from, 500);
    const QList<ToneRun> letter = toneRuns(pcm, from, 900);
    const QList<ToneRun> english = toneRuns(pcm, from, 1300);
    const QString heard = u"pause %1; a %2; English %3"_qs.arg(describe(pause), describe(letter),
                                                               describe(english));
    // Two rows give two pauses and two letters, but only the first has an English sound. The
    // counts are checked first because the lines below index into the lists.
    QVERIFY2(pause.size() == 2 && letter.size() == 2 && english.size() == 1, qPrintable(heard));
    QVERIFY2(letter[0].endMs < english[0].startMs, qPrintable(heard));
    QVERIFY2(english[0].endMs < pause[1].startMs, qPrintable(heard));
    // The tone is written 0.4 long, so at least 390 ms of it must be heard: a sound cut off by the
    // next row would be shorter.
    QVERIFY2(english[0].lengthMs() >= 390, qPrintable(heard));
}

// Creates a full application object, which the window and its message boxes need.
QTEST_MAIN(TstPlayAll)
#include "tst_playall.moc"
