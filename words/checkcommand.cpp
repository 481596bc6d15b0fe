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
#include "wordlist/savesafety.h"
#include "wordlist/soundname.h"
#include "words/answertexts.h"
#include "words/commandsupport.h"

using wordlist::WordRow;

namespace words {

namespace {

// The words of row `number` that the drill can never accept as typed.
void reportAnswerFaults(int number, const QString (&texts)[2], QJsonArray &found,
                        QStringList &lines)
{
    const char *columns[2] = {"sk", "en"};
    for (int c = 0; c < 2; ++c) {
        const AnswerFault fault = answerFault(texts[c]);
        if (fault == AnswerFault::None)
            continue;
        const bool atEnd = fault == AnswerFault::SpaceAtEnd;
        found.append(
                QJsonObject{{QStringLiteral("row"), number},
                            {QStringLiteral("column"), QLatin1String(columns[c])},
                            {QStringLiteral("text"), texts[c]},
                            {QStringLiteral("fault"), atEnd ? QStringLiteral("spaceAtEnd")
                                                            : QStringLiteral("spaceAtComma")}});
        lines << QStringLiteral("row %1: the %2 %3 %4")
                         .arg(number)
                         .arg(QLatin1String(columns[c]), quoted(texts[c]),
                              atEnd ? QStringLiteral("begins or ends with a space, which a "
                                                     "typed answer never does")
                                    : QStringLiteral("has a space beside a comma: the drill "
                                                     "never accepts the answer there"));
    }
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
                                     "another program changed. Exit status 0 when all is well, "
                                     "1 otherwise."),
                      QString());
    const QCommandLineOption json(QStringLiteral("json"),
                                  QStringLiteral("Writes the findings as one JSON object."));
    cmd.parser.addOption(json);
    int status = Success;
    if (!cmd.parse(arguments, context, status))
        return status;
    const bool asJson = cmd.parser.isSet(json);

    QString error;
    StoredList list;
    if (!loadList(context.paths.file, list, error)) {
        if (asJson) {
            say(QString::fromUtf8(
                        QJsonDocument(QJsonObject{{QStringLiteral("list"), context.listName()},
                                                  {QStringLiteral("error"), error},
                                                  {QStringLiteral("clean"), false}})
                                .toJson(QJsonDocument::Indented))
                        .trimmed());
        } else {
            complain(error);
        }
        return Failure;
    }

    QJsonArray emptyRows;
    QJsonArray duplicates;
    QJsonArray missing;
    QJsonArray unplayable;
    // Each file is decoded once, however many cells name it.
    QHash<QString, QString> problems;
    const auto problemOf = [&problems](const QString &name, const QString &path) {
        auto it = problems.find(name);
        if (it == problems.end())
            it = problems.insert(name, audio::playProblem(path));
        return *it;
    };
    QJsonArray characters;
    QJsonArray answerFaults;
    QStringList lines;
    QHash<QString, qsizetype> firstRow;
    const QString columnNames[4] = {QStringLiteral("sk"), QStringLiteral("en"),
                                    QStringLiteral("sk sound"), QStringLiteral("en sound")};
    for (qsizetype r = 0; r < list.rows.size(); ++r) {
        const WordRow &row = list.rows[r];
        const int number = int(r + 1);
        const QString slovak = cellText(row, WordRow::Slovak);
        const QString english = cellText(row, WordRow::English);
        if (slovak.trimmed().isEmpty() && english.trimmed().isEmpty()) {
            emptyRows.append(number);
            lines << QStringLiteral("row %1: empty").arg(number);
        } else {
            const QString key = pairKey(slovak, english);
            if (const auto it = firstRow.constFind(key); it != firstRow.cend()) {
                duplicates.append(QJsonObject{{QStringLiteral("row"), number},
                                              {QStringLiteral("sameAs"), int(*it + 1)},
                                              {QStringLiteral("sk"), slovak},
                                              {QStringLiteral("en"), english}});
                lines << QStringLiteral("row %1: the same pair as row %2 (%3 / %4)")
                                 .arg(number)
                                 .arg(*it + 1)
                                 .arg(quoted(slovak), quoted(english));
            } else {
                firstRow.insert(key, r);
            }
            reportAnswerFaults(number, {slovak, english}, answerFaults, lines);
        }
        for (int c = WordRow::SlovakSound; c <= WordRow::EnglishSound; ++c) {
            const std::optional<QString> &cell = row.cells[size_t(c)];
            if (!cell)
                continue;
            const QString path = soundPathForCell(context.paths.soundDir, *cell);
            if (cell->isEmpty() || path.isEmpty() || !QFileInfo(path).isFile()) {
                missing.append(QJsonObject{{QStringLiteral("row"), number},
                                           {QStringLiteral("column"), columnNames[c]},
                                           {QStringLiteral("name"), *cell}});
                lines << QStringLiteral("row %1: the %2 names %3, which is not in the sound "
                                        "directory")
                                 .arg(number)
                                 .arg(columnNames[c], quoted(*cell));
            } else if (const QString problem = problemOf(*cell, path); !problem.isEmpty()) {
                unplayable.append(QJsonObject{{QStringLiteral("row"), number},
                                              {QStringLiteral("column"), columnNames[c]},
                                              {QStringLiteral("name"), *cell},
                                              {QStringLiteral("problem"), problem}});
                lines << QStringLiteral("row %1: the %2 names %3, which does not play: it %4")
                                 .arg(number)
                                 .arg(columnNames[c], quoted(*cell), problem);
            }
        }
        for (int c = 0; c < 4; ++c) {
            const QString text = cellText(row, c);
            const QString encodingMissing = unencodable(text, list.encodingName);
            const QString xmlMissing = notXmlCharacters(text);
            if (encodingMissing.isEmpty() && xmlMissing.isEmpty())
                continue;
            characters.append(QJsonObject{{QStringLiteral("row"), number},
                                          {QStringLiteral("column"), columnNames[c]},
                                          {QStringLiteral("notInEncoding"), encodingMissing},
                                          {QStringLiteral("notInXml"), xmlMissing}});
            lines << QStringLiteral("row %1: the %2 holds characters %3 cannot hold: %4")
                             .arg(number)
                             .arg(columnNames[c],
                                  encodingMissing.isEmpty() ? QStringLiteral("XML")
                                                            : list.encodingName,
                                  encodingMissing + xmlMissing);
        }
    }

    // The sound directory is shared by both lists.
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
    const ListKind otherKind =
            context.kind == ListKind::Words ? ListKind::Grammar : ListKind::Words;
    StoredList other;
    QString ignored; // an other list that cannot be read names nothing
    if (loadList(listPaths(otherKind).file, other, ignored))
        addNames(other.rows);
    QJsonArray unnamed;
    const QStringList files =
            QDir(context.paths.soundDir).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    for (const QString &file : files) {
        if (named.contains(file))
            continue;
        unnamed.append(file);
        lines << QStringLiteral("sound directory: no row names %1").arg(quoted(file));
    }

    // What another program made of the list, kept by a save; never deleted.
    QJsonArray keptCopies;
    for (const QString &copy : wordlist::keptCopiesOf(context.paths.file)) {
        keptCopies.append(copy);
        lines << QStringLiteral("kept copy: %1 holds the list as another program changed it")
                         .arg(quoted(QDir::toNativeSeparators(copy)));
    }

    const bool clean = lines.isEmpty();
    if (asJson) {
        const QJsonObject report{
                {QStringLiteral("list"), context.listName()},
                {QStringLiteral("encoding"), list.encodingName},
                {QStringLiteral("rows"), int(list.rows.size())},
                {QStringLiteral("emptyRows"), emptyRows},
                {QStringLiteral("duplicates"), duplicates},
                {QStringLiteral("missingSounds"), missing},
                {QStringLiteral("unplayableSounds"), unplayable},
                {QStringLiteral("unnamedSounds"), unnamed},
                {QStringLiteral("keptCopies"), keptCopies},
                {QStringLiteral("characters"), characters},
                {QStringLiteral("answers"), answerFaults},
                {QStringLiteral("clean"), clean},
        };
        out() << QString::fromUtf8(QJsonDocument(report).toJson(QJsonDocument::Indented));
        out().flush();
    } else {
        for (const QString &line : lines)
            say(line);
        say(QStringLiteral("%1: %2 rows, %3")
                    .arg(context.listName())
                    .arg(list.rows.size())
                    .arg(clean ? QStringLiteral("all well")
                               : QStringLiteral("%1 findings").arg(lines.size())));
    }
    return clean ? Success : Failure;
}

} // namespace words
