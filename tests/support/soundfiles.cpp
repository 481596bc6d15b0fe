// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "soundfiles.h"

#include <QFile>
#include <QProcess>

#include <sndfile.h>

#include <cmath>
#include <vector>

#include "testsupport.h"

namespace TestSupport {

namespace {

// Makes sine tones as sound files for the tests and cuts files short. makeTone() runs sox, except
// for names ending in .opus, which makeOpus() writes through libsndfile. Both return an empty
// string on success and an error text otherwise, so a test can show the reason.
QString makeOpus(const QString &path, double seconds, double frequency, int channels)
{
    constexpr int rate = 48000;
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = channels;
    info.format = SF_FORMAT_OGG | SF_FORMAT_OPUS;
    SNDFILE *file = sf_open(QFile::encodeName(path).constData(), SFM_WRITE, &info);
    // No handle exists after a failed open; passing null asks for the error of that last attempt.
    if (!file)
        return QString::fromUtf8(sf_strerror(nullptr));
    const auto frames = sf_count_t(seconds * rate);
    // Samples are interleaved: in stereo, frame 10 fills elements 20 and 21, both with the same
    // value. Half a second makes 24000 frames.
    std::vector<float> samples(size_t(frames * channels));
    for (sf_count_t i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c)
            samples[size_t(i * channels + c)] =
                    float(0.5 * std::sin(2 * M_PI * frequency * double(i) / rate));
    const sf_count_t written = sf_writef_float(file, samples.data(), frames);
    sf_close(file);
    return written == frames ? QString()
                             : QStringLiteral("libsndfile wrote %1 frames").arg(written);
}

} // namespace

QString makeTone(const QString &path, double seconds, double frequency, int rate, int channels,
                 const QStringList &options)
{
    // rate and options have no effect on this path, which writes at 48000 Hz. The comparison is
    // case-sensitive, so ".OPUS" goes to sox.
    if (path.endsWith(QLatin1String(".opus")))
        return makeOpus(path, seconds, frequency, channels);
    QProcess sox;
    // -n stands for no input file, so the rate, the channels and the extra options, placed before
    // the path, describe the output.
    sox.start(QStringLiteral("sox"),
              QStringList{QStringLiteral("-n"), QStringLiteral("-r"), QString::number(rate),
                          QStringLiteral("-c"), QString::number(channels)}
                      + options
                      + QStringList{path, QStringLiteral("synth"), QString::number(seconds),
                                    QStringLiteral("sine"), QString::number(frequency),
                                    QStringLiteral("vol"), QStringLiteral("0.5")});
    // Also taken when sox could not be started at all; errorString() then says so.
    if (!sox.waitForFinished(60000)) {
        sox.kill();
        sox.waitForFinished();
        return QStringLiteral("sox did not finish: %1").arg(sox.errorString());
    }
    if (sox.exitStatus() != QProcess::NormalExit || sox.exitCode() != 0 || !QFile::exists(path))
        return QStringLiteral("sox failed: %1")
                .arg(QString::fromLocal8Bit(sox.readAllStandardError()));
    return {};
}

bool writeCut(const QString &from, const QString &to, int percent)
{
    const QByteArray bytes = readFile(from);
    // Multiplying first keeps the precision, and the division rounds down: 50 percent of 1001
    // bytes is 500. An empty source returns false and writes nothing.
    return !bytes.isEmpty() && writeFile(to, bytes.left(bytes.size() * percent / 100));
}

} // namespace TestSupport
