// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// trenivo-words check: what is amiss in the list and its sound directory.

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

#include <optional>

#include "audio/sounddecoder.h"
#include "training/historymerge.h"
#include "training/reviewlog.h"
#include "wordlist/savesafety.h"
#include "wordlist/soundname.h"
#include "words/answertexts.h"
#include "words/commandsupport.h"

using wordlist::WordRow;

namespace words {

namespace {

// What check found, as JSON and as lines for the terminal.
struct Findings
{
    // Bare row numbers, counted from 1; the other findings about rows are objects with a "row"
    // key.
    QJsonArray emptyRows;
    QJsonArray duplicates;
    QJsonArray missing;
    QJsonArray unplayable;
    QJsonArray unnamed;
    QJsonArray keptCopies;
    // Gets an entry for each copy found, even one that cannot be read or that holds nothing new.
    QJsonArray historyCopies;
    QJsonArray characters;
    QJsonArray answerFaults;
    // One line for each finding. The summary, "clean" and the exit status go by this list alone,
    // so a check that fills one of the arrays must add a line here as well, or its finding would
    // pass as "all well".
    QStringList lines;
};

// Indexed with the same number as WordRow's cells, so the order here must follow theirs. The names
// also go into the JSON as "column".
constexpr QLatin1String columnNames[4] = {QLatin1String("sk"), QLatin1String("en"),
                                          QLatin1String("sk sound"), QLatin1String("en sound")};

// The words of row `number` that the drill can never accept as typed.
void reportAnswerFaults(int number, const QString (&texts)[2], QJsonArray &found,
                        QStringList &lines)
{
    // In step with `texts`: index 0 is the Slovak text, index 1 the English one.
    const char *columns[2] = {"sk", "en"};
    for (int c = 0; c < 2; ++c) {
        // At most one fault a text, the ends before the commas: " a, b" is reported for its
        // leading space, and its comma shows up only once that space is gone.
        const AnswerFault fault = answerFault(texts[c]);
        if (fault == AnswerFault::None)
            continue;
        // With None skipped above, whatever is not SpaceAtEnd is reported as a space beside a
        // comma. A further AnswerFault value would need a branch of its own here and in the line
        // below.
        const bool atEnd = fault == AnswerFault::SpaceAtEnd;
        found.append(
                QJsonObject{{QStringLiteral("row"), number},
                            {QStringLiteral("column"), QLatin1String(columns[c])},
                            {QStringLiteral("text"), texts[c]},
                            {QStringLiteral("fault"), atEnd ? QStringLiteral("spaceAtEnd")
                                                            : QStringLiteral("spaceAtComma")}});
        // The number goes in first and the texts together in one arg() call: a "%1" inside a word
        // is then left as it is, where chained calls would take it for a place to fill.
        lines << QStringLiteral("row %1: the %2 %3 %4")
                         .arg(number)
                         .arg(QLatin1String(columns[c]), quoted(texts[c]),
                              atEnd ? QStringLiteral("begins or ends with a space, which a "
                                                     "typed answer never does")
                                    : QStringLiteral("has a space beside a comma: the drill "
                                                     "never accepts the answer there"));
    }
}

// An empty row, or a pair seen before, or words the drill never accepts.
void checkTexts(int number, const WordRow &row, QHash<QString, int> &firstRow, Findings &f)
{
    const QString slovak = cellText(row, WordRow::Slovak);
    const QString english = cellText(row, WordRow::English);
    // Both sides must be blank: "pes" with no English is not an empty row, while one with only
    // spaces on both sides is. The return keeps blank rows from being reported as duplicates of
    // each other or for their spaces.
    if (slovak.trimmed().isEmpty() && english.trimmed().isEmpty()) {
        f.emptyRows.append(number);
        f.lines << QStringLiteral("row %1: empty").arg(number);
        return;
    }
    const QString key = pairKey(slovak, english);
    // The map keeps the first row of a pair and is not updated by later ones. With the same pair
    // in rows 2, 5 and 9, both 5 and 9 are reported as the same as row 2.
    if (const auto it = firstRow.constFind(key); it != firstRow.cend()) {
        f.duplicates.append(QJsonObject{{QStringLiteral("row"), number},
                                        {QStringLiteral("sameAs"), *it},
                                        {QStringLiteral("sk"), slovak},
                                        {QStringLiteral("en"), english}});
        f.lines << QStringLiteral("row %1: the same pair as row %2 (%3 / %4)")
                           .arg(number)
                           .arg(*it)
                           .arg(quoted(slovak), quoted(english));
    } else {
        firstRow.insert(key, number);
    }
    // Runs for duplicates too, so one row can give several findings: a repeated pair with a fault
    // in both words adds three lines.
    reportAnswerFaults(number, {slovak, english}, f.answerFaults, f.lines);
}

// Each sound file is decoded once, however many cells name it.
class SoundChecks
{
public:
    explicit SoundChecks(const QString &soundDir)
        : soundDir(soundDir)
    { }

    void check(int number, const WordRow &row, Findings &f)
    {
        // Counts through the sound columns, so the two must stay next to each other in WordRow,
        // the Slovak one first.
        for (int c = WordRow::SlovakSound; c <= WordRow::EnglishSound; ++c) {
            // An unset cell means the row has no sound, which is no finding. A cell that is set
            // but empty does count, as a missing file.
            const std::optional<QString> &cell = row.cells[size_t(c)];
            if (!cell)
                continue;
            const QString path = soundPathForCell(soundDir, *cell);
            // A name that gives no path is reported just like one whose file is absent, and a
            // directory of that name does not pass for a sound. Only a name that gets through all
            // three tests is handed to the decoder.
            if (cell->isEmpty() || path.isEmpty() || !QFileInfo(path).isFile()) {
                f.missing.append(QJsonObject{{QStringLiteral("row"), number},
                                             {QStringLiteral("column"), columnNames[c]},
                                             {QStringLiteral("name"), *cell}});
                f.lines << QStringLiteral("row %1: the %2 names %3, which is not in the sound "
                                          "directory")
                                   .arg(number)
                                   .arg(columnNames[c], quoted(*cell));
            } else if (const QString problem = problemOf(*cell, path); !problem.isEmpty()) {
                f.unplayable.append(QJsonObject{{QStringLiteral("row"), number},
                                                {QStringLiteral("column"), columnNames[c]},
                                                {QStringLiteral("name"), *cell},
                                                {QStringLiteral("problem"), problem}});
                f.lines << QStringLiteral("row %1: the %2 names %3, which does not play: it %4")
                                   .arg(number)
                                   .arg(columnNames[c], quoted(*cell), problem);
            }
        }
    }

private:
    // Empty when the file plays. That empty answer is stored as well, and the lookup asks whether
    // the name is there, not whether its text is empty; otherwise each good file would be decoded
    // again for every cell naming it.
    QString problemOf(const QString &name, const QString &path)
    {
        auto it = problems.find(name);
        if (it == problems.end())
            it = problems.insert(name, audio::playProblem(path));
        return *it;
    }

    QString soundDir;
    // Keyed by the name as the cell has it; the directory is the same for the whole object, so the
    // name is enough.
    QHash<QString, QString> problems;
};

// Characters the list's encoding or XML cannot hold.
void checkCharacters(int number, const WordRow &row, const QString &encodingName, Findings &f)
{
    // All four cells, the sound names included, since they are stored in the list like the words.
    for (int c = 0; c < 4; ++c) {
        const QString text = cellText(row, c);
        const QString encodingMissing = unencodable(text, encodingName);
        const QString xmlMissing = notXmlCharacters(text);
        if (encodingMissing.isEmpty() && xmlMissing.isEmpty())
            continue;
        f.characters.append(QJsonObject{{QStringLiteral("row"), number},
                                        {QStringLiteral("column"), columnNames[c]},
                                        {QStringLiteral("notInEncoding"), encodingMissing},
                                        {QStringLiteral("notInXml"), xmlMissing}});
        // The line names XML only when the encoding can hold the whole text; otherwise it names
        // the encoding and shows both sets of characters in a row. The JSON keeps the two sets
        // apart.
        f.lines << QStringLiteral("row %1: the %2 holds characters %3 cannot hold: %4")
                           .arg(number)
                           .arg(columnNames[c],
                                encodingMissing.isEmpty() ? QStringLiteral("XML") : encodingName,
                                encodingMissing + xmlMissing);
    }
}

// One pass over the rows. `firstRow` and `sounds` live outside the loop because they carry what
// earlier rows showed: the pairs already met and the files already decoded. Made anew for each
// row, they would find no duplicates and save no decoding. A blank row only ends checkTexts; its
// sounds and characters are still checked.
void checkRows(const Context &context, const StoredList &list, Findings &f)
{
    QHash<QString, int> firstRow;
    SoundChecks sounds(context.paths.soundDir);
    for (qsizetype r = 0; r < list.rows.size(); ++r) {
        const int number = int(r + 1);
        checkTexts(number, list.rows[r], firstRow, f);
        sounds.check(number, list.rows[r], f);
        checkCharacters(number, list.rows[r], list.encodingName, f);
    }
}

// Files in the sound directory that no row of either list names: the
// directory is shared by both lists.
void checkUnnamedSounds(const Context &context, const StoredList &list, Findings &f)
{
    // Holds the names exactly as the cells have them. The comparison with the directory heeds
    // case, so a cell "Pes.mp3" does not account for a file "pes.mp3".
    QSet<QString> named;
    const auto addNames = [&named](const QList<WordRow> &rows) {
        for (const WordRow &row : rows) {
            for (int c = WordRow::SlovakSound; c <= WordRow::EnglishSound; ++c) {
                if (row.cells[size_t(c)])
                    named.insert(*row.cells[size_t(c)]);
            }
        }
    };
    addNames(list.rows);
    // Without the other list's names, each sound that only it uses would be reported here as
    // unnamed.
    const ListKind otherKind =
            context.kind == ListKind::Words ? ListKind::Grammar : ListKind::Words;
    StoredList other;
    QString ignored; // an other list that cannot be read names nothing
    if (loadList(listPaths(otherKind).file, other, ignored))
        addNames(other.rows);
    // Hidden files count, subdirectories and what they hold do not. Sorting by name keeps the
    // order of the findings the same from run to run.
    const QStringList files =
            QDir(context.paths.soundDir).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    for (const QString &file : files) {
        if (named.contains(file))
            continue;
        f.unnamed.append(file);
        f.lines << QStringLiteral("sound directory: no row names %1").arg(quoted(file));
    }
}

// What another program made of the list, kept by a save; never deleted.
void checkKeptCopies(const Context &context, Findings &f)
{
    for (const QString &copy : wordlist::keptCopiesOf(context.paths.file)) {
        f.keptCopies.append(copy);
        f.lines << QStringLiteral("kept copy: %1 holds the list as another program changed it")
                           .arg(quoted(QDir::toNativeSeparators(copy)));
    }
}

// What a sync client kept of the history when both computers had added to
// it: a finding like a kept copy of the list, until the user removes it.
void checkHistoryCopies(const Context &context, Findings &f)
{
    const QString history = training::reviewFileFor(context.paths.file);
    const QString historyName = QFileInfo(history).fileName();
    // The command to suggest has to act on the list being checked, so the grammar list needs its
    // option spelled out.
    const QString merge = context.kind == ListKind::Grammar
                                  ? QStringLiteral("trenivo-words --list grammar progress --merge")
                                  : QStringLiteral("trenivo-words progress --merge");
    for (const QString &copy : training::historyConflictCopies(history)) {
        training::MergeCount count;
        QString error;
        // A copy that fails to be read does not end the loop: its error goes into the JSON and a
        // line, and the next copy is tried. Unparsable lines are counted in the JSON only.
        const bool read = training::mergeHistoryFile(history, copy, count, error, false);
        f.historyCopies.append(QJsonObject{{QStringLiteral("file"), copy},
                                           {QStringLiteral("missing"), count.added},
                                           {QStringLiteral("unparsable"), count.skipped},
                                           {QStringLiteral("error"), error}});
        const QString name = quoted(QDir::toNativeSeparators(copy));
        if (!read)
            f.lines << QStringLiteral("history copy: %1: %2").arg(name, error);
        else if (count.added > 0)
            f.lines << QStringLiteral("history copy: %1 holds %2 lines that %3 lacks; \"%4\" "
                                      "adds them")
                               .arg(name)
                               .arg(count.added)
                               .arg(historyName, merge);
        else
            f.lines << QStringLiteral("history copy: %1 holds nothing that %2 lacks; it may be "
                                      "removed")
                               .arg(name, historyName);
    }
}

// With --json a failure still gives an object, so a caller can parse the output either way. It has
// "error" and "clean": false, but none of the arrays that report() writes.
void reportUnreadable(const Context &context, const QString &error, bool asJson)
{
    if (!asJson) {
        complain(error);
        return;
    }
    say(QString::fromUtf8(QJsonDocument(QJsonObject{{QStringLiteral("list"), context.listName()},
                                                    {QStringLiteral("error"), error},
                                                    {QStringLiteral("clean"), false}})
                                  .toJson(QJsonDocument::Indented))
                .trimmed());
}

// The count is of findings, not of rows: a single row with a missing sound and a space beside a
// comma makes "2 findings". In the JSON each kind has its array even when it is empty, so a reader
// need not test for the key.
void report(const Context &context, const StoredList &list, const Findings &f, bool asJson)
{
    const bool clean = f.lines.isEmpty();
    if (!asJson) {
        for (const QString &line : f.lines)
            say(line);
        say(QStringLiteral("%1: %2 rows, %3")
                    .arg(context.listName())
                    .arg(list.rows.size())
                    .arg(clean ? QStringLiteral("all well")
                               : QStringLiteral("%1 findings").arg(f.lines.size())));
        return;
    }
    const QJsonObject report{
            {QStringLiteral("list"), context.listName()},
            {QStringLiteral("encoding"), list.encodingName},
            {QStringLiteral("rows"), int(list.rows.size())},
            {QStringLiteral("emptyRows"), f.emptyRows},
            {QStringLiteral("duplicates"), f.duplicates},
            {QStringLiteral("missingSounds"), f.missing},
            {QStringLiteral("unplayableSounds"), f.unplayable},
            {QStringLiteral("unnamedSounds"), f.unnamed},
            {QStringLiteral("keptCopies"), f.keptCopies},
            {QStringLiteral("historyCopies"), f.historyCopies},
            {QStringLiteral("characters"), f.characters},
            {QStringLiteral("answers"), f.answerFaults},
            {QStringLiteral("clean"), clean},
    };
    out() << QString::fromUtf8(QJsonDocument(report).toJson(QJsonDocument::Indented));
    out().flush();
}

} // namespace

int check(Context context, const QStringList &arguments)
{
    CommandParser cmd(QStringLiteral("check"),
                      QStringLiteral("Checks the list: empty rows, duplicate pairs, sound cells "
                                     "naming missing files or files that do not play, sound "
                                     "files no row names, characters the list's encoding or XML "
                                     "cannot hold, words with a space at an end or beside a "
                                     "comma (the drill never accepts them), copies of the list "
                                     "another program changed, copies of its review history a "
                                     "sync client kept. Exit status 0 when all is well, "
                                     "1 otherwise."),
                      QString());
    const QCommandLineOption json(QStringLiteral("json"),
                                  QStringLiteral("Writes the findings as one JSON object."));
    cmd.parser.addOption(json);
    // When parse() returns false the command ends here, with whatever status parse() left.
    int status = Success;
    if (!cmd.parse(arguments, context, status))
        return status;
    const bool asJson = cmd.parser.isSet(json);
    QString error;
    StoredList list;
    if (!loadList(context.paths.file, list, error)) {
        reportUnreadable(context, error, asJson);
        return Failure;
    }
    Findings f;
    // The order of these four calls is the order of the lines on the terminal: the rows first,
    // then the sound directory, then the copies of the list and of its history.
    checkRows(context, list, f);
    checkUnnamedSounds(context, list, f);
    checkKeptCopies(context, f);
    checkHistoryCopies(context, f);
    report(context, list, f, asJson);
    // The same test as "clean" in report(), so the exit status and the output agree. One finding
    // of any kind is enough for Failure, which an unreadable list returns too; a script that must
    // tell them apart can look for "error" in the JSON.
    return f.lines.isEmpty() ? Success : Failure;
}

} // namespace words
