// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// trenivo-words import: the rows of other programs' files appended to the list.

#include <memory>
#include <optional>

#include "words/commandsupport.h"
#include "words/importer.h"

namespace words {

namespace {

std::optional<ColumnChoice> columnChoice(const QString &value)
{
    ColumnChoice choice;
    if (value.isEmpty())
        return choice;
    const QStringList parts = value.split(u',');
    if (parts.size() != 2 || parts[0].trimmed().isEmpty() || parts[1].trimmed().isEmpty())
        return std::nullopt;
    choice.slovak = parts[0].trimmed();
    choice.english = parts[1].trimmed();
    return choice;
}

} // namespace

int importFiles(Context context, const QStringList &arguments)
{
    CommandParser cmd(QStringLiteral("import"),
                      QStringLiteral("Appends the rows of each FILE to the list and copies the "
                                     "sounds they name into the sound directory. Rows already in "
                                     "the list (the same Slovak and English text) are skipped."),
                      QStringLiteral("FILE..."));
    const QCommandLineOption format(QStringLiteral("format"),
                                    QStringLiteral("The files' format: csv, tsv, kvtml, anki "
                                                   "(Anki's text export) or apkg (an Anki "
                                                   "package). By default from the extension: "
                                                   ".csv, .tsv, .kvtml, .txt, .apkg."),
                                    QStringLiteral("format"));
    const QCommandLineOption columns(
            QStringLiteral("columns"),
            QStringLiteral("Where the Slovak and the English words are: for KVTML two locales "
                           "or identifier numbers (default sk,en); for CSV, TSV and Anki text "
                           "two column names or numbers from 1; for a package two field "
                           "numbers (default 1,2)."),
            QStringLiteral("SLOVAK,ENGLISH"));
    const QCommandLineOption lesson(QStringLiteral("lesson"),
                                    QStringLiteral("KVTML: only the entries of this lesson (and "
                                                   "of the lessons inside it)."),
                                    QStringLiteral("name"));
    const QCommandLineOption media(QStringLiteral("media"),
                                   QStringLiteral("Where the sound files of CSV, TSV and Anki "
                                                  "text files are (default: the file's own "
                                                  "directory, or FILE_media beside it)."),
                                   QStringLiteral("dir"));
    const QCommandLineOption encoding(QStringLiteral("encoding"),
                                      QStringLiteral("Writes the list in this encoding: utf8, "
                                                     "windows-1250 or iso8859-2 (default: the "
                                                     "list's own)."),
                                      QStringLiteral("name"));
    cmd.parser.addOptions({format, columns, lesson, media, encoding});
    cmd.parser.addPositionalArgument(QStringLiteral("FILE"), QStringLiteral("Files to import."),
                                     QStringLiteral("FILE..."));
    int status = Success;
    if (!cmd.parse(arguments, context, status))
        return status;
    const QStringList files = cmd.parser.positionalArguments();
    if (files.isEmpty()) {
        complain(QStringLiteral("import needs at least one FILE"));
        return UsageError;
    }
    const std::optional<ColumnChoice> choice = columnChoice(cmd.parser.value(columns));
    if (!choice) {
        complain(QStringLiteral("--columns takes two names or numbers: SLOVAK,ENGLISH"));
        return UsageError;
    }
    QString encodingName;
    if (cmd.parser.isSet(encoding)) {
        encodingName = programEncodingName(cmd.parser.value(encoding));
        if (encodingName.isEmpty()) {
            complain(QStringLiteral("--encoding takes utf8, windows-1250 or iso8859-2"));
            return UsageError;
        }
    }
    // An extension names its format too: "tab" is tsv, "txt" Anki text.
    const QString given = cmd.parser.value(format).toLower();
    const QString formatName = given == u"anki" ? given : formatFor(QStringLiteral("x.") + given);
    if (!given.isEmpty() && formatName.isEmpty()) {
        complain(QStringLiteral("unknown format \"%1\"").arg(given));
        return UsageError;
    }

    const std::unique_ptr<wordlist::UserLock> lock = lockList(context.paths, status);
    if (!lock)
        return status;
    StoredList list;
    if (!readList(context, list))
        return Failure;
    ImportOptions options;
    options.format = formatName;
    options.columns = *choice;
    options.lesson = cmd.parser.value(lesson);
    options.mediaDir = cmd.parser.value(media);
    options.encodingName = encodingName.isEmpty() ? list.encodingName : encodingName;
    options.soundDir = context.paths.soundDir;
    const ImportResult result = importRows(files, options, list.rows);
    for (const QString &problem : result.problems)
        complain(problem);
    if (!result.done()) {
        const QStringList lines = result.error.split(u'\n');
        complain(lines.first());
        for (qsizetype i = 1; i < lines.size(); ++i)
            err() << lines[i] << Qt::endl;
        if (result.outcome == ImportResult::Unencodable) {
            complain(QStringLiteral("nothing was imported; use --encoding utf8 to write the list "
                                    "in UTF-8"));
            return Failure;
        }
        if (result.outcome == ImportResult::UnknownFormat)
            return UsageError;
        if (result.outcome == ImportResult::Missing)
            return Failure;
        complain(QStringLiteral("nothing was imported"));
        return Failure;
    }
    if (result.added > 0 || !list.exists || options.encodingName != list.encodingName) {
        QString error;
        if (!saveList(context.paths, result.rows, options.encodingName, error)) {
            complain(error);
            return Failure;
        }
    }
    say(QStringLiteral("imported %1 rows into %2, %3 sounds copied%4")
                .arg(result.added)
                .arg(context.listName())
                .arg(result.soundsCopied)
                .arg(result.skippedText()));
    return Success;
}

} // namespace words
