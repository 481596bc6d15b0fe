// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// What an strace -y log shows of the calls that name files and sync them.
struct Call
{
    QString name; // fsync, fdatasync, rename, linkat, ...
    QString fdPath; // of the synced descriptor
    QString from, to; // of a rename or link
};

// The calls of an strace -y log that succeeded.
QList<Call> parseTrace(const QByteArray &log);
