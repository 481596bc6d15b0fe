// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "testsupport.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTimer>

#include "app/dictionary.h"

namespace TestSupport {

// Lets a test answer modal dialogs, capture debug output, redirect the per-user paths and handle
// small files. The dialog helper polls with a timer, which fires inside the dialog's own event
// loop while the tested code is blocked. LogCapture and ConfigDirScope both work by replacing
// global state and putting it back in their destructors, so scopes of either kind must end in the
// reverse order of their creation, and two LogCaptures must not overlap.
void whenModalShows(std::function<void(QWidget *)> act, int timeoutMs)
{
    auto *timer = new QTimer(qApp);
    QDeadlineTimer deadline(timeoutMs);
    // The lambda holds copies of `act` and the deadline, since this function has returned long
    // before the timer fires.
    QObject::connect(timer, &QTimer::timeout, timer, [=] {
        QWidget *w = QApplication::activeModalWidget();
        // the main window is application-modal itself; wait for something on top of it
        if (w && qobject_cast<dictionary *>(w))
            w = nullptr;
        if (!w && !deadline.hasExpired())
            return;
        // Stopped before `act` runs: `act` may spin an event loop itself, and another tick would
        // then call it a second time.
        timer->stop();
        timer->deleteLater();
        if (!w)
            return;
        act(w);
        if (auto *d = qobject_cast<QDialog *>(w); d && d->isVisible())
            d->reject();
    });
    timer->start(10);
}

namespace {
// The message handler is static and has no object to reach, so its state lives here; logLock
// guards the list.
QMutex logLock;
QStringList *logLines = nullptr;
QtMessageHandler previousHandler = nullptr;
} // namespace

LogCapture::LogCapture()
{
    QMutexLocker locker(&logLock);
    logLines = new QStringList;
    previousHandler = qInstallMessageHandler(&LogCapture::handler);
}

LogCapture::~LogCapture()
{
    // The handler goes before the list does. A call already under way then finds either the list
    // or null, never a deleted list.
    qInstallMessageHandler(previousHandler);
    QMutexLocker locker(&logLock);
    delete logLines;
    logLines = nullptr;
}

QStringList LogCapture::lines() const
{
    QMutexLocker locker(&logLock);
    if (!logLines)
        return {};
    // a list of its own: the handler may append from another thread while the
    // caller still holds the copy
    QStringList copy = *logLines;
    copy.detach();
    return copy;
}

void LogCapture::clear()
{
    QMutexLocker locker(&logLock);
    if (logLines)
        logLines->clear();
}

void LogCapture::handler(QtMsgType type, const QMessageLogContext &context, const QString &msg)
{
    {
        // The lock ends with this block, so the previous handler runs without it and cannot hold
        // up lines() or clear().
        QMutexLocker locker(&logLock);
        // Debug lines are kept and go no further; warnings and worse still reach the previous
        // handler.
        if (type == QtDebugMsg && logLines) {
            logLines->append(msg);
            return;
        }
    }
    if (previousHandler)
        previousHandler(type, context, msg);
}

ConfigDirScope::ConfigDirScope(bool create)
    : m_oldDir(configDir),
      m_oldFile(configFile)
{
    // The initialiser list has already saved the old values, so they can be overwritten here.
    configDir = m_tmp.path() + QStringLiteral("/dictionary/");
    configFile = configDir + QStringLiteral("config.ini");
    if (create)
        QDir().mkpath(configDir);
}

ConfigDirScope::~ConfigDirScope()
{
    // Members are destroyed after this body, so the old paths are back before m_tmp removes its
    // directory.
    configDir = m_oldDir;
    configFile = m_oldFile;
}

QString ConfigDirScope::dir() const
{
    return configDir;
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    return f.write(bytes) == bytes.size();
}

QByteArray readFile(const QString &path)
{
    QFile f(path);
    // A file that cannot be opened gives the same empty result as an empty one.
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

} // namespace TestSupport
