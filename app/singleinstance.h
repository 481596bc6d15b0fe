// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include "wordlist/userlock.h"

class QLocalServer;
class QWidget;

// One program per per-user directory. The first start holds the directory's
// lock for its whole run and listens for later starts; a later start asks it
// to bring its window to the front and ends without touching any file.
class SingleInstance : public QObject
{
    Q_OBJECT

public:
    enum class Start {
        First, // this start runs the program
        HandedOver, // the running program was asked to come to the front: end with 0
        Blocked // another tool holds the lock and did not let go: end with 1
    };

    // `userDirectory` ends with "/".
    explicit SingleInstance(const QString &userDirectory, QObject *parent = nullptr);
    ~SingleInstance() override;

    // Takes the lock, or hands over to the program that has it. Waits a few
    // seconds at most, for a program that has the lock but is not listening
    // yet or a tool that is writing a list.
    Start claim();

    // The window that later starts bring to the front.
    void setWindow(QWidget *window) { m_window = window; }

private:
    void listen();
    void bringToFront();
    QString serverName() const;

    QString m_dir;
    wordlist::UserLock m_lock;
    QLocalServer *m_server = nullptr;
    QPointer<QWidget> m_window;
};
