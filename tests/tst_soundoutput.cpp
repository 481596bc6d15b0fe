// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QtEndian>

#include <cmath>
#include <memory>

#include "audiocapture.h"
#include "platform/soundplayer.h"
#include "soundfiles.h"
#include "testsupport.h"
#include "tonetrack.h"

using namespace TestSupport;

namespace {

// Takes 16-bit little-endian samples from byte offset from on and scales them to -1 to 1; a steady
// 16384 gives 0.5. The offset must lie on a sample boundary, or the bytes of neighbouring samples
// are mixed.
double rms(const QByteArray &pcm, qsizetype from)
{
    double sum = 0;
    qsizetype n = 0;
    // The test i + 1 leaves out an odd last byte, half a sample.
    for (qsizetype i = from; i + 1 < pcm.size(); i += 2, ++n) {
        const double s = qFromLittleEndian<qint16>(pcm.constData() + i) / 32768.0;
        sum += s * s;
    }
    // Nothing recorded since the offset counts as silence, without a division by zero.
    return n ? std::sqrt(sum / n) : 0;
}

constexpr int bytesPerSecond = AudioCapture::bytesPerSecond;

} // namespace

// The tests share one recording that keeps growing. Each waits for silence or begins with it,
// remembers the position, plays, and looks only at what was recorded after that position.
// SoundPlayer::play reports nothing back here, so the recording is the only evidence.
class TstSoundOutput : public QObject
{
    Q_OBJECT

private slots:
    void realAudioReachesTheServer();
    void unplayableFilesStaySilent();
    void soundsPlayToTheirEnd_data();
    void soundsPlayToTheirEnd();
    void formsPlayToTheirEnd_data();
    void formsPlayToTheirEnd();
    void workerSoundStartsWhileWindowSleeps();

    void cleanupTestCase();

private:
    void startServerAndRecorder();
    // A byte offset into the recorded PCM. Take it before asking for a sound, since what comes
    // before it is not looked at.
    qsizetype mark() const { return m_audio.mark(); }
    QString tone(int ms, int channels, int rate, double frequency, int bits = 16);

    // Started by whichever test first finds it not running, which also lets a single test be run
    // on its own, and stopped in cleanupTestCase.
    AudioCapture m_audio;
    QTemporaryDir m_files;
};

// A private PulseAudio server with a null sink; parec records its monitor.
void TstSoundOutput::startServerAndRecorder()
{
    // An empty string means that the recording runs; anything else is the reason why it does not.
    const QString failure = m_audio.start();
    if (m_audio.toolsMissing())
        QSKIP(qPrintable(failure));
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
}

void TstSoundOutput::realAudioReachesTheServer()
{
    startServerAndRecorder();
    // A failed QVERIFY in the helper returns from the helper only, so the caller has to ask and
    // leave by itself.
    if (QTest::currentTestFailed())
        return;

    // nothing played: silence
    qsizetype from = mark();
    // Waits for a full window of recording first; with nothing recorded yet, the check for silence
    // would have nothing to look at.
    QTRY_VERIFY_WITH_TIMEOUT(m_audio.pcm().size() - from >= AudioCapture::silenceWindowBytes,
                             10000);
    QCOMPARE(peak(m_audio.pcm(), from), 0);

    const QString tone = m_files.filePath(u"tone.wav"_qs);
    QVERIFY(writeFile(tone, toneWav(16, 1, 22050, 0.8)));

    // from the GUI thread
    from = mark();
    SoundPlayer::play(tone);
    // The samples are 16-bit, so 8000 is about a quarter of full scale, far above any noise. The
    // macro keeps the event loop running while it waits.
    QTRY_VERIFY_WITH_TIMEOUT(peak(m_audio.pcm(), from) > 8000, 10000);
    // A full second holds the whole 0.8 s tone, so the level below is not taken from its first
    // moments only.
    QTRY_VERIFY_WITH_TIMEOUT(m_audio.pcm().size() - from >= bytesPerSecond, 10000);
    QVERIFY2(rms(m_audio.pcm(), from) > 0.01,
             qPrintable(QString::number(rms(m_audio.pcm(), from))));

    // from a worker thread, as play-all calls it
    QVERIFY(m_audio.waitForSilence());
    from = mark();
    // The thread ends as soon as play returns, and it has ended before the recording is checked.
    // The sound must therefore outlive the thread that asked for it.
    std::unique_ptr<QThread> worker(QThread::create([tone] { SoundPlayer::play(tone); }));
    worker->start();
    QVERIFY(worker->wait(5000));
    QTRY_VERIFY_WITH_TIMEOUT(peak(m_audio.pcm(), from) > 8000, 10000);
}

void TstSoundOutput::unplayableFilesStaySilent()
{
    if (!m_audio.running())
        startServerAndRecorder();
    if (QTest::currentTestFailed())
        return;
    // The end of an earlier test's sound would otherwise fall behind the mark and be taken for one
    // of these files.
    QVERIFY(m_audio.waitForSilence());

    QVERIFY(writeFile(m_files.filePath(u"empty.wav"_qs), QByteArray()));
    QVERIFY(writeFile(m_files.filePath(u"text.wav"_qs), "this is not a sound\n"));
    // 30 bytes end inside the 44-byte WAV header, so this file has neither a complete header nor
    // samples.
    QVERIFY(writeFile(m_files.filePath(u"cut.wav"_qs), toneWav(16, 1, 22050, 0.5).left(30)));
    const QStringList paths{m_files.filePath(u"missing.wav"_qs),
                            m_files.filePath(u"empty.wav"_qs),
                            m_files.filePath(u"text.wav"_qs),
                            m_files.filePath(u"cut.wav"_qs),
                            m_files.path() + u"/"_qs,
                            QString()};
    const qsizetype from = mark();
    // The same paths are played from the GUI thread and then from a worker, and one window of
    // recording afterwards judges both.
    for (const QString &p : paths)
        SoundPlayer::play(p);
    std::unique_ptr<QThread> worker(QThread::create([paths] {
        for (const QString &p : paths)
            SoundPlayer::play(p);
    }));
    worker->start();
    QVERIFY(worker->wait(5000));
    QTRY_VERIFY_WITH_TIMEOUT(m_audio.pcm().size() - from >= AudioCapture::silenceWindowBytes,
                             10000);
    // Exactly 0 and not just quiet: even a click from opening a stream would fail here.
    QCOMPARE(peak(m_audio.pcm(), from), 0);
}

// The name carries the parameters, so a second call with the same ones returns the file already
// made: 80 ms of mono at 16000 Hz and 700 Hz is tone-80-1-16000-700-16.wav. An empty result means
// that writing failed, and callers check for it.
QString TstSoundOutput::tone(int ms, int channels, int rate, double frequency, int bits)
{
    const QString path = m_files.filePath(
            u"tone-%1-%2-%3-%4-%5.wav"_qs.arg(ms).arg(channels).arg(rate).arg(frequency).arg(bits));
    if (!QFile::exists(path)
        && !writeFile(path, toneWav(bits, channels, rate, ms / 1000.0, frequency)))
        return {};
    return path;
}

void TstSoundOutput::soundsPlayToTheirEnd_data()
{
    QTest::addColumn<int>("ms");
    QTest::addColumn<int>("channels");
    QTest::addColumn<int>("rate");
    QTest::addColumn<int>("bits");
    // Four lengths, two channel counts and two rates make 16 rows, each with 16-bit samples; the
    // 8-bit row is added after them.
    for (int ms : {80, 150, 300, 600})
        for (int channels : {1, 2})
            for (int rate : {16000, 44100})
                QTest::addRow("%d ms, %s, %d Hz", ms, channels == 1 ? "mono" : "stereo", rate)
                        << ms << channels << rate << 16;
    QTest::newRow("8-bit, 300 ms, mono, 22050 Hz") << 300 << 1 << 22050 << 8;
}

// The whole sound is heard, its end included, and so is the sound asked for
// right after it, while the first one's stream is still draining.
void TstSoundOutput::soundsPlayToTheirEnd()
{
    QFETCH(int, ms);
    QFETCH(int, channels);
    QFETCH(int, rate);
    QFETCH(int, bits);
    if (!m_audio.running())
        startServerAndRecorder();
    if (QTest::currentTestFailed())
        return;
    QVERIFY(m_audio.waitForSilence());

    // The two sounds differ only in pitch, which is how toneRuns tells them apart in the one
    // recording.
    const QString first = tone(ms, channels, rate, 700, bits);
    const QString next = tone(ms, channels, rate, 1300, bits);
    QVERIFY(!first.isEmpty() && !next.isEmpty());
    const qsizetype from = mark();
    SoundPlayer::play(first);
    // The second sound is asked for about 20 ms after the first should have ended; in the 80 ms
    // rows that is after 100 ms. The wait runs the event loop, as a GUI thread normally does.
    QTest::qWait(ms + 20);
    SoundPlayer::play(next);
    QTest::qWait(ms);
    QVERIFY(m_audio.waitForSilence());

    for (double frequency : {700.0, 1300.0}) {
        const QList<ToneRun> runs = toneRuns(m_audio.pcm(), from, frequency);
        const QString heard = u"%1 Hz: %2"_qs.arg(frequency).arg(describe(runs));
        // No run means the sound was not heard, and several mean that it was broken up. This check
        // also has to precede the use of runs[0].
        QVERIFY2(runs.size() == 1, qPrintable(heard));
        // 10 ms are left for the measuring, so an 80 ms sound must be heard for at least 70 ms.
        QVERIFY2(runs[0].lengthMs() >= ms - 10, qPrintable(heard));
    }
}

void TstSoundOutput::formsPlayToTheirEnd_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<int>("rate");
    QTest::addColumn<int>("channels");
    // how much later than the reference the tone may start: an MP3 encoder
    // puts 1105 samples of silence before it
    QTest::addColumn<double>("delayMs");
    const auto bits = [](const char *encoding, int size) {
        return QStringList{u"-e"_qs, QString::fromLatin1(encoding), u"-b"_qs,
                           QString::number(size)};
    };
    QTest::newRow("Ogg Vorbis") << "t.ogg" << QStringList() << 22050 << 1 << 0.0;
    // 1105 samples are about 25 ms at 44100 Hz and about 50 ms at 22050 Hz, so the allowance is
    // worked out from the rate of each row.
    QTest::newRow("MP3") << "t.mp3" << QStringList() << 44100 << 1 << 1105 * 1000.0 / 44100;
    QTest::newRow("MP3, 22050 Hz stereo")
            << "t.mp3" << QStringList() << 22050 << 2 << 1105 * 1000.0 / 22050;
    QTest::newRow("FLAC") << "t.flac" << QStringList() << 48000 << 2 << 0.0;
    QTest::newRow("Opus") << "t.opus" << QStringList() << 48000 << 1 << 0.0;
    QTest::newRow("WAV 24-bit") << "t.wav" << bits("signed-integer", 24) << 44100 << 2 << 0.0;
    QTest::newRow("WAV 32-bit") << "t.wav" << bits("signed-integer", 32) << 16000 << 1 << 0.0;
    QTest::newRow("WAV float") << "t.wav" << bits("floating-point", 32) << 48000 << 1 << 0.0;
}

// A sound in each form is heard whole, at the length of its tone, and starts
// with a WAV sound asked for at the same moment.
void TstSoundOutput::formsPlayToTheirEnd()
{
    QFETCH(QString, name);
    QFETCH(QStringList, options);
    QFETCH(int, rate);
    QFETCH(int, channels);
    QFETCH(double, delayMs);
    if (!m_audio.running())
        startServerAndRecorder();
    if (QTest::currentTestFailed())
        return;
    QVERIFY(m_audio.waitForSilence());
    constexpr int ms = 300;
    const QString reference = tone(ms, 1, 22050, 700);
    // The name is made from the row name: "MP3, 22050 Hz stereo" becomes MP3-22050-Hz-stereo.mp3.
    const QString path = m_files.filePath(
            QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'-').remove(u',')
            + name.mid(1));
    QCOMPARE(makeTone(path, ms / 1000.0, 1300, rate, channels, options), QString());

    const qsizetype from = mark();
    // Both are asked for back to back and sound at the same time. The reference shows how long the
    // way to the recording takes, so only the difference between the two starts counts.
    SoundPlayer::play(reference);
    SoundPlayer::play(path);
    QTest::qWait(ms);
    QVERIFY(m_audio.waitForSilence());

    const QList<ToneRun> first = toneRuns(m_audio.pcm(), from, 700);
    const QList<ToneRun> second = toneRuns(m_audio.pcm(), from, 1300);
    const QString heard = u"reference %1, %2 %3"_qs.arg(describe(first), name, describe(second));
    QVERIFY2(first.size() == 1 && second.size() == 1, qPrintable(heard));
    // There is an upper limit too, 315 ms here, so a sound that is stretched or played at a wrong
    // rate fails as well as one that is cut off.
    QVERIFY2(second[0].lengthMs() >= ms - 10 && second[0].lengthMs() <= ms + 15, qPrintable(heard));
    // A stream opened while the machine is busy may join the server's next
    // block: some 50 ms.
    const double late = second[0].startMs - first[0].startMs - delayMs;
    // For the 44100 Hz MP3 this lets the tone start from about 5 to 85 ms after the reference, as
    // the encoder's 25 ms are already taken off.
    QVERIFY2(late >= -20 && late <= 60, qPrintable(heard));
}

// Play-all asks for the English sound on its worker and then the window
// sleeps for two seconds: the sound must start while it sleeps. The delay is
// measured against a sound asked for on the awake GUI thread, which takes the
// same way to the server.
void TstSoundOutput::workerSoundStartsWhileWindowSleeps()
{
    if (!m_audio.running())
        startServerAndRecorder();
    if (QTest::currentTestFailed())
        return;
    QVERIFY(m_audio.waitForSilence());
    const QString reference = tone(150, 1, 22050, 700);
    const QString english = tone(150, 1, 22050, 1300);
    QVERIFY(!reference.isEmpty() && !english.isEmpty());

    // A recording of its own beside m_audio, with its own mark; offsets of one must not be used
    // with the other.
    FileCapture capture;
    const QString failure = capture.start();
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    QVERIFY(capture.waitForSilence());
    const qsizetype from = capture.mark();
    QElapsedTimer clock;
    // Started right before the reference is asked for, so that asked is the time between the two
    // requests.
    clock.start();
    SoundPlayer::play(reference);
    // Longer than the 150 ms reference, so it is over before the worker asks for its sound and the
    // window falls asleep.
    QTest::qWait(400);
    // Written by the worker and read here only after wait has returned, so it needs no lock.
    qint64 asked = 0;
    std::unique_ptr<QThread> worker(QThread::create([&] {
        asked = clock.elapsed();
        SoundPlayer::play(english);
    }));
    worker->start();
    // Unlike qWait this runs no event loop, so anything queued to the GUI thread stays undone for
    // the two seconds.
    QThread::msleep(2000);
    QVERIFY(worker->wait(5000));
    QVERIFY(capture.waitForSilence());

    const QByteArray pcm = capture.pcm();
    const QList<ToneRun> first = toneRuns(pcm, from, 700);
    const QList<ToneRun> second = toneRuns(pcm, from, 1300);
    const QString heard = u"reference %1, worker's %2, asked for %3 ms apart"_qs.arg(
            describe(first), describe(second), QString::number(asked));
    QVERIFY2(first.size() == 1 && second.size() == 1, qPrintable(heard));
    // If the tones start 410 ms apart and were asked for 402 ms apart, the worker's sound is 8 ms
    // late. The delay that both share on their way to the server cancels out.
    const double late = (second[0].startMs - first[0].startMs) - double(asked);
    qInfo("the worker's sound came %.1f ms later than the reference's", late);
    // A sound that had to wait for the window to wake would come nearly 2000 ms late, far beyond
    // this limit.
    QVERIFY2(late <= 50, qPrintable(heard));
}

// Runs once after the last test, even when tests have failed, so the recording does not outlive
// them.
void TstSoundOutput::cleanupTestCase()
{
    m_audio.stop();
}

QTEST_MAIN(TstSoundOutput)
#include "tst_soundoutput.moc"
