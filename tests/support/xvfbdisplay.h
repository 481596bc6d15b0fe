// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

#include <sys/types.h>

namespace TestSupport {

// A private X server (Xvfb) for a test that must see real windows with the
// installed fonts. start() runs before the application object exists: it
// waits until the server has chosen a free display, then points DISPLAY at it
// and QT_QPA_PLATFORM at "xcb". The server is stopped when this goes out of
// scope, so declare it before the application object.
class XvfbDisplay
{
public:
    XvfbDisplay() = default;
    ~XvfbDisplay();
    XvfbDisplay(const XvfbDisplay &) = delete;
    XvfbDisplay &operator=(const XvfbDisplay &) = delete;

    bool start(int width = 1024, int height = 768);
    QString error() const { return m_error; }

private:
    pid_t m_pid = -1;
    QString m_error;
};

} // namespace TestSupport
