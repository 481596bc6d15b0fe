// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <optional>

#include "app/quitsignals.h"
#include "app/singleinstance.h"

class dictionary;

// What keeps the user's lists safe around the window for the whole run: one
// program per per-user directory, the quit signals that close the window so
// that the list is saved, and the word about a table that a failed closing
// save kept elsewhere.
class ProgramGuard
{
public:
    ProgramGuard();

    // Before the window exists: nullopt when this start runs the program, else
    // the exit status to end with at once (another start has the lists).
    std::optional<int> claim();

    // The window, once made.
    void watch(dictionary *window);

private:
    SingleInstance m_instance;
    std::optional<QuitSignals> m_signals;
};
