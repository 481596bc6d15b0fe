// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

#include <sys/types.h>

// Speaking on all cores: espeak-ng keeps global state and is not re-entrant,
// so each speaker is a child process of its own with its own synthesiser. The
// parent hands out one sound at a time, in order, to whichever child is idle,
// and hears back when the sound's file is written whole.
namespace words {

struct SpeakTask
{
    QString text;
    bool english = true;
    QString path; // where the sound goes
    bool overwrite = false; // may replace a file there (one speak made)
};

struct SpeakReport
{
    size_t task = 0;
    bool ok = false;
    QString error; // when not ok
};

class Speakers
{
public:
    // `englishVoice` must be one espeak-ng has (checked before).
    Speakers(const std::vector<SpeakTask> &tasks, const QString &englishVoice);
    ~Speakers();
    Speakers(const Speakers &) = delete;
    Speakers &operator=(const Speakers &) = delete;

    // Starts `count` children (at most one per task); false with `error`.
    bool start(int count, QString &error);
    // Called for each task as it is handed out.
    std::function<void(size_t task)> handedOut;
    // Hands out what it can and waits at most `ms` for reports. A signal
    // ends the wait early.
    std::vector<SpeakReport> wait(int ms);
    // Hands out nothing more: the children finish the sound they make and end.
    void stop();
    // Every child has ended and every report has been read.
    bool finished() const;

private:
    struct Child
    {
        pid_t pid = -1;
        int tasks = -1; // the pipe the child reads its tasks from
        int reports = -1; // the pipe it reports on
        bool busy = false;
        QByteArray pending; // a report read in part
    };
    void handOut(Child &child);
    void readReports(Child &child, std::vector<SpeakReport> &reports);
    void end(Child &child);

    const std::vector<SpeakTask> &m_tasks;
    QString m_englishVoice;
    std::vector<Child> m_children;
    size_t m_next = 0;
    bool m_stopped = false;
};

// Whether espeak-ng starts and has each of the voices; false with `error`.
// It asks in a child process too: the synthesiser cannot be started again
// in a process where it has run once.
bool voicesThere(const QStringList &voices, QString &error);

// How many children by default: one per core.
int speakersForCores();

} // namespace words
