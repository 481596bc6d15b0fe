// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "realprogram.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <QThread>

#include <fcntl.h>
#include <unistd.h>

#include "domreference.h"
#include "testsupport.h"

namespace TestSupport {

// Runs the built program as a separate process and observes it from outside, through its files,
// its lock and its window. The environment from userEnvironment() can be passed through
// VirtualDisplay::on() to put the program on a private X server. The VirtualDisplay constructor
// blocks until Xvfb has reported its display number or failed, so isValid() has to be checked
// before the display is used. The window helpers run external X tools and poll against deadlines,
// since nothing signals the test when a window appears.
QString programPath()
{
    return QStringLiteral(TRENIVO_BINARY_DIR "/trenivo");
}

QProcessEnvironment userEnvironment(const QString &home)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Inherited XDG paths would take precedence over HOME and lead the program to the directories
    // of whoever runs the tests.
    for (const char *name : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME",
                             "XDG_STATE_HOME", "XDG_RUNTIME_DIR"})
        env.remove(QString::fromLatin1(name));
    if (home.isNull())
        return env;
    QDir().mkpath(home + QStringLiteral("/run"));
    // The XDG rules require a runtime directory that only its owner can access, mode 0700.
    QFile::setPermissions(home + QStringLiteral("/run"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    env.insert(QStringLiteral("HOME"), home);
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home + QStringLiteral("/run"));
    return env;
}

QMap<QString, QString> treeState(const QString &dir)
{
    QMap<QString, QString> state;
    // Hidden brings in dot directories such as .config; System brings in sockets, pipes and broken
    // links.
    QDirIterator it(dir, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info(it.next());
        // A directory's size depends on the file system, so it is entered as 0; entries added or
        // removed still show in its modification time.
        state.insert(info.filePath(), QStringLiteral("%1 %2")
                                              .arg(info.isDir() ? 0 : info.size())
                                              .arg(info.lastModified().toMSecsSinceEpoch()));
    }
    return state;
}

QByteArray oneRowList()
{
    return listFile("utf8", "<words>\n <sk>dom</sk>\n <en>house</en>\n</words>\n");
}

qint64 lockHolder(const QString &dir)
{
    // Empty content splits into one empty line, which converts to 0, as does a first line that is
    // not a number.
    const QList<QByteArray> lines = readFile(dir + QStringLiteral("trenivo.lock")).split('\n');
    return lines.isEmpty() ? 0 : lines.first().toLongLong();
}

bool waitForLockHolder(const QString &dir, qint64 pid, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    // The holder is read before the deadline is tested, so even a time-out of 0 checks once. A pid
    // of 0 waits for the lock to have no holder.
    while (lockHolder(dir) != pid) {
        if (deadline.hasExpired())
            return false;
        QThread::msleep(50);
    }
    return true;
}

void stopProgram(QProcess &p)
{
    if (p.state() == QProcess::NotRunning)
        return;
    p.terminate();
    if (!p.waitForFinished(15000))
        p.kill();
    p.waitForFinished(5000);
}

VirtualDisplay::VirtualDisplay()
{
    // Xvfb writes the number of the display it found free to the descriptor.
    int fds[2];
    // Close-on-exec keeps both ends out of other child processes; a stray copy of the write end
    // would hide the end of file when Xvfb exits.
    if (::pipe2(fds, O_CLOEXEC) != 0)
        return;
    // Runs in the child before exec. dup2() gives a descriptor 3 without the close-on-exec flag,
    // but does nothing if the write end already is 3, so there the flag is cleared by hand.
    m_server.setChildProcessModifier([fds] {
        if (fds[1] == 3)
            ::fcntl(3, F_SETFD, 0);
        else
            ::dup2(fds[1], 3);
    });
    m_server.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_server.start(QStringLiteral("Xvfb"),
                   {QStringLiteral("-displayfd"), QStringLiteral("3"), QStringLiteral("-screen"),
                    QStringLiteral("0"), QStringLiteral("1024x768x24"), QStringLiteral("-nolisten"),
                    QStringLiteral("tcp")});
    ::close(fds[1]);
    QByteArray number;
    if (m_server.waitForStarted(10000)) {
        QDeadlineTimer deadline(15000);
        char c;
        ::fcntl(fds[0], F_SETFL, O_NONBLOCK);
        while (!deadline.hasExpired() && !number.endsWith('\n')) {
            // 1 is a byte of the number. 0 means that the last write end is closed, the parent's
            // own having been closed above, so the server has gone. Otherwise nothing has arrived
            // yet, and the non-blocking read lets the loop keep its deadline.
            const ssize_t n = ::read(fds[0], &c, 1);
            if (n == 1)
                number += c;
            else if (n == 0)
                break;
            else
                QThread::msleep(20);
        }
    }
    ::close(fds[0]);
    if (number.trimmed().isEmpty())
        return;
    // "12\n" becomes ":12". On the failure paths m_display stays empty, which is what isValid()
    // tests.
    m_display = QLatin1Char(':') + QString::fromLatin1(number.trimmed());
}

VirtualDisplay::~VirtualDisplay()
{
    if (m_server.state() != QProcess::NotRunning) {
        m_server.terminate();
        if (!m_server.waitForFinished(5000))
            m_server.kill();
        m_server.waitForFinished(5000);
    }
}

QProcessEnvironment VirtualDisplay::on(QProcessEnvironment env) const
{
    env.insert(QStringLiteral("DISPLAY"), m_display);
    // Naming the platform and removing the Wayland socket keeps the window off the desktop session
    // the tests may run in.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    return env;
}

QByteArray VirtualDisplay::xdotool(const QStringList &args) const
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), m_display);
    p.setProcessEnvironment(env);
    p.start(QStringLiteral("xdotool"), args);
    if (!p.waitForFinished(10000) || p.exitStatus() != QProcess::NormalExit) {
        p.kill();
        p.waitForFinished(1000);
        return QByteArray();
    }
    QByteArray out = p.readAllStandardOutput();
    // "search" ends with 1 when it finds nothing
    if (p.exitCode() != 0 && !(args.value(0) == QStringLiteral("search") && p.exitCode() == 1))
        return QByteArray();
    // Callers tell failure by isNull(), so a command that succeeds without output, such as a key
    // press, has to return an empty array that is not null.
    return out.isNull() ? QByteArray("") : out;
}

QStringList VirtualDisplay::windowsOf(qint64 pid) const
{
    // --all demands that both the pid and the name match, and the anchors leave out windows whose
    // titles merely contain the name. A failed call gives an empty list.
    const QByteArray out =
            xdotool({QStringLiteral("search"), QStringLiteral("--all"),
                     QStringLiteral("--onlyvisible"), QStringLiteral("--pid"), QString::number(pid),
                     QStringLiteral("--name"), QStringLiteral("^Trenivo$")});
    return QString::fromLatin1(out).split(u'\n', Qt::SkipEmptyParts);
}

QString VirtualDisplay::waitForWindow(qint64 pid, int timeoutMs) const
{
    QDeadlineTimer deadline(timeoutMs);
    while (!deadline.hasExpired()) {
        const QStringList w = windowsOf(pid);
        if (!w.isEmpty())
            return w.first();
        QThread::msleep(100);
    }
    return QString();
}

QStringList VirtualDisplay::stacking() const
{
    // xwininfo lists the children of the root window topmost first.
    QProcess p;
    p.start(QStringLiteral("xwininfo"), {QStringLiteral("-display"), m_display,
                                         QStringLiteral("-root"), QStringLiteral("-children")});
    if (!p.waitForFinished(10000))
        return {};
    QStringList ids;
    for (const QByteArray &line : p.readAllStandardOutput().split('\n')) {
        const QByteArray t = line.trimmed();
        // xwininfo prints ids in hexadecimal and xdotool in decimal; 0x200007 becomes "2097159",
        // so the ids can be compared with those of windowsOf().
        if (t.startsWith("0x") && t.contains(" \"Trenivo\": "))
            ids.append(QString::number(t.left(t.indexOf(' ')).toULongLong(nullptr, 16)));
    }
    return ids;
}

bool VirtualDisplay::editWord(const QString &wid, const QString &word,
                              const QString &replacement) const
{
    // The "Add words" tab, at the top left of the window; the click gives the
    // window the keyboard (there is no window manager), typing goes to the
    // search field, which makes the cell found current; Tab goes on to the
    // table, where typing edits that cell and Return ends the edit.
    if (xdotool({QStringLiteral("mousemove"), QStringLiteral("--window"), wid,
                 QStringLiteral("123"), QStringLiteral("21"), QStringLiteral("click"),
                 QStringLiteral("1")})
                .isNull())
        return false;
    QDeadlineTimer deadline(15000);
    // The typing below names no window and goes to whichever has the focus, so it must not start
    // earlier. wid has to be decimal, as xdotool prints it.
    while (xdotool({QStringLiteral("getwindowfocus")}).trimmed() != wid.toLatin1()) {
        if (deadline.hasExpired())
            return false;
        QThread::msleep(50);
    }
    QThread::msleep(300); // the page switch that follows the click
    // The first command that fails stops the rest. True means that all of them ran, not that the
    // cell was changed.
    const bool ok = !xdotool({QStringLiteral("type"), word}).isNull()
                    && !xdotool({QStringLiteral("key"), QStringLiteral("Tab")}).isNull()
                    && !xdotool({QStringLiteral("type"), replacement}).isNull()
                    && !xdotool({QStringLiteral("key"), QStringLiteral("Return")}).isNull();
    QThread::msleep(1000);
    return ok;
}

} // namespace TestSupport
