// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QStringList>

namespace words {

// The exit statuses of the command.
enum ExitStatus {
    Success = 0,
    Failure = 1, // also: check found something
    ProgramRunning = 2, // the lists are in use; nothing was written
    Interrupted = 130,
    UsageError = 64,
};

// Runs `trenivo-words` with its arguments (the first is the program's name).
int run(const QStringList &arguments);

} // namespace words
