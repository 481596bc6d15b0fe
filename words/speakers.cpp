// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "words/speakers.h"

#include <QThreadPool>
#include <QtEndian>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <optional>

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include "words/speech.h"
#include "words/textfile.h"

namespace words {

namespace {

// Speaks texts in forked child processes and gathers their results over pipes. Each child has a
// task pipe, which carries 4-byte little-endian indexes into the task list, and a report pipe,
// which carries a 12-byte header and an error text. Speakers gives a child one index at a time,
// polls the report pipes in wait() and hands the next index to whichever child has answered.
// Closing a task pipe is the only order to stop: the child sees its end, exits, and thereby closes
// its report pipe, which tells the parent to reap it. start() comes first, then wait() repeatedly
// until finished().
bool writeAll(int fd, const QByteArray &bytes)
{
    for (qsizetype at = 0; at < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.constData() + at, size_t(bytes.size() - at));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        at += n;
    }
    return true;
}

QByteArray number(quint32 value)
{
    char b[4];
    qToLittleEndian(value, b);
    return QByteArray(b, 4);
}

// The next task's number, or nothing at the end of the pipe.
std::optional<quint32> readTask(int fd)
{
    char b[4];
    size_t got = 0;
    // A pipe may deliver fewer bytes than asked for, so the four are gathered over several reads.
    // An end in the middle of a number counts as the end of the tasks.
    while (got < sizeof b) {
        const ssize_t n = ::read(fd, b + got, sizeof b - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return std::nullopt;
        got += size_t(n);
    }
    return qFromLittleEndian<quint32>(b);
}

// A child's life: speaks each task it is given until its task pipe ends.
[[noreturn]] void speakerMain(int tasksFd, int reportsFd, const std::vector<SpeakTask> &tasks,
                              const QString &englishVoice)
{
    // The parent decides when to stop: a Ctrl-C reaches the whole group.
    for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGPIPE})
        std::signal(signal, SIG_IGN);
    // Nothing of the parent's stays open here (its lock above all).
    const long maxFd = std::min(sysconf(_SC_OPEN_MAX), 65536L);
    // The copies inherited by fork include the parent's write ends of the pipes of children
    // started earlier. Were one left open here, that other child would not see its task pipe end
    // when the parent closes it. O_CLOEXEC does not help, as nothing is executed.
    for (int fd = 3; fd < maxFd; ++fd) {
        if (fd != tasksFd && fd != reportsFd)
            ::close(fd);
    }
    Speech speech;
    std::optional<bool> voiceIsEnglish;
    while (const std::optional<quint32> index = readTask(tasksFd)) {
        // The task list is the copy this process got at the fork, so an index is all that has to
        // cross the pipe. One outside the list ends the child.
        if (*index >= tasks.size())
            break;
        const SpeakTask &task = tasks[*index];
        QString error;
        bool ok = speech.isReady();
        // An empty optional equals neither true nor false, so the first task always chooses a
        // voice. Later ones do so only when the language changes.
        if (ok && voiceIsEnglish != task.english) {
            ok = speech.setVoice(task.english ? englishVoice : QStringLiteral("sk"));
            voiceIsEnglish = task.english;
        }
        QByteArray wav;
        if (ok)
            wav = speech.wav(task.text);
        // From here an empty `wav` stands for failure: it is empty if synthesis gave nothing, and
        // it is cleared if the file could not be written. The report's ok field is derived from
        // it.
        if (wav.isEmpty())
            error = speech.error();
        else if (!writeWholeFile(task.path, wav, error, task.overwrite))
            wav.clear();
        const QByteArray message = error.toUtf8();
        // The report is three 32-bit numbers (task, 1 or 0, length of the error in bytes) and then
        // the error in UTF-8. For task 7 failing with a 5-byte error that is 7, 0, 5 and the text,
        // 17 bytes. A failed write means the parent no longer reads, so the child ends.
        if (!writeAll(reportsFd, number(*index) + number(wav.isEmpty() ? 0 : 1)
                                         + number(quint32(message.size())) + message))
            break;
    }
    ::_exit(0);
}

// The error of the child's last read, when it ends.
QString readAll(int fd)
{
    // The bytes are decoded only once all are there, as a read may end in the middle of a UTF-8
    // character.
    QByteArray bytes;
    char buffer[1024];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        bytes.append(buffer, n);
    }
    return QString::fromUtf8(bytes);
}

// A child forked while another thread of this process holds a lock (the
// thread pool's, hashing the list just read, inside malloc or a mutex) starts
// with that lock held and no thread to release it, and hangs at its first use.
// The pool's threads are ended first, so that the child is forked from the
// only thread there is.
pid_t forkAlone()
{
    QThreadPool::globalInstance()->waitForDone();
    return ::fork();
}

} // namespace

// The child sends back the first problem it meets, or nothing when every voice could be chosen. An
// empty answer therefore means success, but only together with a clean exit.
bool voicesThere(const QStringList &voices, QString &error)
{
    int answer[2];
    if (::pipe2(answer, O_CLOEXEC) != 0) {
        error = QStringLiteral("cannot start a process to speak in");
        return false;
    }
    const pid_t pid = forkAlone();
    if (pid == 0) {
        ::close(answer[0]);
        Speech speech;
        QString problem = speech.error();
        for (const QString &voice : voices) {
            if (problem.isEmpty() && !speech.setVoice(voice))
                problem = speech.error();
        }
        // The child leaves with _exit, so it runs neither the destructors nor the exit handlers it
        // inherited from the parent.
        writeAll(answer[1], problem.toUtf8());
        ::_exit(0);
    }
    ::close(answer[1]);
    if (pid < 0) {
        ::close(answer[0]);
        error = QStringLiteral("cannot start a process to speak in");
        return false;
    }
    // This read ends because the parent has closed its own write end above, leaving the child's as
    // the last. Reading before waitpid also keeps a long message from blocking the child on a full
    // pipe while the parent waits for it.
    error = readAll(answer[0]);
    ::close(answer[0]);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) { }
    // A child that crashed before writing leaves an empty answer too, so its exit status tells the
    // two apart.
    if (error.isEmpty() && !(WIFEXITED(status) && WEXITSTATUS(status) == 0))
        error = QStringLiteral("espeak-ng cannot start");
    return error.isEmpty();
}

int speakersForCores()
{
    const long cores = sysconf(_SC_NPROCESSORS_ONLN);
    // sysconf gives -1 when it cannot tell, and then one child is used.
    return cores > 0 ? int(cores) : 1;
}

// The list is kept by reference, so the caller's vector must outlive this object and stay
// unchanged while children work from their copies.
Speakers::Speakers(const std::vector<SpeakTask> &tasks, const QString &englishVoice)
    : m_tasks(tasks),
      m_englishVoice(englishVoice)
{ }

Speakers::~Speakers()
{
    // All task pipes are closed before the first child is waited for, so the children wind down
    // side by side. end() then closes each report pipe and blocks until that child has exited.
    stop();
    for (Child &child : m_children)
        end(child);
}

bool Speakers::start(int count, QString &error)
{
    // At least one child and at most one per task: 8 asked for with 3 tasks gives 3, 0 asked for
    // gives 1. With no tasks the count is 0, and start() succeeds without children.
    count = int(std::min<size_t>(size_t(std::max(count, 1)), m_tasks.size()));
    for (int i = 0; i < count; ++i) {
        int tasks[2];
        int reports[2];
        if (::pipe2(tasks, O_CLOEXEC) != 0)
            break;
        if (::pipe2(reports, O_CLOEXEC) != 0) {
            ::close(tasks[0]);
            ::close(tasks[1]);
            // A failure here or at the fork is not fatal if earlier children have started: the
            // work goes on with those. Only having none at all is reported as an error.
            break;
        }
        const pid_t pid = forkAlone();
        if (pid == 0) {
            ::close(tasks[1]);
            ::close(reports[0]);
            // This never returns, so the child cannot run on into the loop and fork children of
            // its own.
            speakerMain(tasks[0], reports[1], m_tasks, m_englishVoice);
        }
        ::close(tasks[0]);
        ::close(reports[1]);
        if (pid < 0) {
            ::close(tasks[1]);
            ::close(reports[0]);
            break;
        }
        ::fcntl(reports[0], F_SETFL, O_NONBLOCK);
        // The report end was made non-blocking so that readReports() can empty it and return. The
        // task end still blocks, but a child holds at most one unanswered task.
        m_children.push_back(Child{pid, tasks[1], reports[0], false, {}});
    }
    if (m_children.empty() && !m_tasks.empty()) {
        error = QStringLiteral("cannot start a process to speak in");
        return false;
    }
    return true;
}

void Speakers::handOut(Child &child)
{
    if (child.busy || child.tasks < 0)
        return;
    // When nothing is left to give, or the child cannot be written to, closing its pipe lets it
    // end. A failed write leaves m_next as it was, so another child gets that task.
    if (m_stopped || m_next >= m_tasks.size() || !writeAll(child.tasks, number(quint32(m_next)))) {
        ::close(child.tasks);
        child.tasks = -1;
        return;
    }
    child.busy = true;
    if (handedOut)
        handedOut(m_next);
    ++m_next;
}

void Speakers::readReports(Child &child, std::vector<SpeakReport> &reports)
{
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(child.reports, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && errno == EAGAIN)
            break;
        if (n <= 0) { // the child has ended
            // end() leaves `pending` alone, so reports that arrived just before the child ended
            // are still taken apart below.
            end(child);
            break;
        }
        child.pending.append(buffer, n);
    }
    while (child.pending.size() >= 12) {
        const quint32 length = qFromLittleEndian<quint32>(child.pending.constData() + 8);
        // A report is taken only when whole: with a length of 5 it needs 17 bytes, and with 15
        // there it stays in `pending` for the next call.
        if (child.pending.size() < 12 + qsizetype(length))
            break;
        SpeakReport report;
        report.task = qFromLittleEndian<quint32>(child.pending.constData());
        report.ok = qFromLittleEndian<quint32>(child.pending.constData() + 4) != 0;
        report.error = QString::fromUtf8(child.pending.mid(12, qsizetype(length)));
        child.pending.remove(0, 12 + qsizetype(length));
        child.busy = false;
        if (report.task < m_tasks.size())
            reports.push_back(report);
    }
}

std::vector<SpeakReport> Speakers::wait(int ms)
{
    std::vector<SpeakReport> reports;
    std::vector<pollfd> polled;
    // On the first call this gives every child its first task. After stop() or the last task it
    // has nothing to give. Children that have ended are left out of the poll.
    for (Child &child : m_children) {
        handOut(child);
        if (child.reports >= 0)
            polled.push_back({child.reports, POLLIN, 0});
    }
    // A timeout gives 0 and a signal -1; both return no reports and leave the children as they
    // are.
    if (polled.empty() || ::poll(polled.data(), nfds_t(polled.size()), ms) <= 0)
        return reports;
    // Children with nothing to say are read as well, which costs one read that fails with EAGAIN.
    for (Child &child : m_children) {
        if (child.reports >= 0)
            readReports(child, reports);
    }
    // Children that have just reported get their next task now instead of idling until the caller
    // comes back.
    for (Child &child : m_children)
        handOut(child);
    return reports;
}

void Speakers::stop()
{
    m_stopped = true;
    for (Child &child : m_children) {
        if (child.tasks >= 0) {
            ::close(child.tasks);
            child.tasks = -1;
        }
    }
}

bool Speakers::finished() const
{
    // Only end() sets pid to -1, and it does so after the child is reaped. With no children the
    // answer is true.
    return std::all_of(m_children.cbegin(), m_children.cend(),
                       [](const Child &child) { return child.pid < 0; });
}

// May be called again for the same child: the descriptors and the pid are set to -1, so nothing is
// closed or waited for twice. waitpid blocks until the child exits.
void Speakers::end(Child &child)
{
    if (child.tasks >= 0)
        ::close(child.tasks);
    if (child.reports >= 0)
        ::close(child.reports);
    child.tasks = child.reports = -1;
    if (child.pid > 0) {
        while (::waitpid(child.pid, nullptr, 0) < 0 && errno == EINTR) { }
    }
    child.pid = -1;
}

} // namespace words
