// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Play-all while it runs: the controls it locks, a start without a current
// cell, a row it cannot play, Stop and Start, the current cell moved.

#include <QMessageBox>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include "app/dictionary.h"
#include "modalanswerer.h"
#include "playallfixture.h"
#include "playback/mythread.h"
#include "playback/playsteps.h"

using namespace TestSupport;

class TstPlayAllControl : public PlayAllTest
{
    Q_OBJECT

private slots:
    void controlsLockedWhilePlaying();
    void startWithoutCurrentCell();
    void missingRowMidwayStopsAtWarning();
    void stopDuringLetter();
    void stopAndStartWithinOneRun();
    void currentCellMovedWhilePlaying();
};

// While it runs the table and the sound box are locked; both come back at the
// end, the sound box even when it was locked before (as on the grammar list).
void TstPlayAllControl::controlsLockedWhilePlaying()
{
    PlayTiming::setForTests(30, 200);
    fill({{u"ab"_qs, QString()}});
    w->ui.tableWords->setCurrentCell(0, 0);
    w->ui.groupBoxSound->setEnabled(false);
    w->ui.PlayWords->click();
    QVERIFY(w->playing);
    QVERIFY(!w->ui.tableWords->isEnabled());
    QVERIFY(!w->ui.groupBoxSound->isEnabled());
    QVERIFY(w->ui.searchLine->isEnabled());
    QVERIFY(w->ui.addButton->isEnabled());
    QTRY_COMPARE(m_rec->paths().size(), 2);
    QVERIFY(!w->ui.tableWords->isEnabled());
    waitUntilIdle();
    QVERIFY(w->ui.tableWords->isEnabled());
    QVERIFY(w->ui.groupBoxSound->isEnabled());
}

void TstPlayAllControl::startWithoutCurrentCell()
{
    fill({{u"ab"_qs, QString()}});
    w->ui.tableWords->setCurrentCell(-1, -1);
    m_log->clear();
    bool shown = false;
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
    QTest::qWait(50);
    QCOMPARE(m_rec->paths(), QStringList());
    QCOMPARE(m_log->lines(), QStringList{columnLine(-1)});
    QCOMPARE(boxes.texts.size(), 1);
}

// A row without a Slovak cell after a row with an English sound: the warning
// shows while that sound's notification is pending, and play-all counts as
// stopped from then on.
void TstPlayAllControl::missingRowMidwayStopsAtWarning()
{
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
        QCOMPARE(w->ui.PlayWords->text(), u"Stop play all"_qs);
        mb->button(QMessageBox::Ok)->click();
    });
    w->ui.PlayWords->click();
    QTRY_VERIFY(shown);
    waitUntilIdle();
    QTest::qWait(50);
    QCOMPARE(m_rec->paths(), (QStringList{u"pause.wav"_qs, u"a.wav"_qs, m_sound}));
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
void TstPlayAllControl::stopDuringLetter()
{
    PlayTiming::setForTests(300, 200);
    fill({{u"chata"_qs, QString()}, {u"o"_qs, QString()}});
    w->ui.tableWords->setCurrentCell(0, 0);
    m_log->clear();
    w->ui.PlayWords->click();
    QTRY_COMPARE(m_rec->paths(), (QStringList{u"pause.wav"_qs, u"ch.wav"_qs}));
    w->ui.PlayWords->click(); // stop while "ch" rests
    QVERIFY(!w->playing);
    QCOMPARE(w->ui.PlayWords->text(), u"Start play all"_qs);
    QVERIFY(w->ui.tableWords->isEnabled());
    waitUntilIdle();
    QTest::qWait(50);
    QCOMPARE(m_rec->paths(), (QStringList{u"pause.wav"_qs, u"ch.wav"_qs}));
    QCOMPARE(m_log->lines(), QStringList{columnLine(0)} + found(u"pause.wav"_qs)
                                     + QStringList{letterLine(0, u"c.wav"_qs)}
                                     + found(u"ch.wav"_qs));

    PlayTiming::setForTests(5, 200);
    w->ui.tableWords->setCurrentCell(1, 0);
    w->ui.PlayWords->click();
    waitUntilIdle();
    QCOMPARE(m_rec->paths(),
             (QStringList{u"pause.wav"_qs, u"ch.wav"_qs, u"pause.wav"_qs, u"o.wav"_qs}));
}

// Stop and Start within the same run: the run's notification goes on with the
// new row's first letter and its pause is skipped.
void TstPlayAllControl::stopAndStartWithinOneRun()
{
    PlayTiming::setForTests(300, 200);
    fill({{u"ab"_qs, QString()}, {u"o"_qs, QString()}});
    w->ui.tableWords->setCurrentCell(0, 0);
    m_log->clear();
    w->ui.PlayWords->click();
    QTRY_COMPARE(count(playLine(u"a.wav"_qs)), 1);
    w->ui.PlayWords->click();
    w->ui.tableWords->setCurrentCell(1, 0);
    w->ui.PlayWords->click();
    QVERIFY(w->playThread->isRunning()); // still within the "a" run
    PlayTiming::setForTests(5, 200);
    waitUntilIdle();
    QCOMPARE(m_rec->paths(), (QStringList{u"pause.wav"_qs, u"a.wav"_qs, u"o.wav"_qs}));
    QCOMPARE(m_log->lines(),
             (QStringList{columnLine(0)} + found(u"pause.wav"_qs)
              + QStringList{letterLine(0, u"a.wav"_qs), startLine(), playLine(u"a.wav"_qs),
                            columnLine(0), stopLine(), letterLine(0, u"o.wav"_qs)}
              + found(u"o.wav"_qs) + QStringList{endPlayLine(), noEnglishLine(), endListLine()}));
}

// The next row is always the current row plus the rows done, so moving the
// current cell (as the search does) moves the rows that follow.
void TstPlayAllControl::currentCellMovedWhilePlaying()
{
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

QTEST_MAIN(TstPlayAllControl)
#include "tst_playall_control.moc"
