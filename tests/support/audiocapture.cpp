// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "audiocapture.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTest>
#include <QtEndian>

#include <cmath>

namespace TestSupport {

QByteArray le16(quint16 value)
{
    QByteArray b(2, '\0');
    qToLittleEndian(value, b.data());
    return b;
}

QByteArray le32(quint32 value)
{
    QByteArray b(4, '\0');
    qToLittleEndian(value, b.data());
    return b;
}

QByteArray wavHeader(int bits, int channels, int rate, quint32 dataBytes)
{
    const int block = channels * bits / 8;
    const QByteArray fmt = "fmt " + le32(16) + le16(1) + le16(quint16(channels))
                           + le32(quint32(rate)) + le32(quint32(rate * block))
                           + le16(quint16(block)) + le16(quint16(bits));
    return "RIFF" + le32(4 + quint32(fmt.size()) + 8 + dataBytes) + "WAVE" + fmt + "data"
           + le32(dataBytes);
}

QByteArray toneWav(int bits, int channels, int rate, double seconds, double frequency)
{
    QByteArray pcm;
    const int frames = int(seconds * rate);
    for (int i = 0; i < frames; ++i) {
        const double s = 0.5 * std::sin(2 * M_PI * frequency * i / rate);
        for (int c = 0; c < channels; ++c) {
            if (bits == 8)
                pcm += char(quint8(128 + std::lround(127 * s)));
            else
                pcm += le16(quint16(qint16(std::lround(32767 * s))));
        }
    }
    return wavHeader(bits, channels, rate, quint32(pcm.size())) + pcm;
}

int peak(const QByteArray &pcm, qsizetype from)
{
    int best = 0;
    for (qsizetype i = from & ~qsizetype(3); i + 1 < pcm.size(); i += 2)
        best = qMax(best, std::abs(int(qFromLittleEndian<qint16>(pcm.constData() + i))));
    return best;
}

AudioCapture::AudioCapture()
{
    connect(&m_recorder, &QProcess::readyReadStandardOutput, this,
            [this] { m_pcm += m_recorder.readAllStandardOutput(); });
}

AudioCapture::~AudioCapture()
{
    stop();
}

QString AudioCapture::start()
{
    const QString pulseaudio = QStandardPaths::findExecutable(u"pulseaudio"_qs);
    const QString parec = QStandardPaths::findExecutable(u"parec"_qs);
    if (pulseaudio.isEmpty()) {
        m_toolsMissing = true;
        return u"no pulseaudio on this machine (scripts/install-deps test installs it)"_qs;
    }
    // With the server there, a missing recorder is a missing install step.
    if (parec.isEmpty())
        return u"parec is missing (package pulseaudio-utils)"_qs;
    // a short path: the socket's name must fit into a unix address
    m_runtime = std::make_unique<QTemporaryDir>(QDir::tempPath() + u"/trenivo-pa-XXXXXX"_qs);
    if (!m_runtime->isValid())
        return u"no runtime directory for the audio server"_qs;
    QFile::setPermissions(m_runtime->path(),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QString socket = m_runtime->path() + u"/pulse/native"_qs;

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(u"PULSE_SERVER"_qs);
    env.insert(u"XDG_RUNTIME_DIR"_qs, m_runtime->path());
    m_server.setProcessEnvironment(env);
    m_server.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // Without rewinds: on a rewind the monitor skips what it has already
    // delivered, which loses the first tens of milliseconds of a new sound in
    // the recording (a real device would still play them).
    const QString sink = u"--load=module-null-sink sink_name=rec norewinds=1"_qs;
    m_server.start(pulseaudio, {u"--daemonize=no"_qs, u"--system=false"_qs, u"-n"_qs,
                                u"--exit-idle-time=-1"_qs, u"--log-level=error"_qs, sink,
                                u"--load=module-native-protocol-unix auth-anonymous=1"_qs});
    if (!m_server.waitForStarted(5000))
        return u"pulseaudio did not start: "_qs + m_server.errorString();
    const bool settled = QTest::qWaitFor(
            [&] { return QFile::exists(socket) || m_server.state() != QProcess::Running; }, 10000);
    if (!settled)
        return u"pulseaudio opened no socket within 10 s"_qs;
    if (m_server.state() != QProcess::Running)
        return u"pulseaudio ended at start"_qs;

    // The player connects on its first use, which is still to come.
    const QString address = u"unix:"_qs + socket;
    qputenv("PULSE_SERVER", address.toLocal8Bit());

    env.insert(u"PULSE_SERVER"_qs, address);
    m_recorder.setProcessEnvironment(env);
    m_recorder.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_recorder.start(parec, {u"-d"_qs, u"rec.monitor"_qs, u"--raw"_qs, u"--latency-msec=50"_qs,
                             u"--format=s16le"_qs, u"--rate=44100"_qs, u"--channels=2"_qs});
    if (!m_recorder.waitForStarted(5000))
        return u"parec did not start: "_qs + m_recorder.errorString();
    // The stream is live once samples come in. While no one listens, the null
    // sink renders in blocks of about two seconds, and the first samples
    // would wait for the end of one: suspending and resuming the sink once
    // the recorder is connected starts it again at the recorder's latency.
    const QString pactl = QStandardPaths::findExecutable(u"pactl"_qs);
    for (QDeadlineTimer deadline(10000); !deadline.hasExpired();) {
        if (m_pcm.isEmpty() && !pactl.isEmpty()) {
            QProcess::execute(pactl, {u"suspend-sink"_qs, u"rec"_qs, u"1"_qs});
            QProcess::execute(pactl, {u"suspend-sink"_qs, u"rec"_qs, u"0"_qs});
        }
        if (QTest::qWaitFor([&] { return m_pcm.size() >= bytesPerSecond / 4; }, 200))
            return {};
    }
    return u"parec recorded nothing"_qs;
}

bool AudioCapture::waitForSilence(int timeoutMs)
{
    return QTest::qWaitFor(
            [&] {
                return m_pcm.size() > bytesPerSecond / 4
                       && peak(m_pcm, m_pcm.size() - bytesPerSecond / 4) == 0;
            },
            timeoutMs);
}

void AudioCapture::stop()
{
    for (QProcess *p : {&m_recorder, &m_server}) {
        if (p->state() == QProcess::NotRunning)
            continue;
        p->terminate();
        if (!p->waitForFinished(5000)) {
            p->kill();
            p->waitForFinished(2000);
        }
    }
}

} // namespace TestSupport
