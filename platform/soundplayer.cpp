// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/soundplayer.h"

#include <QAudioDevice>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QMediaDevices>
#include <QMutex>
#include <QPointer>
#include <QSoundEffect>
#include <QThread>
#include <QTimer>
#include <QUrl>

#include <deque>

#include "platform/wavheader.h"

// Every sound gets an effect of its own, so a new sound never cuts off one
// that is still playing: play-all asks for a file every half second and a
// letter may last longer, and a feedback sound may come in between. The
// number of sounds at once is bounded; beyond it the oldest one is stopped.
namespace SoundPlayer {

namespace {

QMutex recorderLock;
Recorder currentRecorder;

constexpr int maxAtOnce = 8;
// As large as a downloaded pronunciation may be: over six minutes of
// CD-quality stereo.
constexpr qint64 maxPlayableBytes = 64 * 1024 * 1024;
// Without a server QSoundEffect may never report the end; each effect is
// dropped at the latest this long after its own duration.
constexpr int graceMs = 3000;

// Lives on the GUI thread; owns the effects that are playing.
QObject *holder = nullptr;
std::deque<QPointer<QSoundEffect>> effects;

void dropAll()
{
    effects.clear();
    delete holder;
    holder = nullptr;
}

void forget(QSoundEffect *fx)
{
    for (auto it = effects.begin(); it != effects.end(); ++it) {
        if (*it == fx) {
            effects.erase(it);
            break;
        }
    }
    fx->deleteLater();
}

void startHere(const QString &path)
{
    // The header is looked at first so that a missing, empty or foreign file
    // never reaches the audio output.
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    // Qt's player reads a file whole into memory, so a huge one is not
    // handed to it; and it waits forever for the rest of a file whose data
    // is cut short, which then blocks whoever deletes the effect.
    if (file.size() > maxPlayableBytes)
        return;
    const WavHeader header = readWavHeader(&file);
    file.close();
    if (!header.valid || header.cutShort)
        return;
    if (QMediaDevices::defaultAudioOutput().isNull())
        return;

    if (!holder) {
        holder = new QObject;
        qAddPostRoutine(dropAll);
    }
    while (effects.size() >= std::size_t(maxAtOnce)) {
        QPointer<QSoundEffect> oldest = effects.front();
        effects.pop_front();
        if (oldest) {
            oldest->stop();
            oldest->deleteLater();
        }
    }

    auto *fx = new QSoundEffect(holder);
    effects.push_back(fx);
    QObject::connect(fx, &QSoundEffect::statusChanged, fx, [fx] {
        if (fx->status() == QSoundEffect::Error)
            forget(fx);
    });
    QObject::connect(fx, &QSoundEffect::playingChanged, fx, [fx] {
        if (!fx->isPlaying() && fx->status() == QSoundEffect::Ready)
            forget(fx);
    });
    QTimer::singleShot(int(qMin<qint64>(header.durationMs, 10 * 60 * 1000)) + graceMs, fx,
                       [fx] { forget(fx); });
    fx->setSource(QUrl::fromLocalFile(path));
    fx->play();
}

} // namespace

void setRecorder(Recorder recorder)
{
    QMutexLocker locker(&recorderLock);
    currentRecorder = std::move(recorder);
}

void play(const QString &path)
{
    {
        QMutexLocker locker(&recorderLock);
        if (currentRecorder) {
            currentRecorder(path);
            return;
        }
    }
    QCoreApplication *app = QCoreApplication::instance();
    if (!app)
        return;
    if (QThread::currentThread() == app->thread())
        startHere(path);
    else
        QMetaObject::invokeMethod(
                app, [path] { startHere(path); }, Qt::QueuedConnection);
}

} // namespace SoundPlayer
