// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/quitsignals.h"

#include <QApplication>
#include <QSocketNotifier>
#include <QWidget>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace {

int signalPipe[2] = {-1, -1};
const int quitSignals[] = {SIGTERM, SIGHUP, SIGINT};

extern "C" void onQuitSignal(int)
{
    const int saved = errno;
    const char byte = 1;
    // A full pipe already holds a request.
    [[maybe_unused]] const ssize_t n = ::write(signalPipe[1], &byte, 1);
    errno = saved;
}

} // namespace

QuitSignals::QuitSignals(QObject *parent)
    : QObject(parent)
{
    if (signalPipe[0] < 0 && ::pipe2(signalPipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    m_notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, [this] {
        char bytes[64];
        while (::read(signalPipe[0], bytes, sizeof bytes) > 0)
            ;
        quitRequested();
    });
    struct sigaction action = {};
    action.sa_handler = onQuitSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int s : quitSignals)
        sigaction(s, &action, nullptr);
}

QuitSignals::~QuitSignals()
{
    // From here on the signals end the process as they would without us.
    for (const int s : quitSignals)
        std::signal(s, SIG_DFL);
}

void QuitSignals::setWindow(QWidget *window)
{
    m_window = window;
    if (m_pending)
        quitRequested();
}

void QuitSignals::quitRequested()
{
    // Dialogs the window has open are closed first (as with Esc), so that
    // their event loops end; the window closes once control is back in the
    // main loop.
    for (int i = 0; i < 16; ++i) {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal || modal == m_window)
            break;
        modal->close();
    }
    if (!m_window) {
        m_pending = true;
        return;
    }
    m_pending = false;
    QMetaObject::invokeMethod(m_window.data(), &QWidget::close, Qt::QueuedConnection);
}
