// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Sound files of every kind the user or a server may hand the player, played
// through a private PulseAudio server with a null sink whose monitor parec
// records: the formats the output takes play, the rest stays silent, and none
// crashes the player or holds it up.
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include "audiocapture.h"
#include "platform/soundplayer.h"
#include "testsupport.h"

using namespace TestSupport;

class TstHostileSound : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void playable_data();
    void playable();
    void unplayable_data();
    void unplayable();

private:
    QTemporaryDir files;
    AudioCapture audio;
};

void TstHostileSound::initTestCase()
{
    const QString failure = audio.start();
    if (audio.toolsMissing())
        QSKIP(qPrintable(failure));
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
}

void TstHostileSound::cleanupTestCase()
{
    audio.stop();
}

void TstHostileSound::playable_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::newRow("8-bit mono") << toneWav(8, 1, 22050, 0.6);
    QTest::newRow("16-bit stereo") << toneWav(16, 2, 44100, 0.6);
    QTest::newRow("48 kHz") << toneWav(16, 1, 48000, 0.6);
    QTest::newRow("8 kHz") << toneWav(16, 1, 8000, 0.6);
}

void TstHostileSound::playable()
{
    QFETCH(QByteArray, file);
    QVERIFY(audio.waitForSilence());
    const QString path = files.filePath(QString::fromLatin1(QTest::currentDataTag()) + u".wav"_qs);
    QVERIFY(writeFile(path, file));
    const qsizetype from = audio.pcm().size();
    SoundPlayer::play(path);
    QTRY_VERIFY_WITH_TIMEOUT(peak(audio.pcm(), from) > 4000, 10000);
}

void TstHostileSound::unplayable_data()
{
    QTest::addColumn<QByteArray>("head");
    QTest::addColumn<qint64>("size"); // the file is made this long (sparse)
    QTest::newRow("empty") << QByteArray() << qint64(0);
    QTest::newRow("not a WAV") << QByteArray("<html>not a sound</html>\n") << qint64(0);
    QTest::newRow("header cut off") << toneWav(16, 1, 22050, 0.5).left(30) << qint64(0);
    QTest::newRow("format chunk of 4 GB") << QByteArray("RIFF\xff\xff\xff\xff"
                                                        "WAVEfmt \xf0\xff\xff\xff",
                                                        20)
                                          << qint64(0);
    const QByteArray full = toneWav(16, 1, 22050, 1.2);
    QTest::newRow("data cut short") << full.left(full.size() / 2) << qint64(0);
    QTest::newRow("huge: 2 GB of silence")
            << wavHeader(16, 2, 44100, 0x7fff0000u) << (qint64(2) << 30);
    // small enough to be read, too long to be played
    QTest::newRow("30 minutes of 8 kHz 8-bit mono (14 MB)")
            << wavHeader(8, 1, 8000, 30 * 60 * 8000) << qint64(44 + 30 * 60 * 8000);
}

// Silent, and the player is not held up: a playable sound right after it plays.
void TstHostileSound::unplayable()
{
    QFETCH(QByteArray, head);
    QFETCH(qint64, size);
    QVERIFY(audio.waitForSilence());
    const QString path = files.filePath(
            QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'-') + u".wav"_qs);
    QVERIFY(writeFile(path, head));
    if (size > 0) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadWrite));
        QVERIFY(f.resize(size));
    }
    const QString good = files.filePath(u"good.wav"_qs);
    QVERIFY(writeFile(good, toneWav(16, 1, 22050, 0.3)));

    // and says so, in one line that names the file
    QTest::ignoreMessage(QtWarningMsg,
                         QRegularExpression(u"^trenivo: \"%1\" [^\n]+, not played$"_qs.arg(
                                 QRegularExpression::escape(path))));
    qsizetype from = audio.pcm().size();
    SoundPlayer::play(path);
    QTRY_VERIFY_WITH_TIMEOUT(audio.pcm().size() - from >= AudioCapture::silenceWindowBytes, 10000);
    QCOMPARE(peak(audio.pcm(), from), 0);

    from = audio.pcm().size();
    SoundPlayer::play(good);
    QTRY_VERIFY_WITH_TIMEOUT(peak(audio.pcm(), from) > 4000, 10000);
    QFile::remove(path);
}

QTEST_MAIN(TstHostileSound)
#include "tst_hostile_sound.moc"
