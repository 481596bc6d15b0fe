// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/soundplayer.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QBuffer>
#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QMediaDevices>
#include <QMutex>
#include <QStringList>
#include <QThread>
#include <QTimer>

#include <deque>
#include <functional>
#include <optional>

#include "audio/sounddecoder.h"
#include "platform/soundconvert.h"

// The sounds play on an audio thread of their own, which owns every audio
// object and runs its own event loop. A request from any thread is handed to
// that loop and starts at once, whatever the thread that asked is doing: the
// window sleeps while play-all's English sound plays, and a modal dialog or a
// long load must not hold a sound back either.
//
// Every sound gets an output stream of its own, so a new sound never cuts off
// one that is still playing: play-all asks for a file every half second and a
// letter may last longer, and a feedback sound may come in between. The
// number of sounds at once is bounded; beyond it the oldest one is stopped.
namespace SoundPlayer {

namespace {

// Made on first use, so that no lock or function object is built before main.
struct RecorderSlot
{
    QMutex lock;
    Recorder recorder;
};

RecorderSlot &recorderSlot()
{
    static RecorderSlot slot;
    return slot;
}

constexpr int maxAtOnce = 8;
// Silence fed after the sound. The stream reports that it has run dry when
// the last bytes have been handed to the server, not when they have been
// heard; stopping it then would cut off the end still in the buffers, so the
// end is followed by silence and the stream is kept until that has drained.
constexpr int tailSilenceMs = 100;
// How long after running dry the stream is kept, on top of its own buffer.
constexpr int drainMarginMs = 100;
// A stream that never reports its end (a server that went away) is dropped
// at the latest this long after its own duration.
constexpr int graceMs = 3000;
// How long the program's end waits for the audio thread to stop.
constexpr int shutdownWaitMs = 3000;

struct Sound
{
    QAudioFormat format;
    QByteArray pcm;
};

// The sound of the file in the device's own format. A missing file gives
// nothing without a word (play-all asks for letters that may not be there);
// any other that does not decode gives nothing with a line on standard error,
// so that it never reaches the audio output.
std::optional<Sound> decode(const QString &path, const QAudioDevice &device)
{
    if (path.isEmpty() || !QFileInfo::exists(path))
        return std::nullopt;
    const audio::Decoding decoding = audio::decodeFile(path);
    if (!decoding.ok()) {
        // quoted, so that a control character in the name reaches the
        // terminal as an escape, not as itself
        qWarning().nospace() << "trenivo: " << QDir::toNativeSeparators(path) << ' '
                             << qUtf8Printable(decoding.problem) << ", not played";
        return std::nullopt;
    }
    Sound sound;
    sound.format = SoundConvert::outputFormat(device.preferredFormat(), decoding.sound);
    sound.pcm = SoundConvert::toFormat(decoding.sound, sound.format);
    if (sound.pcm.isEmpty())
        return std::nullopt;
    return sound;
}

QByteArray silence(const QAudioFormat &format, int ms)
{
    const char zero = format.sampleFormat() == QAudioFormat::UInt8 ? char(0x80) : '\0';
    return QByteArray(format.bytesForDuration(qint64(ms) * 1000), zero);
}

// One sound on its way through its own output stream.
class Voice : public QObject
{
public:
    Voice(const QAudioDevice &device, Sound sound, QObject *parent)
        : QObject(parent),
          m_data(std::move(sound.pcm)),
          m_buffer(&m_data),
          m_sink(device, sound.format)
    {
        m_data += silence(sound.format, tailSilenceMs);
        m_buffer.open(QIODevice::ReadOnly);
        m_playMs = sound.format.durationForBytes(m_data.size()) / 1000;
    }
    ~Voice() override { m_sink.stop(); }

    // Calls `done` once the sound has been heard to its end, or has failed.
    void start(std::function<void(Voice *)> done)
    {
        m_done = std::move(done);
        connect(&m_sink, &QAudioSink::stateChanged, this, [this](QAudio::State state) {
            if (state == QAudio::IdleState) {
                // dry: what is still buffered plays out before the stream goes
                const qint64 bufferedMs =
                        m_sink.format().durationForBytes(m_sink.bufferSize()) / 1000;
                m_drain.start(int(qMin<qint64>(bufferedMs, 2000)) + drainMarginMs);
            } else if (state == QAudio::StoppedState && m_sink.error() != QAudio::NoError) {
                finish();
            }
        });
        m_drain.setSingleShot(true);
        connect(&m_drain, &QTimer::timeout, this, [this] { finish(); });
        QTimer::singleShot(int(qMin<qint64>(m_playMs, audio::maxDurationMs)) + graceMs, this,
                           [this] { finish(); });
        m_sink.start(&m_buffer);
        if (m_sink.error() != QAudio::NoError && m_sink.state() == QAudio::StoppedState)
            QTimer::singleShot(0, this, [this] { finish(); });
    }

    void stop() { m_sink.stop(); }

private:
    void finish()
    {
        if (!m_done)
            return;
        const auto done = std::move(m_done);
        m_done = nullptr;
        m_sink.stop();
        done(this);
    }

    QByteArray m_data;
    QBuffer m_buffer;
    QAudioSink m_sink;
    QTimer m_drain;
    qint64 m_playMs = 0;
    std::function<void(Voice *)> m_done;
};

// What the other threads hand the audio thread, under requests().lock: the
// sounds asked for and whether the program ends. The hand-over goes through
// this lock of our own, not through data attached to Qt's events.
struct Requests
{
    QMutex lock;
    QStringList pending;
};

Requests &requests()
{
    static Requests shared;
    return shared;
}
bool wakeUpPosted = false;
bool shutDown = false;
QThread *audioThread = nullptr;

// Lives on the audio thread and owns the sounds that are playing.
class Output : public QObject
{
    Q_OBJECT

public slots:
    // Posted by play() and by the program's end.
    void takeRequests()
    {
        QStringList paths;
        bool ending = false;
        {
            QMutexLocker locker(&requests().lock);
            paths.swap(requests().pending);
            wakeUpPosted = false;
            ending = shutDown;
        }
        if (ending) {
            // Stops every sound; deleted as the thread finishes.
            deleteLater();
            QThread::currentThread()->quit();
            return;
        }
        for (const QString &path : std::as_const(paths))
            start(path);
    }

private:
    void start(const QString &path)
    {
        const QAudioDevice device = QMediaDevices::defaultAudioOutput();
        if (device.isNull())
            return;
        std::optional<Sound> sound = decode(path, device);
        if (!sound)
            return;

        while (m_voices.size() >= std::size_t(maxAtOnce)) {
            Voice *oldest = m_voices.front();
            m_voices.pop_front();
            oldest->stop();
            oldest->deleteLater();
        }
        auto *voice = new Voice(device, std::move(*sound), this);
        m_voices.push_back(voice);
        voice->start([this](Voice *v) { forget(v); });
    }

    void forget(Voice *voice)
    {
        for (auto it = m_voices.begin(); it != m_voices.end(); ++it) {
            if (*it == voice) {
                m_voices.erase(it);
                break;
            }
        }
        voice->deleteLater();
    }

    std::deque<Voice *> m_voices;
};

Output *output = nullptr;

// Called with requests().lock held.
void wakeUpLocked()
{
    if (wakeUpPosted)
        return;
    wakeUpPosted = true;
    QMetaObject::invokeMethod(output, "takeRequests", Qt::QueuedConnection);
}

void stopAudioThread()
{
    QThread *thread = nullptr;
    {
        QMutexLocker locker(&requests().lock);
        shutDown = true;
        requests().pending.clear();
        if (!audioThread)
            return;
        wakeUpLocked();
        thread = audioThread;
        audioThread = nullptr;
        output = nullptr;
    }
    // An audio thread that hangs in the audio system is left behind rather
    // than holding up the program's end.
    if (thread->wait(shutdownWaitMs))
        delete thread;
}

// Starts the audio thread on the first request, from whichever thread; false
// before the application object exists and after it has gone. Called with
// requests().lock held.
bool outputReadyLocked()
{
    if (shutDown)
        return false;
    QCoreApplication *app = QCoreApplication::instance();
    if (!app)
        return false;
    if (!audioThread) {
        audioThread = new QThread;
        audioThread->setObjectName(QStringLiteral("Trenivo audio"));
        output = new Output;
        output->moveToThread(audioThread);
        audioThread->moveToThread(app->thread());
        audioThread->start();
        qAddPostRoutine(stopAudioThread);
    }
    return true;
}

} // namespace

void setRecorder(Recorder recorder)
{
    QMutexLocker locker(&recorderSlot().lock);
    recorderSlot().recorder = std::move(recorder);
}

void play(const QString &path)
{
    {
        QMutexLocker locker(&recorderSlot().lock);
        if (recorderSlot().recorder) {
            recorderSlot().recorder(path);
            return;
        }
    }
    QMutexLocker locker(&requests().lock);
    if (!outputReadyLocked())
        return;
    requests().pending.append(path);
    wakeUpLocked();
}

} // namespace SoundPlayer

#include "soundplayer.moc"
