// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Without an audio server (the harness points PULSE_SERVER at a socket that
// does not exist) every sound is silence: asking for one returns at once on
// any thread, asking again works as well, and the program still ends.
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <memory>

#include "audiocapture.h"
#include "platform/soundplayer.h"
#include "testsupport.h"

using namespace TestSupport;

class TstNoSound : public QObject
{
    Q_OBJECT

private slots:
    void requestsReturnAndNothingHangs();
};

void TstNoSound::requestsReturnAndNothingHangs()
{
    QVERIFY(qEnvironmentVariable("PULSE_SERVER").startsWith(u"unix:/nonexistent"_qs));
    QTemporaryDir dir;
    const QString tone = dir.filePath(u"tone.wav"_qs);
    QVERIFY(writeFile(tone, toneWav(16, 1, 22050, 0.3)));

    for (int i = 0; i < 20; ++i)
        SoundPlayer::play(tone);
    std::unique_ptr<QThread> worker(QThread::create([tone] {
        for (int i = 0; i < 20; ++i)
            SoundPlayer::play(tone);
    }));
    worker->start();
    QVERIFY(worker->wait(10000));
    // the audio thread has had every request; one more still goes through
    QTest::qWait(500);
    SoundPlayer::play(tone);
    QTest::qWait(100);
}

QTEST_MAIN(TstNoSound)
#include "tst_nosound.moc"
