// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QStringList>

#include "testsupport.h"

class dictionary;

namespace TestSupport {

// The main window of one test: a fresh per-user directory and the window
// created in it; with recordSounds(), the sounds it plays are collected
// instead of played. The window, the recorder and the directory go with the
// fixture, in that order.
class WindowFixture
{
public:
    WindowFixture();
    ~WindowFixture();
    WindowFixture(const WindowFixture &) = delete;
    WindowFixture &operator=(const WindowFixture &) = delete;

    dictionary *window() const { return m_window; }
    const ConfigDirScope &scope() const { return m_scope; }

    // Shows the window; false unless it became the active window.
    [[nodiscard]] bool showActive();

    // From now on the player hands every path to `played` instead of playing it.
    void recordSounds();
    QStringList played;

private:
    ConfigDirScope m_scope;
    dictionary *m_window = nullptr;
    bool m_recording = false;
};

} // namespace TestSupport
