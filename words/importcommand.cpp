// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// trenivo-words import: the rows of other programs' files appended to the list.

#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryDir>

#include <memory>
#include <optional>
#include <vector>

#include "wordlist/soundfile.h"
#include "wordlist/soundname.h"
#include "words/ankitext.h"
#include "words/apkg.h"
#include "words/commandsupport.h"
#include "words/delimited.h"
#include "words/kvtml.h"
#include "words/soundsources.h"

using wordlist::WordRow;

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
    if (encodingName.isEmpty())
        encodingName = list.encodingName;

    // Every file is read before anything is written.
    std::vector<std::unique_ptr<QTemporaryDir>> unpacked;
    QList<SourceRow> incoming;
    for (const QString &file : files) {
        const QString kind = formatName.isEmpty() ? formatFor(file) : formatName;
        if (kind.isEmpty()) {
            complain(QStringLiteral("%1: cannot tell the format from the name; give --format")
                             .arg(file));
            return UsageError;
        }
        if (!QFileInfo(file).isFile()) {
            complain(QStringLiteral("%1: no such file").arg(file));
            return Failure;
        }
        QString mediaDir = cmd.parser.value(media);
        if (mediaDir.isEmpty() && kind == u"anki") {
            const QFileInfo info(file);
            const QString beside = info.absolutePath() + u'/' + mediaFolderName(info);
            if (QFileInfo(beside).isDir())
                mediaDir = beside;
        }
        SourceFile source;
        if (kind == u"csv" || kind == u"tsv") {
            source = readCsvFile(file, kind == u"csv" ? QChar(u',') : QChar(u'\t'), *choice,
                                 mediaDir);
        } else if (kind == u"kvtml") {
            source = readKvtmlFile(file, *choice, cmd.parser.value(lesson));
        } else if (kind == u"anki") {
            source = readAnkiTextFile(file, *choice, mediaDir);
        } else {
            unpacked.push_back(std::make_unique<QTemporaryDir>());
            source = readApkgFile(file, *choice, unpacked.back()->path());
        }
        keepReadableSounds(source, kind == u"apkg"
                                           ? QStringList{unpacked.back()->path()}
                                           : QStringList{QFileInfo(file).absolutePath(), mediaDir});
        for (const QString &warning : source.warnings)
            complain(warning);
        if (!source.error.isEmpty()) {
            complain(source.error);
            complain(QStringLiteral("nothing was imported"));
            return Failure;
        }
        incoming += source.rows;
    }

    QSet<QString> known;
    for (const WordRow &row : list.rows)
        known.insert(pairKey(cellText(row, WordRow::Slovak), cellText(row, WordRow::English)));
    int duplicates = 0;
    int empty = 0;
    int unwritable = 0;
    QStringList encodingProblems;
    QList<SourceRow> accepted;
    for (SourceRow &row : incoming) {
        if (row.slovak.trimmed().isEmpty() && row.english.trimmed().isEmpty()) {
            ++empty;
            continue;
        }
        const QString bad = notXmlCharacters(row.slovak + row.english);
        if (!bad.isEmpty()) {
            QStringList codes;
            for (const QChar c : bad)
                codes << QStringLiteral("U+%1").arg(c.unicode(), 4, 16, QLatin1Char('0')).toUpper();
            complain(QStringLiteral("%1: left out, it holds characters a list file cannot "
                                    "hold (%2)")
                             .arg(row.origin, codes.join(QStringLiteral(", "))));
            ++unwritable;
            continue;
        }
        const QString key = pairKey(row.slovak, row.english);
        if (known.contains(key)) {
            ++duplicates;
            continue;
        }
        known.insert(key);
        const QString sounds =
                wordlist::soundNameFor(row.slovakSound) + wordlist::soundNameFor(row.englishSound);
        const QString missing = unencodable(row.slovak + row.english + sounds, encodingName);
        if (!missing.isEmpty())
            encodingProblems << QStringLiteral("  %1 (%2 / %3): %4")
                                        .arg(row.origin, quoted(row.slovak), quoted(row.english),
                                             missing);
        accepted << row;
    }
    if (!encodingProblems.isEmpty()) {
        complain(QStringLiteral("the list is written in %1, which cannot hold characters of "
                                "these rows:")
                         .arg(encodingName));
        for (const QString &line : encodingProblems)
            err() << line << Qt::endl;
        complain(QStringLiteral("nothing was imported; use --encoding utf8 to write the list in "
                                "UTF-8"));
        return Failure;
    }

    // The sounds go in first: a list that is saved names only files that are there.
    int copied = 0;
    const auto placeSound = [&](const SourceRow &row, const QString &source,
                                std::optional<QString> &cell) {
        if (source.isEmpty())
            return;
        const QString name = wordlist::soundNameFor(source);
        if (!QFileInfo(source).isFile()) {
            complain(QStringLiteral("%1: the sound %2 is not there; the row comes without it")
                             .arg(row.origin, source));
            return;
        }
        if (!isBareSoundName(name) || name.isEmpty()) {
            complain(QStringLiteral("%1: the sound name %2 cannot be used; the row comes "
                                    "without it")
                             .arg(row.origin, quoted(name)));
            return;
        }
        QDir().mkpath(context.paths.soundDir);
        const QString target = context.paths.soundDir + name;
        if (QFileInfo::exists(target)) {
            if (!sameContents(source, target))
                complain(QStringLiteral("%1: a different %2 is already in the sound directory; "
                                        "it stays, and the row names it")
                                 .arg(row.origin, name));
        } else if (wordlist::copyIntoSoundDir(source, context.paths.soundDir)) {
            ++copied;
        } else {
            complain(QStringLiteral("%1: cannot copy the sound %2; the row comes without it")
                             .arg(row.origin, source));
            return;
        }
        cell = name;
    };
    QList<WordRow> rows = list.rows;
    for (const SourceRow &row : accepted) {
        WordRow r;
        r.cells[WordRow::Slovak] = row.slovak;
        r.cells[WordRow::English] = row.english;
        placeSound(row, row.slovakSound, r.cells[WordRow::SlovakSound]);
        placeSound(row, row.englishSound, r.cells[WordRow::EnglishSound]);
        rows << r;
    }
    if (!accepted.isEmpty() || !list.exists || encodingName != list.encodingName) {
        QString error;
        if (!saveList(context.paths, rows, encodingName, error)) {
            complain(error);
            return Failure;
        }
    }
    QStringList skipped;
    if (duplicates)
        skipped << QStringLiteral("%1 already in the list").arg(duplicates);
    if (empty)
        skipped << QStringLiteral("%1 empty").arg(empty);
    if (unwritable)
        skipped << QStringLiteral("%1 with characters a list cannot hold").arg(unwritable);
    say(QStringLiteral("imported %1 rows into %2, %3 sounds copied%4")
                .arg(accepted.size())
                .arg(context.listName())
                .arg(copied)
                .arg(skipped.isEmpty()
                             ? QString()
                             : QStringLiteral("; skipped ") + skipped.join(QStringLiteral(", "))));
    return Success;
}

} // namespace words
