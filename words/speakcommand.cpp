// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// trenivo-words speak: the missing pronunciations made with espeak-ng.

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <csignal>
#include <cstdio>
#include <memory>
#include <vector>

#include <unistd.h>

#include "wordlist/durability.h"
#include "words/commandsupport.h"
#include "words/speakers.h"
#include "words/speakplan.h"
#include "words/spokensound.h"

using wordlist::WordRow;

namespace words {

namespace {

// Makes the sounds the list lacks with espeak-ng and writes their names into its cells. speak()
// reads the options, locks and loads the list, checks the voices and plans the jobs; makeSounds
// then gives the plan to a SpeakRun, which groups the jobs into tasks, one for each sound file,
// and saves the list in steps while reports come in. A signal only sets this flag; the run's loop
// reads it and winds the speakers down, so that finished sounds still get into the list. The lock
// has to be taken before the list is read and kept until the last save.
volatile std::sig_atomic_t stopRequested = 0;

// Does nothing but set the flag, since a signal handler may interrupt any code and must not save
// or print.
void requestStop(int)
{
    stopRequested = 1;
}

// How long at most the sounds made stay unnamed in the list file.
constexpr int saveEveryMs = 2000;

// One run of the speakers over the sounds to make, the list saved in steps.
class SpeakRun
{
public:
    // Sorts the jobs. One whose file is there and is to stay gets its name into the row at once;
    // the first job for any other file makes a task; later jobs for the same file join that task.
    // Two rows that share one new file thus give one task with the jobs {0, 1}, and the word is
    // spoken once.
    SpeakRun(const Context &context, const StoredList &list, const Plan &plan)
        : m_context(context),
          m_list(list),
          m_plan(plan),
          m_rows(list.rows)
    {
        QHash<QString, size_t> taskOf;
        for (size_t j = 0; j < plan.jobs.size(); ++j) {
            const Job &job = plan.jobs[j];
            const QString path = context.paths.soundDir + job.name;
            QString spoken;
            const bool ours = readSpeakMark(path, spoken);
            // An existing file is made again only with --replace and only when it carries speak's
            // mark. A sound from elsewhere is kept in both cases and merely named in the row.
            if (QFileInfo::exists(path) && !(plan.replace && ours) && !taskOf.contains(job.name)) {
                ++m_reused;
                name(job);
                continue;
            }
            if (!taskOf.contains(job.name)) {
                taskOf.insert(job.name, m_tasks.size());
                m_tasks.push_back(
                        {cellText(list.rows[job.row], job.column()), job.english, path, ours});
                // Grows together with m_tasks, so that a task's index finds its jobs here; take()
                // relies on this.
                m_jobsOf.emplace_back();
            }
            m_jobsOf[taskOf.value(job.name)].push_back(j);
        }
    }

    size_t taskCount() const { return m_tasks.size(); }

    // Speaks until done or stopped; false when the list cannot be saved.
    bool run(int processes, const QString &englishVoice, bool progress)
    {
        Speakers speakers(m_tasks, englishVoice);
        if (progress) {
            // "\r\x1b[K" goes back to the start of the line and clears it, so the count stays on
            // one line of the terminal. simplified() turns line breaks in a word into spaces,
            // which would otherwise spoil that.
            speakers.handedOut = [&](size_t task) {
                err() << QStringLiteral("\r\x1b[Kspeak: %1/%2 %3")
                                 .arg(task + 1)
                                 .arg(m_tasks.size())
                                 .arg(m_tasks[task].text.simplified())
                      << Qt::flush;
            };
        }
        QString error;
        if (!speakers.start(processes, error)) {
            complain(error);
            return false;
        }
        QElapsedTimer sinceSave;
        sinceSave.start();
        while (!speakers.finished()) {
            // Stopping does not leave the loop: it runs until finished(), so that reports still
            // coming in are taken and saved.
            if (stopRequested)
                speakers.stop();
            for (const SpeakReport &report : speakers.wait(200))
                take(report);
            if (sinceSave.elapsed() >= saveEveryMs) {
                // When the list cannot be saved, more sounds would stay unnamed, so the speakers
                // are stopped.
                if (!save())
                    speakers.stop();
                sinceSave.restart();
            }
        }
        if (progress)
            err() << QStringLiteral("\r\x1b[K") << Qt::flush;
        // The last save writes what came in since the previous step, and the names of reused files
        // when there was no task at all. m_saveFailed is never emptied, so a failed step makes the
        // result false even when this save works.
        return save() && m_saveFailed.isEmpty();
    }

    // Deletes a replaced sound only when no cell of either sound column names it any more and it
    // carries speak's mark. Where the new sound failed, the row still has the old name, and so the
    // old file stays.
    void removeReplaced() const
    {
        QSet<QString> named;
        for (const WordRow &row : m_rows) {
            for (const int c : {WordRow::SlovakSound, WordRow::EnglishSound})
                named.insert(cellText(row, c));
        }
        for (const Job &job : m_plan.jobs) {
            QString spoken;
            const QString old = m_context.paths.soundDir + job.replaced;
            if (!job.replaced.isEmpty() && !named.contains(job.replaced)
                && readSpeakMark(old, spoken))
                QFile::remove(old);
        }
    }

    // `made` and `failed` count tasks, so a sound shared by two rows adds 1; reused() counts jobs,
    // and the same two rows add 2 there.
    int made = 0;
    int failed = 0;
    int reused() const { return m_reused; }

private:
    // Changes the run's own rows in memory only; the list file follows with the next save().
    void name(const Job &job)
    {
        m_rows[job.row].cells[size_t(job.soundColumn())] = job.name;
        m_unsaved = true;
    }

    void take(const SpeakReport &report)
    {
        // Never empty, as the constructor gives each new task its first job at once; front() below
        // needs that.
        const std::vector<size_t> &jobs = m_jobsOf[report.task];
        if (!report.ok) {
            complain(QStringLiteral("row %1: %2")
                             .arg(m_plan.jobs[jobs.front()].row + 1)
                             .arg(report.error));
            // The cells of a failed task stay as they were.
            ++failed;
            return;
        }
        ++made;
        m_unsynced = true;
        for (const size_t j : jobs)
            name(m_plan.jobs[j]);
    }

    // The sound directory is synced first: the list names only sounds whose
    // names are on the disk.
    bool save()
    {
        // Nothing named since the last save: the file is not written again, which also spares a
        // new backup.
        if (!m_unsaved)
            return true;
        // Cleared only by a sync that worked, so otherwise the next save tries again. Reused files
        // do not set it.
        if (m_unsynced && wordlist::syncDirectory(m_context.paths.soundDir))
            m_unsynced = false;
        if (!saveList(m_context.paths, m_rows, m_list.encodingName, m_saveFailed)) {
            complain(m_saveFailed);
            return false;
        }
        // Reached only after a successful save; after a failed one the names stay marked as
        // unsaved and the next save() writes them.
        m_unsaved = false;
        return true;
    }

    // These three are references, so the caller's objects must outlive the run. Only m_rows is a
    // copy, the one that is changed and saved.
    const Context &m_context;
    const StoredList &m_list;
    const Plan &m_plan;
    QList<WordRow> m_rows;
    std::vector<SpeakTask> m_tasks;
    std::vector<std::vector<size_t>> m_jobsOf; // the jobs each task serves
    int m_reused = 0;
    bool m_unsaved = false;
    bool m_unsynced = false;
    QString m_saveFailed;
};

// sa_flags stays 0, so without SA_RESTART a blocking system call can return early when a signal
// comes instead of being resumed. The handlers hold for the whole process and are not taken back.
void catchStops()
{
    struct sigaction action = {};
    action.sa_handler = requestStop;
    sigemptyset(&action.sa_mask);
    for (const int signal : {SIGINT, SIGTERM, SIGHUP})
        sigaction(signal, &action, nullptr);
}

// Makes the planned sounds and says how it went; the command's status.
int makeSounds(const Context &context, const StoredList &list, const Plan &plan, int processes,
               const QString &englishVoice)
{
    if (!QDir().mkpath(context.paths.soundDir)) {
        complain(QStringLiteral("cannot make the sound directory %1").arg(context.paths.soundDir));
        return Failure;
    }
    // Set before the first speaker starts: from here on Ctrl+C no longer ends the process at once
    // but goes through the run's loop and its last save.
    catchStops();
    SpeakRun run(context, list, plan);
    const size_t total = run.taskCount();
    // The progress line is written only when stderr is a terminal, so a log file gets no escape
    // sequences.
    if (!run.run(processes, englishVoice, isatty(fileno(stderr))))
        return Failure;
    // Only after the run's last save has worked; earlier, the list on the disk could still name a
    // file deleted here.
    run.removeReplaced();
    say(QStringLiteral("%1 sounds made, %2 already there, %3 failed; %4 saved")
                .arg(run.made)
                .arg(run.reused())
                .arg(run.failed)
                .arg(context.listName()));
    // Checked before the failures, so a stopped run returns Interrupted even when some sounds
    // failed. With 12 made and 1 failed of 40, it says 13 of 40.
    if (stopRequested) {
        complain(QStringLiteral("interrupted after %1 of %2 words; the list names only the "
                                "sounds made so far")
                         .arg(run.made + run.failed)
                         .arg(total));
        return Interrupted;
    }
    return run.failed ? Failure : Success;
}

struct SpeakOptions
{
    Choice choice;
    bool dryRun = false;
    QString englishVoice;
    int processes = 1;
};

// Reads speak's command line into `options`; false when the command ends
// here (help, version, a wrong option), with its status in `status`.
bool parseSpeakOptions(Context &context, const QStringList &arguments, SpeakOptions &options,
                       int &status)
{
    CommandParser cmd(QStringLiteral("speak"),
                      QStringLiteral("Synthesises the words whose sound cell is empty with "
                                     "espeak-ng, writes each as a WAV file into the sound "
                                     "directory, records it in the list and saves. Sounds that "
                                     "are there are never replaced, but with --replace those "
                                     "speak made. Without --english and --slovak, both."),
                      QString());
    const QCommandLineOption english(QStringLiteral("english"),
                                     QStringLiteral("The English words (column en)."));
    const QCommandLineOption slovak(QStringLiteral("slovak"),
                                    QStringLiteral("The Slovak words (column sk)."));
    const QCommandLineOption voice(QStringLiteral("voice"),
                                   QStringLiteral("The English voice: en-us (the default) or "
                                                  "en-gb. Slovak words are spoken by \"sk\"."),
                                   QStringLiteral("name"), QStringLiteral("en-us"));
    const QCommandLineOption dryRun(QStringLiteral("dry-run"),
                                    QStringLiteral("Lists what would be made; writes nothing."));
    const QCommandLineOption replace(QStringLiteral("replace"),
                                     QStringLiteral("Makes again the sounds speak made before "
                                                    "(never a sound attached otherwise)."));
    const QCommandLineOption jobs(QStringLiteral("jobs"),
                                  QStringLiteral("How many words are spoken at once (default: "
                                                 "one for each core)."),
                                  QStringLiteral("N"));
    cmd.parser.addOptions({english, slovak, voice, dryRun, replace, jobs});
    if (!cmd.parse(arguments, context, status))
        return false;
    if (!cmd.parser.positionalArguments().isEmpty()) {
        complain(QStringLiteral("speak takes no files"));
        status = UsageError;
        return false;
    }
    // Stays true when --jobs is not given. Text that is no number sets it to false; "0" and "1025"
    // parse but fail the range check below.
    bool jobsOk = true;
    options.processes =
            cmd.parser.isSet(jobs) ? cmd.parser.value(jobs).toInt(&jobsOk) : speakersForCores();
    if (!jobsOk || options.processes < 1 || options.processes > 1024) {
        complain(QStringLiteral("--jobs takes a number from 1 to 1024"));
        status = UsageError;
        return false;
    }
    // Neither option means both languages: no option gives true and true, --english alone gives
    // true for English and false for Slovak.
    const bool both = !cmd.parser.isSet(english) && !cmd.parser.isSet(slovak);
    options.choice.english = both || cmd.parser.isSet(english);
    options.choice.slovak = both || cmd.parser.isSet(slovak);
    options.choice.replace = cmd.parser.isSet(replace);
    options.dryRun = cmd.parser.isSet(dryRun);
    options.englishVoice = cmd.parser.value(voice);
    return true;
}

} // namespace

int speak(Context context, const QStringList &arguments)
{
    SpeakOptions options;
    int status = Success;
    if (!parseSpeakOptions(context, arguments, options, status))
        return status;
    const Choice &choice = options.choice;

    std::unique_ptr<wordlist::UserLock> lock;
    // A dry run takes no lock, so it also works while the program holds it. Otherwise the lock
    // lives until speak returns, over reading, planning and each save.
    if (!options.dryRun) {
        lock = lockList(context.paths, status);
        if (!lock)
            return status;
    }
    StoredList list;
    if (!readList(context, list))
        return Failure;
    // Before anything is written; the speakers start their own synthesisers.
    QStringList voices;
    // Only the voices of the chosen languages have to be installed: --english alone does not ask
    // for "sk".
    if (choice.english)
        voices << options.englishVoice;
    if (choice.slovak)
        voices << QStringLiteral("sk");
    QString voiceError;
    if (!voicesThere(voices, voiceError)) {
        complain(voiceError);
        return Failure;
    }
    const Plan plan = planSounds(list.rows, choice, context.paths, list.encodingName);
    if (!plan.unspeakable.isEmpty())
        complain(QStringLiteral("left out %1 texts without a letter to say: %2")
                         .arg(plan.unspeakable.size())
                         .arg(plan.unspeakable.join(QStringLiteral(", "))));
    // Ends before makeSounds, so not even the sound directory is made.
    if (options.dryRun) {
        showPlan(plan, list.rows, context.paths.soundDir);
        return Success;
    }
    if (plan.jobs.empty()) {
        say(QStringLiteral("every word of %1 has a sound").arg(context.listName()));
        return Success;
    }
    return makeSounds(context, list, plan, options.processes, options.englishVoice);
}

} // namespace words
