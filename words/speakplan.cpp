// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "words/speakplan.h"

#include <QFileInfo>
#include <QHash>
#include <QSet>

#include "wordlist/soundname.h"
#include "words/commandsupport.h"
#include "words/spokensound.h"

using wordlist::WordRow;

namespace words {

namespace {

// Chooses the name of each sound: its readable name, unless another text
// has it (a row names it for another text, or speak made it for another
// text), then the name with the text's hash.
class Namer
{
public:
    // Notes which texts the rows already use each sound name for, in both languages, before any
    // new name is given out. A name met in a later row thus counts for an earlier one too.
    Namer(const QList<WordRow> &rows, const QString &soundDir, const QString &encodingName)
        : m_soundDir(soundDir),
          m_encodingName(encodingName)
    {
        for (const WordRow &row : rows) {
            for (const int column : {WordRow::Slovak, WordRow::English}) {
                const auto &sound = row.cells[size_t(WordRow::soundColumnOf(column))];
                if (sound && !sound->isEmpty())
                    m_texts[*sound].insert(cellText(row, column));
            }
        }
    }

    QString nameFor(const QString &text, bool english)
    {
        QString name = spokenSoundName(text, english, m_encodingName);
        if (takenByOther(name, text))
            name = hashedSoundName(text, english, m_encodingName);
        // Recorded so that the same text gets the same name again, while another text with that
        // readable name gets the hash. "a/b" and "a?b" both read as "a_b_en.wav": the first keeps
        // it, the second gets "a_b_", eight hex digits and "_en.wav".
        m_texts[name].insert(text);
        return name;
    }

private:
    bool takenByOther(const QString &name, const QString &text) const
    {
        const QSet<QString> texts = m_texts.value(name);
        // The rows and the names given out decide before the disk does. A name used for "cat"
        // alone is free for "cat", but one used for both "cat" and "dog" is taken for either.
        if (!texts.isEmpty())
            return texts.size() > 1 || !texts.contains(text);
        QString spoken;
        // Only a marked file can take a name for another text; where no mark can be read, the name
        // counts as free.
        return readSpeakMark(m_soundDir + name, spoken) && spoken != text;
    }

    QString m_soundDir;
    QString m_encodingName;
    QHash<QString, QSet<QString>> m_texts; // the texts that name a sound
};

} // namespace

// Goes through all rows for English and then for Slovak, with one Namer for both, so the jobs come
// out in that order.
Plan planSounds(const QList<WordRow> &rows, const Choice &choice, const ListPaths &paths,
                const QString &encodingName)
{
    Plan plan;
    plan.replace = choice.replace;
    Namer namer(rows, paths.soundDir, encodingName);
    for (const bool english : {true, false}) {
        if (english ? !choice.english : !choice.slovak)
            continue;
        for (qsizetype r = 0; r < rows.size(); ++r) {
            Job job{r, english, QString(), QString()};
            const QString text = cellText(rows[r], job.column());
            const QString sound = cellText(rows[r], job.soundColumn());
            QString spoken;
            if (text.trimmed().isEmpty())
                continue;
            if (!sound.isEmpty()) {
                // A sound already named is kept unless replacing was asked for and its file bears
                // the mark. The name is checked before it is joined to the directory, so a
                // rejected one is not looked up on disk.
                if (!choice.replace || !safeMediaName(sound)
                    || !readSpeakMark(paths.soundDir + sound, spoken))
                    continue;
                job.replaced = sound;
            }
            if (!canBeSpoken(text)) {
                // The last two values go into one arg() call, which fills both places at once. A
                // text that itself contains "%3" is thus left as it is.
                plan.unspeakable << QStringLiteral("row %1 %2 %3")
                                            .arg(r + 1)
                                            .arg(english ? QStringLiteral("en")
                                                         : QStringLiteral("sk"),
                                                 quoted(text));
                continue;
            }
            job.name = namer.nameFor(text, english);
            plan.jobs.push_back(job);
        }
    }
    return plan;
}

void showPlan(const Plan &plan, const QList<WordRow> &rows, const QString &soundDir)
{
    for (const Job &job : plan.jobs) {
        // Only a job that replaces nothing can use a file already there; a replacement is
        // announced as made again.
        const bool there = job.replaced.isEmpty() && QFileInfo::exists(soundDir + job.name);
        say(QStringLiteral("row %1 %2 %3: %4%5")
                    .arg(job.row + 1)
                    .arg(job.english ? QStringLiteral("en") : QStringLiteral("sk"),
                         quoted(cellText(rows[job.row], job.column())), job.name,
                         there ? QStringLiteral(" (already there, used as it is)")
                         : job.replaced.isEmpty() ? QString()
                                                  : QStringLiteral(" (made again)")));
    }
    // Counts jobs, not rows: a row lacking both its English and its Slovak sound counts twice, and
    // sounds to be made again count too.
    say(QStringLiteral("%1 words without a sound").arg(plan.jobs.size()));
}

} // namespace words
