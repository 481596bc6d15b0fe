// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Play-all with the program's own timing, and heard through a real audio
// server.

#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include "app/dictionary.h"
#include "audiocapture.h"
#include "playallfixture.h"
#include "playback/playsteps.h"
#include "tonetrack.h"

using namespace TestSupport;

class TstPlayAllTiming : public PlayAllTest
{
    Q_OBJECT

private slots:
    void realTiming();
    void englishSoundHeardBeforeNextRow();
};

// The program's own timing: letters about 500 ms apart, the English sound
// 2000 ms before anything follows.
void TstPlayAllTiming::realTiming()
{
    PlayTiming::restoreDefaults();
    fill({{u"a"_qs, u"house.wav"_qs}});
    w->ui.tableWords->setCurrentCell(0, 0);
    w->ui.PlayWords->click();
    QTRY_VERIFY_WITH_TIMEOUT(!w->playing, 10000);
    const qint64 ended = m_rec->now();
    waitUntilIdle();
    QCOMPARE(m_rec->paths(), (QStringList{u"pause.wav"_qs, u"a.wav"_qs, m_sound}));
    const QList<qint64> t = m_rec->times();
    QVERIFY2(t[1] - t[0] >= 450, qPrintable(QString::number(t[1] - t[0])));
    QVERIFY2(t[2] - t[1] >= 450, qPrintable(QString::number(t[2] - t[1])));
    QVERIFY2(ended - t[2] >= 1900, qPrintable(QString::number(ended - t[2])));
}

// Through a real audio server: the English sound is heard while the window
// waits for it, before the next row's pause sound and apart from it.
void TstPlayAllTiming::englishSoundHeardBeforeNextRow()
{
    AudioCapture audio;
    const QString failure = audio.start();
    if (audio.toolsMissing())
        QSKIP(qPrintable(failure));
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    FileCapture capture;
    const QString recording = capture.start();
    QVERIFY2(recording.isEmpty(), qPrintable(recording));

    // each sound a frequency of its own
    QVERIFY(writeFile(u"pause.wav"_qs, toneWav(16, 1, 22050, 0.2, 500)));
    QVERIFY(writeFile(u"a.wav"_qs, toneWav(16, 1, 22050, 0.2, 900)));
    QVERIFY(writeFile(m_sound, toneWav(16, 1, 22050, 0.4, 1300)));
    m_rec.reset(); // the real output plays
    PlayTiming::restoreDefaults();
    fill({{u"a"_qs, u"house.wav"_qs}, {u"a"_qs, QString()}});
    w->ui.tableWords->setCurrentCell(0, 0);
    QVERIFY(capture.waitForSilence());
    const qsizetype from = capture.mark();
    w->ui.PlayWords->click();
    QTRY_VERIFY_WITH_TIMEOUT(!w->playing, 15000);
    waitUntilIdle();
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
    QVERIFY2(pause.size() == 2 && letter.size() == 2 && english.size() == 1, qPrintable(heard));
    QVERIFY2(letter[0].endMs < english[0].startMs, qPrintable(heard));
    QVERIFY2(english[0].endMs < pause[1].startMs, qPrintable(heard));
    QVERIFY2(english[0].lengthMs() >= 390, qPrintable(heard));
}

QTEST_MAIN(TstPlayAllTiming)
#include "tst_playall_timing.moc"
