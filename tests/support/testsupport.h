// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QMutex>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>

class QWidget;
class dictionary;

namespace TestSupport {

// Runs `act` on the modal widget (message box, file dialog, ...) that the code
// under test is about to open. Set it up *before* the blocking call. If no
// modal widget shows within the time-out nothing is done; a dialog that `act`
// leaves open is rejected so that exec() never hangs.
void whenModalShows(std::function<void(QWidget *)> act, int timeoutMs = 5000);

// Collects the lines written to Qt's debug output while it lives.
class LogCapture
{
public:
    LogCapture();
    ~LogCapture();
    QStringList lines() const;
    void clear();

private:
    static void handler(QtMsgType type, const QMessageLogContext &context, const QString &msg);
};

// Points the program's per-user paths at a fresh directory "<tmp>/dictionary/"
// for one test; restores the old paths when it goes out of scope. The
// per-user directory itself is created unless `create` is false.
class ConfigDirScope
{
public:
    explicit ConfigDirScope(bool create = true);
    ~ConfigDirScope();
    QString dir() const; // ends with "/"
    QString path(const QString &name) const { return dir() + name; }

private:
    QTemporaryDir m_tmp;
    QString m_oldDir;
    QString m_oldFile;
};

// Writes `bytes` to `path`, creating parent directories.
bool writeFile(const QString &path, const QByteArray &bytes);
QByteArray readFile(const QString &path);

} // namespace TestSupport
