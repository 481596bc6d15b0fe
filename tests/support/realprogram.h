// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QMap>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

// The program as built, started as a process of its own for a user whose home
// is a directory of the test's, optionally on an X server of the test's own.
namespace TestSupport {

// The built program (the executable, not the launcher).
QString programPath();

// The test's environment with the home and the XDG directories of a user
// whose home is `home` (created, with its runtime directory); a null `home`
// leaves HOME unset.
QProcessEnvironment userEnvironment(const QString &home);

// Every file and directory under `dir` with its size and modification time,
// to tell whether anything was written there.
QMap<QString, QString> treeState(const QString &dir);

// A list file of one row ("dom", "house").
QByteArray oneRowList();

// The process id in the lock file of `dir`, 0 when there is none.
qint64 lockHolder(const QString &dir);

// Waits up to `timeoutMs` for process `pid` to hold the lock of `dir`.
bool waitForLockHolder(const QString &dir, qint64 pid, int timeoutMs);

// Asks `p` to end, and kills it when it does not.
void stopProgram(QProcess &p);

// A private X server (Xvfb) and the xdotool commands the tests drive the
// program's window with.
class VirtualDisplay
{
public:
    VirtualDisplay();
    ~VirtualDisplay();
    bool isValid() const { return !m_display.isEmpty(); }
    QString display() const { return m_display; }

    // `env` set up to show windows on this server.
    QProcessEnvironment on(QProcessEnvironment env) const;

    // The visible main windows ("Trenivo") of process `pid`.
    QStringList windowsOf(qint64 pid) const;
    // Waits up to `timeoutMs` for the main window of `pid`; empty if none.
    QString waitForWindow(qint64 pid, int timeoutMs = 20000) const;
    // The ids of all main windows, the topmost first.
    QStringList stacking() const;

    // Runs xdotool; its output, or a null array when it failed.
    QByteArray xdotool(const QStringList &args) const;

    // In the window `wid`: the editor's page, the search for `word`, and the
    // cell found edited to `replacement`. Waits a moment for the window to
    // take it in.
    bool editWord(const QString &wid, const QString &word, const QString &replacement) const;

private:
    QProcess m_server;
    QString m_display;
};

} // namespace TestSupport
