// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Finding tones in what AudioCapture recorded (16-bit stereo at 44.1 kHz):
// when each one starts and how long it lasts. Every sound a test plays gets a
// frequency of its own, and each frequency is followed on its own, so two
// sounds playing at once show as two overlapping runs.

#include <QByteArray>
#include <QList>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

namespace TestSupport {

struct ToneRun
{
    double startMs = 0; // from the byte the search began at
    double endMs = 0;
    double lengthMs() const { return endMs - startMs; }
};

// The runs of a tone of `frequency` Hz in `pcm` from byte `from` on. A 10 ms
// window slides in 1 ms steps; a run is where the tone's level stays above a
// fixed floor, and it reaches from the first to the last window centre at
// which the level is at least half the run's peak, which is where the sound
// begins and ends to within a millisecond or two. The tones must be at half
// scale, as toneWav makes them; short clicks do not count.
QList<ToneRun> toneRuns(const QByteArray &pcm, qsizetype from, double frequency);

// "start-end ms" for each run, for failure messages.
QString describe(const QList<ToneRun> &runs);

// A second recorder of the null sink's monitor (AudioCapture must be running)
// that writes straight into a file. AudioCapture reads its recorder on the
// GUI thread, so a GUI thread that sleeps stalls it and the server drops
// what it cannot deliver; this one keeps recording whatever that thread does.
class FileCapture
{
public:
    ~FileCapture();
    // Empty once the recording has begun; otherwise why not.
    QString start();
    // 16-bit stereo at 44.1 kHz, as AudioCapture's
    QByteArray pcm() const;
    qsizetype mark() const { return pcm().size() & ~qsizetype(3); }
    // Waits until the last quarter of a second recorded was silent.
    bool waitForSilence(int timeoutMs = 15000);
    void stop();

private:
    QTemporaryDir m_dir;
    QProcess m_parec;
};

} // namespace TestSupport
