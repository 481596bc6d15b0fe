// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// trenivo-words speak: the missing pronunciations made with espeak-ng.

#include <QDir>
#include <QFileInfo>

#include <csignal>
#include <cstdio>
#include <memory>
#include <optional>
#include <vector>

#include <unistd.h>

#include "words/commandsupport.h"
#include "words/speech.h"
#include "words/textfile.h"

using wordlist::WordRow;

namespace words {

namespace {

volatile std::sig_atomic_t stopRequested = 0;

void requestStop(int)
{
    stopRequested = 1;
}

// The file name of a synthesised word: the word itself (characters a file
// name or the list's encoding cannot hold made "_"), then "_en.wav" or "_sk.wav".
QString spokenSoundName(const QString &word, bool english, const QString &encodingName)
{
    QString base;
    const QString simplified = word.simplified();
    const QString notEncodable = unencodable(simplified, encodingName);
    for (const QChar c : simplified) {
        if (c.isSurrogate() || c.category() == QChar::Other_Control
            || QStringLiteral("/\\:*?\"<>|").contains(c) || notEncodable.contains(c))
            base += u'_';
        else
            base += c;
    }
    while (base.startsWith(u'.'))
        base[0] = u'_';
    if (base.size() > 60)
        base.truncate(60);
    if (base.isEmpty())
        base = QStringLiteral("word");
    return base + (english ? QStringLiteral("_en.wav") : QStringLiteral("_sk.wav"));
}

} // namespace

int speak(Context context, const QStringList &arguments)
{
    CommandParser cmd(QStringLiteral("speak"),
                      QStringLiteral("Synthesises the words whose sound cell is empty with "
                                     "espeak-ng, writes each as a WAV file into the sound "
                                     "directory, records it in the list and saves. Sounds that "
                                     "are there are never replaced. Without --english and "
                                     "--slovak, both."),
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
    cmd.parser.addOptions({english, slovak, voice, dryRun});
    int status = Success;
    if (!cmd.parse(arguments, context, status))
        return status;
    if (!cmd.parser.positionalArguments().isEmpty()) {
        complain(QStringLiteral("speak takes no files"));
        return UsageError;
    }
    const bool both = !cmd.parser.isSet(english) && !cmd.parser.isSet(slovak);
    const bool doEnglish = both || cmd.parser.isSet(english);
    const bool doSlovak = both || cmd.parser.isSet(slovak);
    const bool dry = cmd.parser.isSet(dryRun);

    std::unique_ptr<wordlist::UserLock> lock;
    if (!dry) {
        lock = lockList(context.paths, status);
        if (!lock)
            return status;
    }
    StoredList list;
    if (!readList(context, list))
        return Failure;

    struct Job
    {
        qsizetype row;
        bool english;
        QString name;
        int column() const { return english ? WordRow::English : WordRow::Slovak; }
    };
    std::vector<Job> jobs;
    for (const bool isEnglish : {true, false}) {
        if (isEnglish ? !doEnglish : !doSlovak)
            continue;
        const int wordColumn = isEnglish ? WordRow::English : WordRow::Slovak;
        for (qsizetype r = 0; r < list.rows.size(); ++r) {
            const WordRow &row = list.rows[r];
            const QString word = cellText(row, wordColumn);
            if (word.trimmed().isEmpty()
                || !cellText(row, WordRow::soundColumnOf(wordColumn)).isEmpty())
                continue;
            jobs.push_back({r, isEnglish, spokenSoundName(word, isEnglish, list.encodingName)});
        }
    }
    if (dry) {
        for (const Job &job : jobs) {
            const QString word = cellText(list.rows[job.row], job.column());
            const bool there = QFileInfo::exists(context.paths.soundDir + job.name);
            say(QStringLiteral("row %1 %2 %3: %4%5")
                        .arg(job.row + 1)
                        .arg(job.english ? QStringLiteral("en") : QStringLiteral("sk"),
                             quoted(word), job.name,
                             there ? QStringLiteral(" (already there, used as it is)")
                                   : QString()));
        }
        say(QStringLiteral("%1 words without a sound").arg(jobs.size()));
        return Success;
    }
    if (jobs.empty()) {
        say(QStringLiteral("every word of %1 has a sound").arg(context.listName()));
        return Success;
    }

    Speech speech;
    if (!speech.isReady()) {
        complain(speech.error());
        return Failure;
    }
    const QString englishVoice = cmd.parser.value(voice);
    if ((doEnglish && !speech.setVoice(englishVoice))
        || (doSlovak && !speech.setVoice(QStringLiteral("sk")))) {
        complain(speech.error());
        return Failure;
    }
    if (!QDir().mkpath(context.paths.soundDir)) {
        complain(QStringLiteral("cannot make the sound directory %1").arg(context.paths.soundDir));
        return Failure;
    }

    struct sigaction action = {};
    action.sa_handler = requestStop;
    sigemptyset(&action.sa_mask);
    for (const int signal : {SIGINT, SIGTERM, SIGHUP})
        sigaction(signal, &action, nullptr);

    const bool progress = isatty(fileno(stderr));
    QList<WordRow> rows = list.rows;
    int made = 0;
    int reused = 0;
    int failed = 0;
    int unsaved = 0;
    std::optional<bool> voiceIsEnglish;
    QString error;
    const auto save = [&]() {
        if (unsaved == 0)
            return true;
        if (!saveList(context.paths, rows, list.encodingName, error)) {
            complain(error);
            return false;
        }
        unsaved = 0;
        return true;
    };
    size_t done = 0;
    for (; done < jobs.size() && !stopRequested; ++done) {
        const Job &job = jobs[done];
        const QString word = cellText(rows[job.row], job.column());
        if (progress)
            err() << QStringLiteral("\r\x1b[Kspeak: %1/%2 %3")
                             .arg(done + 1)
                             .arg(jobs.size())
                             .arg(word.simplified())
                  << Qt::flush;
        const QString path = context.paths.soundDir + job.name;
        if (QFileInfo::exists(path)) {
            ++reused;
        } else {
            if (voiceIsEnglish != job.english) {
                speech.setVoice(job.english ? englishVoice : QStringLiteral("sk"));
                voiceIsEnglish = job.english;
            }
            const QByteArray wav = speech.wav(word);
            // Written whole under its name, or not at all.
            if (wav.isEmpty() || !writeWholeFile(path, wav, error, false)) {
                complain(QStringLiteral("row %1: %2")
                                 .arg(job.row + 1)
                                 .arg(wav.isEmpty() ? speech.error() : error));
                ++failed;
                continue;
            }
            ++made;
        }
        rows[job.row].cells[size_t(WordRow::soundColumnOf(job.column()))] = job.name;
        if (++unsaved >= 50 && !save())
            return Failure;
    }
    if (progress)
        err() << QStringLiteral("\r\x1b[K") << Qt::flush;
    if (!save())
        return Failure;
    say(QStringLiteral("%1 sounds made, %2 already there, %3 failed; %4 saved")
                .arg(made)
                .arg(reused)
                .arg(failed)
                .arg(context.listName()));
    if (stopRequested) {
        complain(QStringLiteral("interrupted after %1 of %2 words; the list names only the "
                                "sounds made so far")
                         .arg(done)
                         .arg(jobs.size()));
        return Interrupted;
    }
    return failed ? Failure : Success;
}

} // namespace words
