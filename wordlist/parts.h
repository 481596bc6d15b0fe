// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QThread>

#include <atomic>
#include <condition_variable>
#include <mutex>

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
    return int(
            std::clamp<qint64>(bytes / perPart, 1, std::clamp(QThread::idealThreadCount(), 1, 8)));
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

// How many of the first `k` elements of the stable merge of the sorted
// ranges `a` (`na` long) and `b` (`nb` long) come from `a`; an element of `a`
// goes before an equal one of `b`.
template<typename It, typename Less>
size_t takenFromFirst(It a, size_t na, It b, size_t nb, size_t k, Less less)
{
    size_t lo = k > nb ? k - nb : 0;
    size_t hi = std::min(k, na);
    while (lo < hi) {
        const size_t i = lo + (hi - lo) / 2;
        // a[i] is among the first k when it goes before b[k - i - 1].
        if (!less(b[k - i - 1], a[i]))
            lo = i + 1;
        else
            hi = i;
    }
    return lo;
}

// Stable-sorts `items`: `parts` runs are sorted at the same time, then merged
// pairwise, each merge cut into pieces so that every round keeps all parts
// busy. A merge keeps the earlier run's element first among equal ones.
template<typename T, typename Less>
void stableSortInParts(std::vector<T> &items, int parts, Less less)
{
    parts = std::max(1, parts);
    std::vector<size_t> bounds;
    for (int p = 0; p <= parts; ++p)
        bounds.push_back(items.size() * size_t(p) / size_t(parts));
    runParts(parts, [&](int p) {
        std::stable_sort(items.begin() + qsizetype(bounds[size_t(p)]),
                         items.begin() + qsizetype(bounds[size_t(p) + 1]), less);
    });
    if (parts == 1)
        return;
    std::vector<T> other(items.size());
    std::vector<T> *from = &items;
    std::vector<T> *to = &other;
    while (bounds.size() > 2) {
        const size_t runs = bounds.size() - 1;
        const size_t pairs = (runs + 1) / 2;
        // Each pair's output is cut into pieces of about the same share.
        const size_t piecesPerPair = std::max<size_t>(1, size_t(parts) / pairs);
        runParts(int(pairs * piecesPerPair), [&](int job) {
            const size_t p = size_t(job) / piecesPerPair;
            const size_t piece = size_t(job) % piecesPerPair;
            const size_t lo = bounds[2 * p];
            const size_t mid = bounds[std::min(2 * p + 1, runs)];
            const size_t hi = bounds[std::min(2 * p + 2, runs)];
            const auto a = from->begin() + qsizetype(lo);
            const auto b = from->begin() + qsizetype(mid);
            const size_t na = mid - lo;
            const size_t nb = hi - mid;
            const size_t k0 = (na + nb) * piece / piecesPerPair;
            const size_t k1 = (na + nb) * (piece + 1) / piecesPerPair;
            const size_t i0 = takenFromFirst(a, na, b, nb, k0, less);
            const size_t i1 = takenFromFirst(a, na, b, nb, k1, less);
            std::merge(a + qsizetype(i0), a + qsizetype(i1), b + qsizetype(k0 - i0),
                       b + qsizetype(k1 - i1), to->begin() + qsizetype(lo + k0), less);
        });
        std::vector<size_t> merged;
        for (size_t i = 0; i < runs; i += 2)
            merged.push_back(bounds[i]);
        merged.push_back(bounds[runs]);
        bounds = std::move(merged);
        std::swap(from, to);
    }
    if (from != &items)
        items = std::move(*from);
}

// Runs `job(0)` .. `job(jobs - 1)` on `threads` threads of their own, each
// job taken by the next thread that comes free, and meanwhile calls `done(i)`
// on the calling thread for i = 0, 1, ... in order, each as soon as job i has
// ended. Once `done` returns false, no job starts any more and `done` is not
// called again. Returns when every thread has ended. With one job or no
// thread, the calling thread runs the jobs itself.
inline void runInOrder(int jobs, int threads, const std::function<void(int)> &job,
                       const std::function<bool(int)> &done)
{
    threads = std::min(threads, jobs);
    if (threads < 1 || jobs == 1) {
        for (int i = 0; i < jobs; ++i) {
            job(i);
            if (!done(i))
                return;
        }
        return;
    }
    std::atomic<int> next{0};
    std::atomic<bool> stop{false};
    std::mutex mutex;
    std::condition_variable ended;
    std::vector<char> finished(size_t(jobs), 0);
    const auto work = [&] {
        for (int i = next++; i < jobs && !stop; i = next++) {
            job(i);
            {
                const std::lock_guard<std::mutex> lock(mutex);
                finished[size_t(i)] = 1;
            }
            ended.notify_one();
        }
    };
    std::vector<std::unique_ptr<QThread>> pool;
    for (int t = 0; t < threads; ++t) {
        pool.emplace_back(QThread::create(work));
        pool.back()->start();
    }
    for (int i = 0; i < jobs; ++i) {
        {
            std::unique_lock<std::mutex> lock(mutex);
            ended.wait(lock, [&] { return finished[size_t(i)] != 0; });
        }
        if (!done(i)) {
            stop = true;
            break;
        }
    }
    for (const auto &t : pool)
        t->wait();
}

} // namespace wordlist
