// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "windowfixture.h"

#include <QTest>

#include "app/dictionary.h"
#include "platform/soundplayer.h"

namespace TestSupport {

// Owns the main window for one test. m_scope is declared before m_window, so the per-user paths
// are already redirected when dictionary::instance() runs, and they are restored only after the
// destructor body has deleted the window.
WindowFixture::WindowFixture()
    : m_window(dictionary::instance())
{ }

WindowFixture::~WindowFixture()
{
    // The recorder holds `this`, so it must not outlive the fixture.
    if (m_recording)
        SoundPlayer::setRecorder({});
    delete m_window;
}

bool WindowFixture::showActive()
{
    m_window->show();
    return QTest::qWaitForWindowActive(m_window);
}

void WindowFixture::recordSounds()
{
    m_recording = true;
    SoundPlayer::setRecorder([this](const QString &path) { played << path; });
}

} // namespace TestSupport
