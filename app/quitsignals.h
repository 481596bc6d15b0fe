// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QObject>
#include <QPointer>

class QSocketNotifier;
class QWidget;

// SIGTERM (logout, shutdown), SIGHUP (a closed terminal) and SIGINT (Ctrl+C)
// close the main window the way its close button does, so that the list is
// saved as on every close. The handler only writes to a pipe; the event loop
// reads it and does the rest.
class QuitSignals : public QObject
{
    Q_OBJECT

public:
    // Installs the handlers; one object per process.
    explicit QuitSignals(QObject *parent = nullptr);
    ~QuitSignals() override;

    // The window to close; a signal that came before it was set closes it now.
    void setWindow(QWidget *window);

private:
    void quitRequested();

    QSocketNotifier *m_notifier = nullptr;
    QPointer<QWidget> m_window;
    bool m_pending = false;
};
