// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "training/dayclock.h"

#include <ctime>

namespace training {

namespace {

constexpr qint64 dayMs = 86400000;
constexpr qint64 dayStartMs = 4 * 3600000;
// Local offsets change at quarter hours at the most.
constexpr qint64 bucketMs = 15 * 60000;

qint64 floorDiv(qint64 a, qint64 b)
{
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

} // namespace

DayClock::DayClock()
{
    tzset();
}

qint64 DayClock::offsetMs(qint64 msUtc)
{
    const qint64 bucket = floorDiv(msUtc, bucketMs);
    Slot &slot = cache[size_t(bucket) % cache.size()];
    if (slot.bucket != bucket) {
        const time_t seconds = time_t(bucket * bucketMs / 1000);
        struct tm local;
        slot.offset = localtime_r(&seconds, &local) ? qint64(local.tm_gmtoff) * 1000 : 0;
        slot.bucket = bucket;
    }
    return slot.offset;
}

int DayClock::dayOf(qint64 msUtc)
{
    return int(floorDiv(msUtc + offsetMs(msUtc) - dayStartMs, dayMs));
}

qint64 DayClock::startOfDay(int day)
{
    const qint64 localStart = qint64(day) * dayMs + dayStartMs;
    // the offset at the start itself, found from the offset a little before
    qint64 start = localStart - offsetMs(localStart);
    start = localStart - offsetMs(start);
    return start;
}

} // namespace training
