#include "platform/soundplayer.h"

#include <QMutex>

namespace SoundPlayer {

namespace {
QMutex recorderLock;
Recorder currentRecorder;
} // namespace

void setRecorder(Recorder recorder)
{
    QMutexLocker locker(&recorderLock);
    currentRecorder = std::move(recorder);
}

void play(const QString &path)
{
    QMutexLocker locker(&recorderLock);
    if (currentRecorder) {
        currentRecorder(path);
        return;
    }
    // real output comes later
}

} // namespace SoundPlayer
