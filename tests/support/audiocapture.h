// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Sound for the tests that listen to what the program plays: WAV files built
// byte by byte, and a private PulseAudio server with a null sink whose
// monitor parec records.

#include <QByteArray>
#include <QObject>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <memory>

namespace TestSupport {

QByteArray le16(quint16 value);
QByteArray le32(quint32 value);

// The RIFF header, PCM format chunk and data chunk header of a WAV file whose
// data is `dataBytes` long.
QByteArray wavHeader(int bits, int channels, int rate, quint32 dataBytes);

// A whole WAV file: a tone at half scale, 8- or 16-bit, in every channel.
QByteArray toneWav(int bits, int channels, int rate, double seconds, double frequency = 440);

// The largest absolute sample of 16-bit little-endian stereo PCM, from the
// frame that holds byte `from`.
int peak(const QByteArray &pcm, qsizetype from);

// A PulseAudio server of the test's own with a null sink, parec recording its
// monitor as 16-bit stereo at 44.1 kHz, and PULSE_SERVER pointing the program
// at it. Both are stopped when it goes.
class AudioCapture : public QObject
{
public:
    static constexpr int bytesPerSecond = 44100 * 2 * 2;
    // How long a test listens where a sound must not play: a playable sound
    // shows in the recording within about 50 ms of the call here, so half a
    // second leaves it ten times that.
    static constexpr int silenceWindowBytes = bytesPerSecond / 2;

    AudioCapture();
    ~AudioCapture() override;

    // Empty once the server runs and the recording has begun; otherwise why
    // not. toolsMissing() tells when that is because pulseaudio is not
    // installed.
    QString start();
    bool toolsMissing() const { return m_toolsMissing; }
    bool running() const { return m_server.state() == QProcess::Running; }

    const QByteArray &pcm() const { return m_pcm; }
    // Where the recording stands now, at a frame boundary.
    qsizetype mark() const { return m_pcm.size() & ~qsizetype(3); }
    // Waits until the last quarter of a second recorded was silent.
    bool waitForSilence(int timeoutMs = 15000);

    // Ends the recorder and the server.
    void stop();

private:
    std::unique_ptr<QTemporaryDir> m_runtime;
    QProcess m_server;
    QProcess m_recorder;
    QByteArray m_pcm;
    bool m_toolsMissing = false;
};

} // namespace TestSupport
