// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QtGlobal>

#include <array>

namespace training {

// The learner's days: a day starts at 04:00 local time, as in Anki, so that a
// late evening's reviews belong to that evening. Days are numbered from the
// local date 1970-01-01. The local offsets are cached: a history of a
// million reviews asks for the day of each.
class DayClock
{
public:
    DayClock();

    int dayOf(qint64 msUtc);
    // The time at which `day` starts.
    qint64 startOfDay(int day);

private:
    qint64 offsetMs(qint64 msUtc);

    struct Slot
    {
        qint64 bucket = -1;
        qint64 offset = 0;
    };
    std::array<Slot, 1024> cache;
};

} // namespace training
