// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The sound decoder that the player and trenivo-words share: the forms a
// user brings decode to the tone that is in them, and files that cannot play
// are refused at once with the reason; and the decoded samples made into the
// output's format keep their length and pitch.
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <cstring>

#include <sys/stat.h>

#include "audio/sounddecoder.h"
#include "audiocapture.h"
#include "platform/soundconvert.h"
#include "soundfiles.h"
#include "testsupport.h"

using namespace TestSupport;

namespace {

// Where the tone is in channel 0: from the first to the last sample above a
// tenth of full scale, without an encoder's silence or noise around it.
struct Span
{
    // Frame indexes, not sample indexes, and both ends are inside the tone. The -1 stands for a
    // sound that never rises above the threshold, and the helpers below test first for it before
    // they divide.
    qsizetype first = -1;
    qsizetype last = -1;
};

// The samples are interleaved, so frame f of channel 0 is at f * channels: in stereo, frames 0, 1
// and 2 are at 0, 2 and 4. The sound must have at least one channel, because the size is divided
// by the count.
Span toneSpan(const std::vector<float> &samples, int channels)
{
    Span span;
    for (qsizetype f = 0; f < qsizetype(samples.size()) / channels; ++f) {
        // A sine dips below the threshold around its zero crossings. That does not end the span,
        // as last simply moves on with the next loud sample; a silent gap in the middle is
        // therefore counted as part of the tone too.
        if (std::abs(samples[size_t(f * channels)]) > 0.1f) {
            if (span.first < 0)
                span.first = f;
            span.last = f;
        }
    }
    return span;
}

// Measures from first to last loud frame, so silence added by an encoder does not count. Frames
// 100 to 11125 at 22050 Hz give 11025 * 1000 / 22050 = 500 ms. A half-scale 440 Hz sine needs less
// than 0.1 ms to pass the threshold, so little is lost at the ends.
double toneMs(const std::vector<float> &samples, int channels, int rate)
{
    const Span span = toneSpan(samples, channels);
    return span.first < 0 ? 0 : double(span.last - span.first) * 1000.0 / rate;
}

// The tone's pitch in channel 0, from its upward zero crossings.
double frequencyOf(const std::vector<float> &samples, int channels, int rate)
{
    const Span span = toneSpan(samples, channels);
    int crossings = 0;
    qsizetype first = -1;
    qsizetype last = -1;
    // Starts at 1 at the earliest because the loop looks back one frame. For a silent sound last
    // is -1, the loop does not run and the result is 0.
    for (qsizetype f = std::max<qsizetype>(span.first, 1); f <= span.last; ++f) {
        if (samples[size_t((f - 1) * channels)] < 0 && samples[size_t(f * channels)] >= 0) {
            // The first crossing only opens the measurement; the later ones each close one full
            // period. So crossings counts the periods between first and last, and not the
            // crossings themselves.
            if (first < 0)
                first = f;
            else
                ++crossings;
            last = f;
        }
    }
    // 220 periods over 11025 frames at 22050 Hz give 220 * 22050 / 11025 = 440 Hz. With fewer than
    // two crossings there is no period to measure, and the test keeps the division from a zero
    // distance.
    return crossings > 0 ? crossings * double(rate) / double(last - first) : 0;
}

// The tone's root mean square level in channel 0; a sine at half scale has
// 0.354.
double levelOf(const std::vector<float> &samples, int channels)
{
    // The mean is taken over the span only; silence around the tone would pull it down.
    const Span span = toneSpan(samples, channels);
    double sum = 0;
    // The test f >= 0 keeps a silent sound, whose span is -1 to -1, from reading before the first
    // sample.
    for (qsizetype f = span.first; f >= 0 && f <= span.last; ++f)
        sum += double(samples[size_t(f * channels)]) * samples[size_t(f * channels)];
    // Both ends of the span belong to it, hence the + 1 in the number of frames.
    return span.first < 0 ? 0 : std::sqrt(sum / double(span.last - span.first + 1));
}

// The RIFF size counts what follows the size field: the four bytes of WAVE and the body. A 24-byte
// format chunk with an empty data chunk of 8 bytes gives 4 + 32 = 36.
QByteArray riff(const QByteArray &body)
{
    return "RIFF" + le32(quint32(4 + body.size())) + "WAVE" + body;
}

// Always describes 16-bit PCM, so the sample data that follows must have two bytes a sample. Mono
// at 22050 Hz gets 44100 bytes a second and 2 bytes a frame, stereo at 44100 Hz gets 176400 and 4.
QByteArray fmtChunk(int channels, int rate)
{
    return "fmt " + le32(16) + le16(1) + le16(quint16(channels)) + le32(quint32(rate))
           + le32(quint32(rate * channels * 2)) + le16(quint16(channels * 2)) + le16(16);
}

} // namespace

// Most tests come as a pair: the _data slot fills a table and the slot of the same name runs once
// for each of its rows. The file names are made from the row names, so a new row needs a name that
// no other row in forms or refused has.
class TstSoundDecoder : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void forms_data();
    void forms();
    void builtWavFiles_data();
    void builtWavFiles();
    void refused_data();
    void refused();
    void convertedForTheOutput_data();
    void convertedForTheOutput();

private:
    // Only builds the path and creates nothing; the "missing" row of refused relies on that.
    QString made(const QString &name) const { return m_dir.filePath(name); }
    QTemporaryDir m_dir;
};

// Runs before the other tests, and if it fails they are not run. The two-second FLAC and Ogg files
// made here are the sources that the "cut" rows of refused shorten.
void TstSoundDecoder::initTestCase()
{
    QVERIFY(m_dir.isValid());
    for (const QString &name : {u"long.wav"_qs, u"long.flac"_qs, u"long.ogg"_qs})
        QCOMPARE(makeTone(made(name), 2.0), QString());
}

void TstSoundDecoder::forms_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<int>("rate");
    QTest::addColumn<int>("channels");
    // what the decoded file may hold beyond the tone: an MP3 encoder's delay
    // and its last frame's padding
    QTest::addColumn<int>("slackMs");

    // Builds the encoding arguments that forms hands on to makeTone; bits("signed-integer", 24)
    // becomes -e signed-integer -b 24.
    const auto bits = [](const char *encoding, int size) {
        return QStringList{u"-e"_qs, QString::fromLatin1(encoding), u"-b"_qs,
                           QString::number(size)};
    };
    QTest::newRow("WAV 8-bit") << "t.wav" << bits("unsigned-integer", 8) << 22050 << 1 << 0;
    QTest::newRow("WAV 16-bit") << "t.wav" << bits("signed-integer", 16) << 22050 << 1 << 0;
    QTest::newRow("WAV 24-bit") << "t.wav" << bits("signed-integer", 24) << 44100 << 2 << 0;
    QTest::newRow("WAV 32-bit") << "t.wav" << bits("signed-integer", 32) << 16000 << 1 << 0;
    QTest::newRow("WAV 32-bit float") << "t.wav" << bits("floating-point", 32) << 48000 << 2 << 0;
    QTest::newRow("WAV 64-bit float") << "t.wav" << bits("floating-point", 64) << 22050 << 1 << 0;
    // No sample size is given here: u-law is 8 bits a sample by definition.
    QTest::newRow("WAV u-law") << "t.wav" << QStringList{u"-e"_qs, u"u-law"_qs} << 8000 << 1 << 0;
    // IMA ADPCM is stored in whole blocks, so the last one may hold samples past the end of the
    // tone; the 30 ms of slack allow for them.
    QTest::newRow("WAV IMA ADPCM")
            << "t.wav" << QStringList{u"-e"_qs, u"ima-adpcm"_qs} << 22050 << 1 << 30;
    QTest::newRow("FLAC") << "t.flac" << QStringList() << 44100 << 2 << 0;
    QTest::newRow("Ogg Vorbis") << "t.ogg" << QStringList() << 22050 << 1 << 0;
    QTest::newRow("Ogg Vorbis stereo") << "t.ogg" << QStringList() << 48000 << 2 << 0;
    // Opus decodes at 48000 Hz, so that is the rate the test can expect back.
    QTest::newRow("Opus") << "t.opus" << QStringList() << 48000 << 1 << 30;
    QTest::newRow("MP3") << "t.mp3" << QStringList() << 44100 << 1 << 120;
    QTest::newRow("MP3 22050 Hz stereo") << "t.mp3" << QStringList() << 22050 << 2 << 120;
}

// Each form decodes to the tone in it: its rate, channels, length, pitch and
// level.
void TstSoundDecoder::forms()
{
    QFETCH(QString, name);
    QFETCH(QStringList, options);
    QFETCH(int, rate);
    QFETCH(int, channels);
    QFETCH(int, slackMs);
    // Joins the row name and the extension of the name column: "WAV 8-bit" with "t.wav" becomes
    // WAV-8-bit.wav. Without the row name the WAV rows would write over one another's file.
    const QString path =
            made(QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'-') + name.mid(1));
    QCOMPARE(makeTone(path, 0.5, 440, rate, channels, options), QString());

    const audio::Decoding decoding = audio::decodeFile(path);
    // Must come before the sound is looked at; a failed check leaves the function and reports the
    // decoder's reason.
    QVERIFY2(decoding.ok(), qPrintable(decoding.problem));
    const audio::DecodedSound &sound = decoding.sound;
    QCOMPARE(sound.sampleRate, rate);
    QCOMPARE(sound.channels, channels);
    const double lengthMs = sound.frames() * 1000.0 / rate;
    // This is the length of the whole decoded sound, padding included. 11025 frames at 22050 Hz
    // are 500 ms; an MP3 row may reach 505 + 120 = 625 ms.
    QVERIFY2(lengthMs >= 495 && lengthMs <= 505 + slackMs, qPrintable(QString::number(lengthMs)));
    const double tone = toneMs(sound.samples, channels, rate);
    // The tone itself gets no slack, not even in MP3: padding must be silence, which toneSpan
    // leaves out.
    QVERIFY2(tone >= 490 && tone <= 505, qPrintable(QString::number(tone)));
    const double pitch = frequencyOf(sound.samples, channels, rate);
    // One crossing too many or too few in half a second moves the result by about 2 Hz, so the
    // limit of 5 Hz bears a little coding noise but not a wrong rate.
    QVERIFY2(std::abs(pitch - 440) < 5, qPrintable(QString::number(pitch)));
    const double level = levelOf(sound.samples, channels);
    // Half scale over the square root of two is 0.354. A decoder that scaled a sample size wrongly
    // by a factor of two would give 0.177 or 0.707.
    QVERIFY2(std::abs(level - 0.354) < 0.03, qPrintable(QString::number(level)));
}

// These files are put together by hand to reach header forms that makeTone is not asked for. Only
// the number of frames is checked, so the sample values do not matter.
void TstSoundDecoder::builtWavFiles_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<qint64>("frames");

    const QByteArray second(22050 * 2, '\1');
    QTest::newRow("mono PCM, one second")
            << riff(fmtChunk(1, 22050) + "data" + le32(quint32(second.size())) + second)
            << qint64(22050);
    // 88200 bytes at 4 bytes a frame are 22050 frames, which is half a second at 44100 Hz.
    QTest::newRow("stereo, half a second")
            << riff(fmtChunk(2, 44100) + "data" + le32(88200) + QByteArray(88200, '\1'))
            << qint64(22050);
    // The chunk says 5 bytes, but RIFF chunks start at even offsets, so a zero byte follows that
    // the length does not count. A reader that skips only 5 bytes looks for the format one byte
    // too early.
    QTest::newRow("a LIST chunk before the format")
            << riff("LIST" + le32(5) + "abcde" + QByteArray(1, '\0') + fmtChunk(1, 22050) + "data"
                    + le32(quint32(second.size())) + second)
            << qint64(22050);
    // as a program writing to a pipe leaves it: the length is not known
    QTest::newRow("data length all ones")
            << riff(fmtChunk(1, 22050) + "data" + le32(0xffffffffu) + second) << qint64(22050);
    // 8000 frames a second for 0.25 seconds are 2000 frames.
    QTest::newRow("toneWav, 8-bit") << toneWav(8, 1, 8000, 0.25) << qint64(2000);
}

void TstSoundDecoder::builtWavFiles()
{
    QFETCH(QByteArray, bytes);
    QFETCH(qint64, frames);
    const audio::Decoding decoding = audio::decodeBytes(bytes);
    QVERIFY2(decoding.ok(), qPrintable(decoding.problem));
    QCOMPARE(decoding.sound.frames(), frames);
}

// The size column has two uses. In a "bytes" row it is the final file length in bytes, with 0 for
// leaving the file as written; in a "cut" row it is the share to keep, which goes to writeCut.
void TstSoundDecoder::refused_data()
{
    QTest::addColumn<QString>("kind"); // "bytes", "cut", "dir", "fifo", "missing"
    QTest::addColumn<QByteArray>("bytes"); // the file, or the name of the file to cut
    QTest::addColumn<qint64>("size"); // the file is made this long (sparse)
    QTest::addColumn<QString>("problem");

    const QByteArray tone = toneWav(16, 1, 22050, 0.5);
    QTest::newRow("empty") << "bytes" << QByteArray() << qint64(0) << "is empty";
    QTest::newRow("text") << "bytes" << QByteArray("hello, this is no sound at all\n") << qint64(0)
                          << "is not a sound file";
    QTest::newRow("a web page") << "bytes" << QByteArray("<html><body>Not found</body></html>")
                                << qint64(0) << "is not a sound file";
    QTest::newRow("RIFF but not WAVE") << "bytes" << QByteArray("RIFF" + le32(4) + "AVI ")
                                       << qint64(0) << "is not a sound file";
    // The header announces samples and none follow, which is a cut file. The row with a data
    // length of 0 differs: there the header itself says there is nothing, and the answer is "holds
    // no sound".
    QTest::newRow("WAV header only") << "bytes" << tone.left(44) << qint64(0) << "is cut short";
    QTest::newRow("WAV cut in half")
            << "bytes" << tone.left(tone.size() / 2) << qint64(0) << "is cut short";
    QTest::newRow("WAV with no samples") << "bytes" << riff(fmtChunk(1, 22050) + "data" + le32(0))
                                         << qint64(0) << "holds no sound";
    QTest::newRow("WAV of 9 channels")
            << "bytes" << toneWav(16, 9, 22050, 0.1) << qint64(0) << "has 9 channels";
    QTest::newRow("FLAC cut in half")
            << "cut" << QByteArray("long.flac") << qint64(50) << "is cut short";
    // Ogg gives no length of its own: cut short, its last pages make it damaged
    QTest::newRow("Ogg cut in half")
            << "cut" << QByteArray("long.ogg") << qint64(50) << "is damaged";
    QTest::newRow("Ogg cut near its end")
            << "cut" << QByteArray("long.ogg") << qint64(97) << "is cut short";
    // 30 * 60 * 8000 is 14400000 bytes, well under 64 MiB, so only the limit on playing time can
    // refuse this file.
    QTest::newRow("30 minutes of 8 kHz 8-bit mono (14 MB)")
            << "bytes" << wavHeader(8, 1, 8000, 30 * 60 * 8000) << qint64(44 + 30 * 60 * 8000)
            << "plays longer than 10 minutes";
    // 65 << 20 is 68157440 bytes, one MiB over the limit. The header announces far more than that,
    // yet the expected reason is the size and not a cut file.
    QTest::newRow("over 64 MiB") << "bytes" << wavHeader(16, 2, 44100, 0x7fff0000u)
                                 << (qint64(65) << 20) << "is larger than 64 MiB";
    QTest::newRow("a directory") << "dir" << QByteArray() << qint64(0) << "is a directory";
    QTest::newRow("a FIFO no one writes")
            << "fifo" << QByteArray() << qint64(0) << "is not a regular file";
    QTest::newRow("missing") << "missing" << QByteArray() << qint64(0) << "is not there";
}

// Refused with the reason, and at once: nothing waits on a FIFO or decodes
// half an hour of sound first.
void TstSoundDecoder::refused()
{
    QFETCH(QString, kind);
    QFETCH(QByteArray, bytes);
    QFETCH(qint64, size);
    QFETCH(QString, problem);
    const QString path = made(QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'-'));
    if (kind == u"bytes") {
        QVERIFY(writeFile(path, bytes));
        // Only the header has been written so far; the resize extends the file with zeros to its
        // full length without writing them out.
        if (size > 0)
            QVERIFY(QFile::resize(path, size));
    } else if (kind == u"cut") {
        QVERIFY(writeCut(made(QString::fromLatin1(bytes)), path, int(size)));
    } else if (kind == u"dir") {
        QVERIFY(QDir().mkpath(path));
    } else if (kind == u"fifo") {
        // Opening a FIFO for reading normally blocks until someone opens it for writing, and here
        // no one does.
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0644), 0);
    }

    // Started after the files are prepared, so that only the two calls are timed.
    QElapsedTimer clock;
    clock.start();
    QCOMPARE(audio::decodeFile(path).problem, problem);
    // playProblem must give the same reason as a full decoding, word for word.
    QCOMPARE(audio::playProblem(path), problem);
    QVERIFY2(clock.elapsed() < 2000, qPrintable(QString::number(clock.elapsed())));
    // Only in these rows does the bytes column hold the complete file: a resized file has more in
    // it, and a "cut" row holds a file name.
    if (kind == u"bytes" && size == 0)
        QCOMPARE(audio::decodeBytes(bytes).problem, problem);
}

void TstSoundDecoder::convertedForTheOutput_data()
{
    QTest::addColumn<int>("rate");
    QTest::addColumn<int>("channels");
    QTest::addColumn<int>("outRate");
    QTest::addColumn<int>("outChannels");
    // Kept as an int in the table and cast back to the enum in the test.
    QTest::addColumn<int>("sampleFormat");
    QTest::newRow("22050 Hz mono to 44100 Hz stereo 16-bit")
            << 22050 << 1 << 44100 << 2 << int(QAudioFormat::Int16);
    QTest::newRow("48000 Hz stereo to 44100 Hz stereo float")
            << 48000 << 2 << 44100 << 2 << int(QAudioFormat::Float);
    QTest::newRow("8000 Hz mono to 48000 Hz stereo 32-bit")
            << 8000 << 1 << 48000 << 2 << int(QAudioFormat::Int32);
    QTest::newRow("44100 Hz stereo to 16000 Hz mono 8-bit")
            << 44100 << 2 << 16000 << 1 << int(QAudioFormat::UInt8);
    QTest::newRow("same rate, mono to 6 channels")
            << 44100 << 1 << 44100 << 6 << int(QAudioFormat::Int16);
}

// The length and the pitch stay, every output channel carries the tone, and
// the level is the decoded one in the output's sample form.
void TstSoundDecoder::convertedForTheOutput()
{
    QFETCH(int, rate);
    QFETCH(int, channels);
    QFETCH(int, outRate);
    QFETCH(int, outChannels);
    QFETCH(int, sampleFormat);
    audio::DecodedSound sound;
    sound.sampleRate = rate;
    sound.channels = channels;
    // Half a second: 11025 frames at 22050 Hz. The same sine goes into every channel, so mixing
    // channels down must not change the level.
    const int frames = rate / 2;
    for (int i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c)
            sound.samples.push_back(float(0.5 * std::sin(2 * M_PI * 440 * i / rate)));
    QAudioFormat preferred;
    preferred.setSampleRate(outRate);
    preferred.setChannelCount(outChannels);
    preferred.setSampleFormat(QAudioFormat::SampleFormat(sampleFormat));
    const QAudioFormat format = SoundConvert::outputFormat(preferred, sound);
    // In these rows the output's preferred format is expected back unchanged, so the checks below
    // can go by outRate and outChannels.
    QCOMPARE(format, preferred);

    const QByteArray pcm = SoundConvert::toFormat(sound, format);
    const int bytes = format.bytesPerSample();
    const qsizetype outFrames = pcm.size() / (bytes * outChannels);
    QCOMPARE(pcm.size() % (bytes * outChannels), 0);
    // Half a second must stay half a second: 4000 frames at 8000 Hz become 24000 at 48000 Hz. Two
    // frames either way are left for rounding in the resampling.
    QVERIFY2(std::abs(outFrames - outRate / 2) <= 2, qPrintable(QString::number(outFrames)));
    for (int c = 0; c < outChannels; ++c) {
        std::vector<float> channel;
        // Takes one channel out of the interleaved bytes, so the helpers can treat it as mono.
        // With 6 channels of 16 bits, channel 3 of frame 2 is at (2 * 6 + 3) * 2 = byte 30. The
        // normalized value makes the 8-bit, 16-bit, 32-bit and float forms comparable.
        for (qsizetype f = 0; f < outFrames; ++f)
            channel.push_back(
                    format.normalizedSampleValue(pcm.constData() + (f * outChannels + c) * bytes));
        const double pitch = frequencyOf(channel, 1, outRate);
        QVERIFY2(std::abs(pitch - 440) < 3, qPrintable(u"channel %1: %2 Hz"_qs.arg(c).arg(pitch)));
        const double level = levelOf(channel, 1);
        // Tighter than in forms, as no lossy encoder lies between the sine and the result.
        QVERIFY2(std::abs(level - 0.354) < 0.01,
                 qPrintable(u"channel %1: %2"_qs.arg(c).arg(level)));
    }
}

QTEST_MAIN(TstSoundDecoder)
#include "tst_sounddecoder.moc"
