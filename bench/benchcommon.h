// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <QStringList>

#include <chrono>

// What the benchmark's rows share: the lists made for them and the clock.
namespace bench {

using Clock = std::chrono::steady_clock;

inline const QStringList encodingNames = {QStringLiteral("windows-1250"),
                                          QStringLiteral("iso8859-2"), QStringLiteral("utf8")};

inline QString workDir;

inline QString listPath(int rows, const QString &encoding)
{
    return workDir + QStringLiteral("/lists/%1-%2.xml").arg(rows).arg(encoding);
}

// The same rows as another program writes them (see writeForeignList).
inline QString foreignListPath(int rows)
{
    return workDir + QStringLiteral("/lists/%1-foreign.xml").arg(rows);
}

// The display of the X server the window-system rows run on; empty without one.
inline QString xDisplay;

inline double seconds(Clock::time_point a, Clock::time_point b)
{
    return std::chrono::duration<double>(b - a).count();
}

} // namespace bench
