// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "tonetrack.h"

#include <QFile>
#include <QStandardPaths>
#include <QTest>
#include <QtEndian>

#include <cmath>
#include <vector>

namespace TestSupport {

namespace {

// Finds when a given frequency sounds in recorded 16-bit stereo, and makes such recordings with
// parec. toneRuns averages the channels, measures the frequency's level in overlapping windows and
// cuts the series of levels into runs. FileCapture has parec write to a file, which pcm() reads
// anew at each call; a mark() taken before a sound can serve as the `from` of a later toneRuns.
// This rate has to agree with the one start() passes to parec.
constexpr int rate = 44100;
constexpr int window = rate / 100; // 10 ms
// Integer division gives 44 samples, about 0.998 ms, which is why centreMs works in samples
// instead of counting each step as 1 ms.
constexpr int step = rate / 1000; // 1 ms
// A tone at half scale (as toneWav makes them) measures about 16000; silence
// and the other tones' leakage stay far below the floor. The clicks where
// another sound starts or stops spread over every frequency for a moment:
// they reach neither the peak nor the length of a tone.
constexpr double floorLevel = 1500;
constexpr double tonePeak = 8000;
constexpr double shortestMs = 5;

} // namespace

QList<ToneRun> toneRuns(const QByteArray &pcm, qsizetype from, double frequency)
{
    // the channels averaged, as doubles
    const qsizetype first = from & ~qsizetype(3);
    // A frame is 4 bytes, and `first` is rounded down to a frame's start so that samples are not
    // split. An incomplete last frame is dropped; a `from` past the end leaves no frames and gives
    // an empty list.
    const qsizetype frames = (pcm.size() - first) / 4;
    std::vector<double> mono(std::size_t(qMax<qsizetype>(frames, 0)));
    for (qsizetype i = 0; i < frames; ++i) {
        const char *p = pcm.constData() + first + 4 * i;
        mono[std::size_t(i)] =
                (qFromLittleEndian<qint16>(p) + qFromLittleEndian<qint16>(p + 2)) / 2.0;
    }

    // Goertzel with a Hann window: the tone's amplitude in each window
    std::vector<double> hann(window);
    double weight = 0;
    for (int n = 0; n < window; ++n) {
        hann[std::size_t(n)] = 0.5 - 0.5 * std::cos(2 * M_PI * n / (window - 1));
        // The sum of the window's factors is kept to undo, further down, the loss of level the
        // window causes.
        weight += hann[std::size_t(n)];
    }
    const double coeff = 2 * std::cos(2 * M_PI * frequency / rate);
    std::vector<double> level;
    // Only full windows are measured, so fewer than 441 frames give no level and no run.
    for (qsizetype start = 0; start + window <= frames; start += step) {
        double s1 = 0, s2 = 0;
        for (int n = 0; n < window; ++n) {
            const double s = mono[std::size_t(start + n)] * hann[std::size_t(n)] + coeff * s1 - s2;
            s2 = s1;
            s1 = s;
        }
        // The squared magnitude at `frequency`, from the last two states of the recurrence alone.
        const double power = s1 * s1 + s2 * s2 - coeff * s1 * s2;
        // A sine of amplitude A gives a magnitude of about A * weight / 2, so this yields A
        // itself. Rounding can push the power slightly below zero, which sqrt would turn into NaN.
        level.push_back(2 * std::sqrt(qMax(power, 0.0)) / weight);
    }

    QList<ToneRun> runs;
    const auto centreMs = [](std::size_t i) {
        // The first window's centre is 220.5 samples in, at 5 ms; window 100 starts at sample 4400
        // and has its centre at about 104.8 ms.
        return (double(i) * step + window / 2.0) * 1000.0 / rate;
    };
    std::size_t i = 0;
    while (i < level.size()) {
        if (level[i] < floorLevel) {
            ++i;
            continue;
        }
        std::size_t end = i;
        double top = 0;
        while (end < level.size() && level[end] >= floorLevel) {
            top = qMax(top, level[end]);
            ++end;
        }
        // Both ends move inwards to half the peak and stop at the peak at the latest. Levels 2000,
        // 9000, 16000, 16000, 7000 keep 9000 to the second 16000: two steps, about 2 ms, too short
        // to count.
        std::size_t a = i, b = end - 1;
        while (level[a] < top / 2)
            ++a;
        while (level[b] < top / 2)
            --b;
        if (top >= tonePeak && centreMs(b) - centreMs(a) >= shortestMs)
            runs.append({centreMs(a), centreMs(b)});
        // Goes on behind the whole stretch, whether or not it counted as a run.
        i = end;
    }
    return runs;
}

QString describe(const QList<ToneRun> &runs)
{
    QStringList parts;
    for (const ToneRun &r : runs)
        parts << QStringLiteral("%1-%2 ms").arg(r.startMs, 0, 'f', 1).arg(r.endMs, 0, 'f', 1);
    return parts.isEmpty() ? QStringLiteral("no run") : parts.join(QStringLiteral(", "));
}

FileCapture::~FileCapture()
{
    stop();
}

QString FileCapture::start()
{
    const QString parec = QStandardPaths::findExecutable(u"parec"_qs);
    if (parec.isEmpty())
        return u"parec is missing (package pulseaudio-utils)"_qs;
    if (!m_dir.isValid())
        return u"no directory for the recording"_qs;
    m_parec.setStandardOutputFile(m_dir.filePath(u"capture.raw"_qs));
    m_parec.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_parec.start(parec, {u"-d"_qs, u"rec.monitor"_qs, u"--raw"_qs, u"--latency-msec=20"_qs,
                          u"--format=s16le"_qs, u"--rate=44100"_qs, u"--channels=2"_qs});
    if (!m_parec.waitForStarted(5000))
        return u"parec did not start: "_qs + m_parec.errorString();
    // At 176400 bytes a second, 44100 bytes are a quarter of a second of sound.
    if (!QTest::qWaitFor([&] { return pcm().size() >= 44100; }, 10000))
        return u"parec recorded nothing"_qs;
    return {};
}

QByteArray FileCapture::pcm() const
{
    QFile file(m_dir.filePath(u"capture.raw"_qs));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool FileCapture::waitForSilence(int timeoutMs)
{
    constexpr qsizetype quarter = 44100;
    return QTest::qWaitFor(
            [&] {
                const QByteArray data = pcm();
                if (data.size() < quarter)
                    return false;
                // Rounded down to an even offset so that each read takes the two bytes of one
                // sample. Silence means samples of exactly 0, so even faint noise keeps the wait
                // going.
                for (qsizetype i = (data.size() - quarter) & ~qsizetype(1); i + 1 < data.size();
                     i += 2)
                    if (qFromLittleEndian<qint16>(data.constData() + i) != 0)
                        return false;
                return true;
            },
            timeoutMs);
}

void FileCapture::stop()
{
    // Makes a second call harmless, such as the destructor's after a test has called stop()
    // itself.
    if (m_parec.state() == QProcess::NotRunning)
        return;
    m_parec.terminate();
    if (!m_parec.waitForFinished(5000)) {
        m_parec.kill();
        m_parec.waitForFinished(2000);
    }
}

} // namespace TestSupport
