#pragma once

#include <QThread>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

namespace wordlist {

// How many parts a job over `bytes` bytes is worth cutting into: one for
// small lists, where a thread costs more than it saves.
inline int partsFor(qint64 bytes)
{
    const qint64 perPart = 512 * 1024;
    return int(std::clamp<qint64>(bytes / perPart, 1, std::clamp(QThread::idealThreadCount(), 1, 8)));
}

// Runs `job(0)` .. `job(parts - 1)` at the same time, the first on the calling
// thread, and returns when all are done.
inline void runParts(int parts, const std::function<void(int)> &job)
{
    std::vector<std::unique_ptr<QThread>> threads;
    for (int i = 1; i < parts; ++i) {
        threads.emplace_back(QThread::create(job, i));
        threads.back()->start();
    }
    job(0);
    for (const auto &t : threads)
        t->wait();
}

} // namespace wordlist
