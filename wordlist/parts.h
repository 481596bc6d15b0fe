// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QFuture>
#include <QThread>
#include <QtConcurrent/QtConcurrentMap>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <atomic>
#include <functional>
#include <memory>
#include <numeric>
#include <optional>
#include <utility>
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

// The items part `part` of `parts` takes of `count` items, as [first, last):
// consecutive runs of nearly the same size, in order.
template<typename Size>
std::pair<Size, Size> partBounds(Size count, int part, int parts)
{
    return {Size(qint64(count) * part / parts), Size(qint64(count) * (part + 1) / parts)};
}

// The thread sanitizer cannot see into Qt's own libraries, through whose locks
// the pool's threads take their jobs. What the calling thread writes while it
// hands jobs to the pool (QtConcurrent's own bookkeeping, built into our code
// from its templates) is therefore kept from it; every job takes what the
// caller wrote before from `JobFence`, and hands what it wrote back through
// it, so that every access of the jobs themselves is still checked.
#if defined(__SANITIZE_THREAD__)
#define TRENIVO_THREAD_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define TRENIVO_THREAD_SANITIZER 1
#endif
#endif
#ifdef TRENIVO_THREAD_SANITIZER
extern "C" void AnnotateIgnoreWritesBegin(const char *file, int line);
extern "C" void AnnotateIgnoreWritesEnd(const char *file, int line);
#endif

template<typename Start>
auto handToPool(Start start)
{
#ifdef TRENIVO_THREAD_SANITIZER
    AnnotateIgnoreWritesBegin(__FILE__, __LINE__);
    auto future = start();
    AnnotateIgnoreWritesEnd(__FILE__, __LINE__);
    return future;
#else
    return start();
#endif
}

class JobFence
{
public:
    void beforeJobs() { m_count.fetch_add(1, std::memory_order_release); }
    void jobStarts() const { (void)m_count.load(std::memory_order_acquire); }
    void jobEnds() { m_count.fetch_add(1, std::memory_order_acq_rel); }
    void afterJobs() const { (void)m_count.load(std::memory_order_acquire); }

private:
    std::atomic<int> m_count{0};
};

// A value made on the thread pool for the thread that asked for it. The value
// passes through a `JobFence` rather than through QFuture's result store, whose
// locks the thread sanitizer cannot see either; `future()` still tells a
// watcher when it is ready.
template<typename T>
class PoolTask
{
public:
    PoolTask() = default;
    template<typename Make>
    explicit PoolTask(Make make)
        : m_state(std::make_shared<State>())
    {
        m_state->fence.beforeJobs();
        m_done = handToPool([state = m_state, make = std::move(make)]() mutable {
            return QtConcurrent::run([state, make = std::move(make)]() mutable {
                state->fence.jobStarts();
                state->value = make();
                state->fence.jobEnds();
            });
        });
    }

    bool isValid() const { return m_state != nullptr; }
    const QFuture<void> &future() const { return m_done; }

    void waitForFinished()
    {
        if (!m_state)
            return;
        m_done.waitForFinished();
        m_state->fence.afterJobs();
    }

    // Waits for the value and hands it over; the task is empty afterwards.
    T take()
    {
        waitForFinished();
        T value = std::move(*m_state->value);
        m_state.reset();
        m_done = {};
        return value;
    }

private:
    struct State
    {
        JobFence fence;
        std::optional<T> value;
    };
    std::shared_ptr<State> m_state;
    QFuture<void> m_done;
};

// Runs `job(0)` .. `job(parts - 1)` at the same time, the first on the calling
// thread and the others on the thread pool, and returns when all are done.
inline void runParts(int parts, const std::function<void(int)> &job)
{
    if (parts <= 1) {
        if (parts == 1)
            job(0);
        return;
    }
    JobFence fence;
    fence.beforeJobs();
    std::vector<int> others;
    QFuture<void> rest = handToPool([&] {
        others.resize(size_t(parts - 1));
        std::iota(others.begin(), others.end(), 1);
        return QtConcurrent::map(others, [&](int &part) {
            fence.jobStarts();
            job(part);
            fence.jobEnds();
        });
    });
    job(0);
    rest.waitForFinished();
    fence.afterJobs();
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

// Runs `job(0)` .. `job(jobs - 1)` on the thread pool, at most `threads` at
// the same time, and meanwhile calls `done(i)` on the calling thread for
// i = 0, 1, ... in order, each as soon as job i has ended. Once `done` returns
// false, no job starts any more and `done` is not called again. Returns when
// every job that started has ended. With one job or no thread, the calling
// thread runs the jobs itself.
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
    std::atomic<bool> stop{false};
    JobFence fence;
    std::vector<QFuture<void>> running;
    running.reserve(size_t(jobs));
    const auto startNext = [&] {
        const int i = int(running.size());
        fence.beforeJobs();
        running.push_back(handToPool([&] {
            return QtConcurrent::run([&, i] {
                fence.jobStarts();
                if (!stop)
                    job(i);
                fence.jobEnds();
            });
        }));
    };
    while (int(running.size()) < threads)
        startNext();
    for (int i = 0; i < jobs; ++i) {
        running[size_t(i)].waitForFinished();
        fence.afterJobs();
        if (!done(i)) {
            stop = true;
            break;
        }
        if (int(running.size()) < jobs)
            startNext();
    }
    for (QFuture<void> &f : running)
        f.waitForFinished();
    fence.afterJobs();
}

} // namespace wordlist
