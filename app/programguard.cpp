// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/programguard.h"

#include <QTimer>

#include "app/dictionary.h"
#include "app/recoverynotice.h"

// Ties the lock and the quit signals to the window: claim() decides before the window exists
// whether this start goes on, and watch() then hands both the window and queues the notices.
ProgramGuard::ProgramGuard()
    : m_instance(configDir)
{ }

std::optional<int> ProgramGuard::claim()
{
    switch (m_instance.claim()) {
    case SingleInstance::Start::First:
        break;
    case SingleInstance::Start::HandedOver:
        return 0;
    case SingleInstance::Start::Blocked:
        return 1;
    }
    // Made before the window: a signal that arrives in between stays pending until watch() sets
    // it.
    m_signals.emplace();
    return std::nullopt;
}

void ProgramGuard::watch(dictionary *window)
{
    m_instance.setWindow(window);
    if (m_signals)
        m_signals->setWindow(window);
    // once the window shows
    QTimer::singleShot(0, window, [window] {
        announceKeptCopies(window);
        announceRecoveryFiles(window);
    });
}
