// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// trenivo-words import: the rows of other programs' files appended to the list.

#include <memory>
#include <optional>

#include "words/commandsupport.h"
#include "training/reviewlog.h"
#include "words/importer.h"
#include "words/importhistory.h"
#include "words/textinput.h"

namespace words {

namespace {

// Reads the import options, has the files turned into rows, and saves the list with the new rows
// and their history. importFiles checks the command line first, then takes the list's lock, reads
// the list under it and passes the stored rows to importRows. reportAndSave prints the problems
// and picks the exit status; it writes the list before addHistory touches the history file, so a
// failed save adds no history. The small helpers in front turn option texts into values and signal
// bad input with an empty optional, a null character or false.
std::optional<ColumnChoice> columnChoice(const QString &value)
{
    ColumnChoice choice;
    // No --columns gives an empty text and with it the default choice, which the caller can tell
    // from the nullopt of a malformed value.
    if (value.isEmpty())
        return choice;
    const QStringList parts = value.split(u',');
    // Exactly two non-blank parts pass: "2, 3" gives 2 and 3, while "2", "2," and "1,2,3" are
    // refused. A column name that holds a comma therefore cannot be given.
    if (parts.size() != 2 || parts[0].trimmed().isEmpty() || parts[1].trimmed().isEmpty())
        return std::nullopt;
    choice.slovak = parts[0].trimmed();
    choice.english = parts[1].trimmed();
    return choice;
}

// The separator --separator names: the character itself, or "tab".
QChar separatorFor(const QString &value)
{
    // A shell may hand over \t as a backslash and a letter, so those two characters count as a tab
    // too; a real tab character is handled by the next test.
    if (value.compare(QLatin1String("tab"), Qt::CaseInsensitive) == 0 || value == u"\\t")
        return QChar(u'\t');
    if (value.size() == 1 && QStringView(u",;\t|").contains(value.front()))
        return value.front();
    // The null character marks a value that names no separator; a text such as ",," ends here
    // because of its length.
    return QChar();
}

// --separator and --input-encoding into `options`; false after saying what
// they take.
bool fileOptions(const QCommandLineParser &parser, const QCommandLineOption &separator,
                 const QCommandLineOption &inputEncoding, ImportOptions &options)
{
    if (parser.isSet(separator)) {
        options.separator = separatorFor(parser.value(separator));
        if (options.separator.isNull()) {
            complain(QStringLiteral("--separator takes \",\", \";\", tab or \"|\""));
            return false;
        }
    }
    if (parser.isSet(inputEncoding)) {
        options.inputEncoding = parser.value(inputEncoding);
        // Refused here, before the lock is taken and the list read; readImportFile itself falls
        // back to UTF-8 for a name it does not know.
        if (!inputEncodingFor(options.inputEncoding)) {
            complain(QStringLiteral("unknown encoding \"%1\": --input-encoding takes %2")
                             .arg(options.inputEncoding, inputEncodingNames()));
            return false;
        }
    }
    return true;
}

// The options of import beyond those every command takes.
struct ImportCommandOptions
{
    // The same option objects serve to register and to look up, so importFiles keeps one instance
    // for the whole command and no option name is spelled twice.
    const QCommandLineOption format{QStringLiteral("format"),
                                    QStringLiteral("The files' format: csv, tsv, kvtml, anki "
                                                   "(Anki's text export) or apkg (an Anki "
                                                   "package or collection). By default from "
                                                   "the extension: .csv, .tsv, .kvtml, .txt, "
                                                   ".apkg, .colpkg."),
                                    QStringLiteral("format")};
    const QCommandLineOption columns{
            QStringLiteral("columns"),
            QStringLiteral("Where the Slovak and the English words are, as two numbers that "
                           "count from 1 in every format (in KVTML 2 files 1 is the first "
                           "identifier, in KVTML 1 files the <o> and 2 the first <t>) or two "
                           "names: KVTML locales (default sk,en), the column names of a CSV, "
                           "TSV or Anki text header, the field names of a package (default: "
                           "the fields whose names say Slovak and English, else 1,2)."),
            QStringLiteral("SLOVAK,ENGLISH")};
    const QCommandLineOption lesson{QStringLiteral("lesson"),
                                    QStringLiteral("KVTML: only the entries of this lesson (and "
                                                   "of the lessons inside it)."),
                                    QStringLiteral("name")};
    const QCommandLineOption media{QStringLiteral("media"),
                                   QStringLiteral("Where the sound files of CSV, TSV and Anki "
                                                  "text files are (default: the file's own "
                                                  "directory, or FILE_media beside it)."),
                                   QStringLiteral("dir")};
    const QCommandLineOption encoding{QStringLiteral("encoding"),
                                      QStringLiteral("Writes the list in this encoding: utf8, "
                                                     "windows-1250 or iso8859-2 (default: the "
                                                     "list's own)."),
                                      QStringLiteral("name")};
    const QCommandLineOption separator{
            QStringLiteral("separator"),
            QStringLiteral("CSV and TSV: the character between the fields: \",\", \";\", "
                           "tab or \"|\" (default: the one that splits each of the first "
                           "lines into the same number of fields; tab for TSV)."),
            QStringLiteral("char")};
    const QCommandLineOption inputEncoding{
            QStringLiteral("input-encoding"),
            QStringLiteral("CSV and TSV: the files' encoding: %1 (default utf-8; a "
                           "byte-order mark decides by itself).")
                    .arg(inputEncodingNames()),
            QStringLiteral("name")};
    const QCommandLineOption deck{QStringLiteral("deck"),
                                  QStringLiteral("Anki package: only the notes of this deck "
                                                 "(and of the decks inside it)."),
                                  QStringLiteral("name")};
    const QCommandLineOption notetype{QStringLiteral("notetype"),
                                      QStringLiteral("Anki package: only the notes of this note "
                                                     "type."),
                                      QStringLiteral("name")};

    // A new option has to be added to this list as well: the parser knows only what is registered,
    // and asking it for any other gives a warning and an empty value.
    void addTo(QCommandLineParser &parser) const
    {
        parser.addOptions({format, columns, lesson, media, encoding, separator, inputEncoding, deck,
                           notetype});
    }
};

// The history the files bring goes beside the list; the exit status.
int addHistory(const Context &context, const ImportResult &result)
{
    // Stays as constructed when the files bring neither reviews nor grades; addImportedHistory is
    // then not called, and historyText still gets a value to work from.
    HistoryAdded added;
    if (!result.reviews.isEmpty() || !result.grades.isEmpty())
        added = addImportedHistory(training::reviewFileFor(context.paths.file), result);
    if (const QString text = historyText(result, added); !text.isEmpty())
        say(text);
    // The list needs no more saving at this point, so a history that cannot be written makes the
    // command fail without taking the new rows back.
    if (!added.error.isEmpty()) {
        complain(added.error);
        return Failure;
    }
    return Success;
}

// Says what the import did and saves the list when it changed; the exit
// status.
int reportAndSave(const Context &context, const StoredList &list, const ImportOptions &options,
                  const ImportResult &result)
{
    for (const QString &problem : result.problems)
        complain(problem);
    if (!result.done()) {
        // The error may have several lines: the first goes through complain, the others go to the
        // error stream as they are.
        const QStringList lines = result.error.split(u'\n');
        complain(lines.first());
        for (qsizetype i = 1; i < lines.size(); ++i)
            err() << lines[i] << Qt::endl;
        if (result.outcome == ImportResult::Unencodable) {
            complain(QStringLiteral("nothing was imported; use --encoding utf8 to write the list "
                                    "in UTF-8"));
            return Failure;
        }
        // A format that cannot be told is a mistake on the command line, so it gets the usage
        // status; the other outcomes here end as Failure.
        if (result.outcome == ImportResult::UnknownFormat)
            return UsageError;
        if (result.outcome == ImportResult::Missing)
            return Failure;
        complain(QStringLiteral("nothing was imported"));
        return Failure;
    }
    // Even with no new rows the list is written when it does not exist yet or when --encoding asks
    // for another encoding, so import can create or convert a list. Otherwise importing only
    // duplicates leaves the file untouched.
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
    return addHistory(context, result);
}

} // namespace

// Refuses bad options before it takes the lock, so a typing mistake ends the command without
// locking or reading the list.
int importFiles(Context context, const QStringList &arguments)
{
    CommandParser cmd(QStringLiteral("import"),
                      QStringLiteral("Appends the rows of each FILE to the list and copies the "
                                     "sounds they name into the sound directory. Rows already in "
                                     "the list (the same Slovak and English text) are skipped. "
                                     "The review history of Anki packages and the grades of "
                                     "KVTML files go into the list's review history."),
                      QStringLiteral("FILE..."));
    const ImportCommandOptions o;
    o.addTo(cmd.parser);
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
    const std::optional<ColumnChoice> choice = columnChoice(cmd.parser.value(o.columns));
    if (!choice) {
        complain(QStringLiteral("--columns takes two names or numbers: SLOVAK,ENGLISH"));
        return UsageError;
    }
    QString encodingName;
    if (cmd.parser.isSet(o.encoding)) {
        encodingName = programEncodingName(cmd.parser.value(o.encoding));
        if (encodingName.isEmpty()) {
            complain(QStringLiteral("--encoding takes utf8, windows-1250 or iso8859-2"));
            return UsageError;
        }
    }
    // An extension names its format too: "tab" is tsv, "txt" Anki text.
    const QString given = cmd.parser.value(o.format).toLower();
    // The word is put behind "x." to look like a file name, so that formatFor can judge it: "tab"
    // becomes x.tab and gives tsv. "anki" is let through by itself, being the name of a format
    // rather than an extension.
    const QString formatName = given == u"anki" ? given : formatFor(QStringLiteral("x.") + given);
    if (!given.isEmpty() && formatName.isEmpty()) {
        complain(QStringLiteral("unknown format \"%1\"").arg(given));
        return UsageError;
    }

    ImportOptions options;
    if (!fileOptions(cmd.parser, o.separator, o.inputEncoding, options))
        return UsageError;

    // Held until the function returns, so that no other holder of the lock can change the list
    // between the read and the save; taking it after readList would let that writer's rows be
    // lost.
    const std::unique_ptr<wordlist::UserLock> lock = lockList(context.paths, status);
    if (!lock)
        return status;
    StoredList list;
    if (!readList(context, list))
        return Failure;
    options.format = formatName;
    options.columns = *choice;
    options.lesson = cmd.parser.value(o.lesson);
    options.mediaDir = cmd.parser.value(o.media);
    options.deck = cmd.parser.value(o.deck);
    options.notetype = cmd.parser.value(o.notetype);
    // A given name has been checked by now, so an empty one means that --encoding was not given
    // and the list keeps its own encoding.
    options.encodingName = encodingName.isEmpty() ? list.encodingName : encodingName;
    options.soundDir = context.paths.soundDir;
    return reportAndSave(context, list, options, importRows(files, options, list.rows));
}

} // namespace words
