// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "xvfbdisplay.h"

#include <QByteArray>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace TestSupport {

// Runs an Xvfb server as a child process and points this process's environment at it. start()
// forks, the child turns into Xvfb, and the parent learns the display number through a pipe. Qt
// reads these variables when the application object is created, so start() has to come first. The
// destructor ends the child and reaps it.
bool XvfbDisplay::start(int width, int height)
{
    int fds[2];
    if (pipe(fds) != 0) {
        m_error = QStringLiteral("pipe: ") + QString::fromLocal8Bit(strerror(errno));
        return false;
    }
    const QByteArray fd = QByteArray::number(fds[1]);
    const QByteArray screen = QByteArray::number(width) + 'x' + QByteArray::number(height) + "x24";
    m_pid = fork();
    if (m_pid < 0) {
        m_error = QStringLiteral("fork: ") + QString::fromLocal8Bit(strerror(errno));
        close(fds[0]);
        close(fds[1]);
        return false;
    }
    if (m_pid == 0) {
        close(fds[0]);
        const int devnull = open("/dev/null", O_RDWR);
        if (devnull >= 0) {
            dup2(devnull, STDIN_FILENO);
            dup2(devnull, STDOUT_FILENO);
            dup2(devnull, STDERR_FILENO);
        }
        execlp("Xvfb", "Xvfb", "-displayfd", fd.constData(), "-screen", "0", screen.constData(),
               "-nolisten", "tcp", "-nolisten", "unix", static_cast<char *>(nullptr));
        // Reached only if exec failed. _exit skips the exit handlers and buffered output copied
        // from the parent.
        _exit(127);
    }
    // With the parent's write end closed, read() reports end of file as soon as the child is gone,
    // rather than waiting out the time limit.
    close(fds[1]);

    // Xvfb writes the display number and a newline once it accepts clients.
    QByteArray number;
    // The number may arrive in pieces, so reading goes on until the newline. Each round counts as
    // 100 ms, which allows 150 rounds at most.
    for (int waited = 0; waited < 15000 && !number.endsWith('\n');) {
        pollfd p = {fds[0], POLLIN, 0};
        const int ready = poll(&p, 1, 100);
        waited += 100;
        if (ready <= 0)
            continue;
        char buf[32];
        const ssize_t n = read(fds[0], buf, sizeof buf);
        if (n <= 0)
            break;
        number.append(buf, n);
    }
    close(fds[0]);
    number = number.trimmed();
    if (number.isEmpty()) {
        m_error = QStringLiteral("Xvfb did not start (is the xvfb package installed?)");
        // m_pid stays set, so the destructor still ends a child that is running but never
        // answered.
        return false;
    }
    qputenv("DISPLAY", ':' + number);
    qputenv("QT_QPA_PLATFORM", "xcb");
    return true;
}

XvfbDisplay::~XvfbDisplay()
{
    // After a failed fork m_pid is -1, which kill() would take as every process it may signal.
    if (m_pid <= 0)
        return;
    kill(m_pid, SIGTERM);
    int status = 0;
    // Allows 50 waits of 100 ms, about 5 seconds, before SIGKILL.
    for (int i = 0; i < 50; ++i) {
        if (waitpid(m_pid, &status, WNOHANG) == m_pid)
            return;
        usleep(100 * 1000);
    }
    kill(m_pid, SIGKILL);
    waitpid(m_pid, &status, 0);
}

} // namespace TestSupport
