// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "tracecalls.h"

#include <QRegularExpression>

// Picks the sync, rename and link calls that returned 0 out of an strace log, keeping the log's
// order. Each line is tried against the sync pattern first and then the rename pattern, and a line
// that fits neither is skipped.
QList<Call> parseTrace(const QByteArray &log)
{
    // Needs a process number at the line's start and takes the path from the angle brackets after
    // the descriptor.
    static const QRegularExpression sync(
            QString::fromLatin1(R"re(^\d+\s+(fsync|fdatasync)\(\d+<([^>]*)>.*\)\s+=\s+0$)re"));
    // rename("from", "to"), renameat2(dirfd, "from", dirfd, "to", flags), linkat alike
    static const QRegularExpression rename(QString::fromLatin1(
            R"re(^\d+\s+(rename|renameat2?|linkat)\((?:[^,"]*,\s*)?"([^"]*)",)re"
            R"re(\s*(?:[^,"]*,\s*)?"([^"]*)".*\)\s+=\s+0$)re"));
    QList<Call> calls;
    for (const QByteArray &raw : log.split('\n')) {
        const QString line = QString::fromUtf8(raw);
        if (const auto m = sync.match(line); m.hasMatch())
            calls.append({m.captured(1), m.captured(2), {}, {}});
        else if (const auto r = rename.match(line); r.hasMatch())
            calls.append({r.captured(1), {}, r.captured(2), r.captured(3)});
    }
    return calls;
}
