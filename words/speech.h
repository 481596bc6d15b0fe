// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QString>

#include <vector>

// Offline pronunciations with espeak-ng.
namespace words {

class Speech
{
public:
    // Starts the synthesiser; `error` says why when it cannot. One at a time:
    // the library keeps global state.
    Speech();
    ~Speech();
    Speech(const Speech &) = delete;
    Speech &operator=(const Speech &) = delete;

    bool isReady() const { return m_sampleRate > 0; }
    QString error() const { return m_error; }

    // Chooses the voice ("en-us", "en-gb", "sk", ...); false for one the
    // library does not have.
    bool setVoice(const QString &name);

    // The word as a WAV file (PCM, mono, 16 bits) with the mark of a sound
    // speak made; empty with `error()` set when nothing could be synthesised.
    QByteArray wav(const QString &text);

private:
    int m_sampleRate = 0;
    QString m_error;
};

// A WAV file of 16-bit mono samples; `chunks`, whole RIFF chunks, go
// before the samples.
QByteArray wavFile(const std::vector<short> &samples, int sampleRate,
                   const QByteArray &chunks = QByteArray());

} // namespace words
