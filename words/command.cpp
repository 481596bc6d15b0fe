// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "words/command.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLockFile>
#include <QSet>
#include <QTemporaryDir>
#include <QTextStream>

#include <csignal>
#include <cstdio>
#include <memory>
#include <optional>
#include <vector>

#include <unistd.h>

#include "wordlist/soundfile.h"
#include "wordlist/soundname.h"
#include "words/ankitext.h"
#include "words/apkg.h"
#include "words/delimited.h"
#include "words/kvtml.h"
#include "words/liststore.h"
#include "words/speech.h"
#include "words/textfile.h"

using wordlist::WordRow;

namespace words {

namespace {

QTextStream &out()
{
    static QTextStream stream(stdout);
    return stream;
}

QTextStream &err()
{
    static QTextStream stream(stderr);
    return stream;
}

void say(const QString &line)
{
    out() << line << Qt::endl;
}

void complain(const QString &line)
{
    err() << QStringLiteral("trenivo-words: ") << line << Qt::endl;
}

constexpr QLatin1String program("trenivo-words");

QCommandLineOption listOption()
{
    return QCommandLineOption(QStringLiteral("list"),
                              QStringLiteral("The list to work on: words (the default) or "
                                             "grammar."),
                              QStringLiteral("words|grammar"));
}

// What every command shares: the chosen list and its files.
struct Context
{
    ListKind kind = ListKind::Words;
    ListPaths paths;
    QString listName() const { return QFileInfo(paths.file).fileName(); }
};

void complainWithUsage(const QString &line, const QString &usage)
{
    complain(line);
    err() << QStringLiteral("Usage: ") << usage << Qt::endl;
}

// The help text, with our usage line in place of Qt's generic first line.
void showHelp(const QCommandLineParser &parser, const QString &usage)
{
    const QString text = parser.helpText();
    out() << QStringLiteral("Usage: ") << usage << text.mid(text.indexOf(u'\n'));
    out().flush();
}

// The list `--list` names, when it is given; false after saying what it takes.
bool chooseList(const QCommandLineParser &parser, const QCommandLineOption &option, ListKind &kind)
{
    if (!parser.isSet(option))
        return true;
    const QString value = parser.value(option);
    if (value == u"words") {
        kind = ListKind::Words;
    } else if (value == u"grammar") {
        kind = ListKind::Grammar;
    } else {
        complain(QStringLiteral("--list takes words or grammar"));
        return false;
    }
    return true;
}

// The parser of one command, with the options all commands take.
struct CommandParser
{
    QCommandLineParser parser;
    QCommandLineOption help{{QStringLiteral("h"), QStringLiteral("help")},
                            QStringLiteral("Shows this help.")};
    QCommandLineOption list = listOption();
    QString usage;

    CommandParser(const QString &command, const QString &description, const QString &arguments)
        : usage(QString(program) + QStringLiteral(" [--list words|grammar] ") + command + u' '
                + QStringLiteral("[options] ") + arguments)
    {
        parser.setApplicationDescription(description);
        parser.addOption(help);
        parser.addOption(list);
    }

    // Parses the arguments and completes `context` with the list they choose.
    // False with the status to end with when the command does not go on:
    // after its help or a usage error.
    bool parse(const QStringList &arguments, Context &context, int &status)
    {
        status = UsageError;
        if (!parser.parse(QStringList{QString(program)} + arguments)) {
            complainWithUsage(parser.errorText(), usage);
            return false;
        }
        if (parser.isSet(help)) {
            showHelp(parser, usage);
            status = Success;
            return false;
        }
        if (!chooseList(parser, list, context.kind))
            return false;
        context.paths = listPaths(context.kind);
        status = Success;
        return true;
    }
};

// The program's lock for as long as the returned object lives; null after
// saying why not, with the status to end with.
std::unique_ptr<QLockFile> lockList(const ListPaths &paths, int &status)
{
    QString error;
    bool running = false;
    std::unique_ptr<QLockFile> lock = takeListLock(paths, error, running);
    if (!lock) {
        complain(error);
        status = running ? ProgramRunning : Failure;
    }
    return lock;
}

// The list, or false after saying why it cannot be read.
bool readList(const Context &context, StoredList &list)
{
    QString error;
    if (loadList(context.paths.file, list, error))
        return true;
    complain(error);
    return false;
}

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

QString formatFor(const QString &path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == u"csv")
        return QStringLiteral("csv");
    if (suffix == u"tsv" || suffix == u"tab")
        return QStringLiteral("tsv");
    if (suffix == u"kvtml")
        return QStringLiteral("kvtml");
    if (suffix == u"txt")
        return QStringLiteral("anki");
    if (suffix == u"apkg")
        return QStringLiteral("apkg");
    return QString();
}

QString quoted(const QString &text)
{
    QString t = text;
    t.replace(u'\n', QStringLiteral("\\n"));
    t.replace(u'\t', QStringLiteral("\\t"));
    return u'"' + t + u'"';
}

bool sameContents(const QString &a, const QString &b)
{
    QFile fa(a);
    QFile fb(b);
    if (!fa.open(QIODevice::ReadOnly) || !fb.open(QIODevice::ReadOnly) || fa.size() != fb.size())
        return false;
    while (!fa.atEnd()) {
        if (fa.read(1 << 16) != fb.read(1 << 16))
            return false;
    }
    return true;
}

QString cellText(const WordRow &row, int column)
{
    return row.cells[size_t(column)].value_or(QString());
}

QString pairKey(const QString &slovak, const QString &english)
{
    return slovak + QChar(0x1F) + english;
}

// The folder beside a file that holds its sounds: the file's name without
// its extension, then "_media".
QString mediaFolderName(const QFileInfo &file)
{
    return file.completeBaseName() + QStringLiteral("_media");
}

// ---------------------------------------------------------------- import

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

    const std::unique_ptr<QLockFile> lock = lockList(context.paths, status);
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

// ---------------------------------------------------------------- export

int exportList(Context context, const QStringList &arguments)
{
    CommandParser cmd(QStringLiteral("export"),
                      QStringLiteral("Writes the list to OUT with its sounds, which are copied "
                                     "into the folder OUT_media beside it (OUT without its "
                                     "extension)."),
                      QStringLiteral("OUT"));
    const QCommandLineOption format(QStringLiteral("format"),
                                    QStringLiteral("kvtml, anki (Anki's text import), csv or "
                                                   "tsv. By default from OUT's extension."),
                                    QStringLiteral("format"));
    cmd.parser.addOption(format);
    cmd.parser.addPositionalArgument(QStringLiteral("OUT"), QStringLiteral("The file to write."));
    int status = Success;
    if (!cmd.parse(arguments, context, status))
        return status;
    if (cmd.parser.positionalArguments().size() != 1) {
        complain(QStringLiteral("export needs one OUT file"));
        return UsageError;
    }
    const QStringList positional = cmd.parser.positionalArguments();
    const QString outPath = QFileInfo(positional.constFirst()).absoluteFilePath();
    QString kind =
            cmd.parser.isSet(format) ? cmd.parser.value(format).toLower() : formatFor(outPath);
    if (kind.isEmpty() && !cmd.parser.isSet(format)) {
        complain(QStringLiteral("%1: cannot tell the format from the name; give --format")
                         .arg(outPath));
        return UsageError;
    }
    if (kind != u"kvtml" && kind != u"anki" && kind != u"csv" && kind != u"tsv") {
        complain(QStringLiteral("export writes kvtml, anki, csv or tsv, not \"%1\"").arg(kind));
        return UsageError;
    }

    StoredList list;
    if (!readList(context, list))
        return Failure;

    const QFileInfo outInfo(outPath);
    const QString folder = mediaFolderName(outInfo);
    const QString mediaDir = outInfo.absolutePath() + u'/' + folder + u'/';
    int copied = 0;
    // The reference to a row's sound in the written file; empty when it has none.
    const auto exportSound = [&](int row, const std::optional<QString> &cell) -> QString {
        if (!cell || cell->isEmpty())
            return QString();
        const QString source = soundPathForCell(context.paths.soundDir, *cell);
        if (source.isEmpty() || !QFileInfo(source).isFile()) {
            complain(QStringLiteral("row %1: the sound %2 is not in the sound directory; left "
                                    "out")
                             .arg(row)
                             .arg(quoted(*cell)));
            return QString();
        }
        const QString target = mediaDir + *cell;
        if (!QFileInfo::exists(target) || !sameContents(source, target)) {
            QDir().mkpath(mediaDir);
            QFile::remove(target);
            if (!QFile::copy(source, target)) {
                complain(QStringLiteral("cannot copy %1 to %2").arg(source, mediaDir));
                return QString();
            }
        }
        ++copied;
        return kind == u"anki" ? *cell : folder + u'/' + *cell;
    };

    QList<ExportRow> rows;
    for (qsizetype r = 0; r < list.rows.size(); ++r) {
        const WordRow &row = list.rows[r];
        rows << ExportRow{cellText(row, WordRow::Slovak), cellText(row, WordRow::English),
                          exportSound(int(r + 1), row.cells[WordRow::SlovakSound]),
                          exportSound(int(r + 1), row.cells[WordRow::EnglishSound])};
    }
    QByteArray bytes;
    if (kind == u"kvtml")
        bytes = writeKvtml(rows, outInfo.completeBaseName());
    else if (kind == u"anki")
        bytes = writeAnkiText(rows, context.kind == ListKind::Grammar ? QStringLiteral("grammar")
                                                                      : QStringLiteral("words"));
    else
        bytes = writeCsv(rows, kind == u"csv" ? QChar(u',') : QChar(u'\t'));
    QString error;
    if (!writeWholeFile(outPath, bytes, error)) {
        complain(error);
        return Failure;
    }
    say(QStringLiteral("exported %1 rows of %2 to %3, %4 sounds in %5")
                .arg(list.rows.size())
                .arg(context.listName(), outInfo.fileName())
                .arg(copied)
                .arg(folder));
    return Success;
}

// ---------------------------------------------------------------- speak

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

    std::unique_ptr<QLockFile> lock;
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

// ---------------------------------------------------------------- check

int check(Context context, const QStringList &arguments)
{
    CommandParser cmd(QStringLiteral("check"),
                      QStringLiteral("Checks the list: empty rows, duplicate pairs, sound cells "
                                     "naming missing files, sound files no row names, characters "
                                     "the list's encoding or XML cannot hold. Exit status 0 when "
                                     "all is well, 1 otherwise."),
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
    QJsonArray characters;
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

    const bool clean = lines.isEmpty();
    if (asJson) {
        const QJsonObject report{
                {QStringLiteral("list"), context.listName()},
                {QStringLiteral("encoding"), list.encodingName},
                {QStringLiteral("rows"), int(list.rows.size())},
                {QStringLiteral("emptyRows"), emptyRows},
                {QStringLiteral("duplicates"), duplicates},
                {QStringLiteral("missingSounds"), missing},
                {QStringLiteral("unnamedSounds"), unnamed},
                {QStringLiteral("characters"), characters},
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

} // namespace

int run(const QStringList &arguments)
{
    QCommandLineParser top;
    top.setApplicationDescription(
            QStringLiteral("Fills and checks Trenivo's word lists: imports KVTML, Anki and CSV "
                           "files, exports them, makes pronunciations with espeak-ng.\n\n"
                           "Commands:\n"
                           "  import FILE...   append the rows of other programs' files\n"
                           "  export OUT       write the list as KVTML, Anki text, CSV or TSV\n"
                           "  speak            make the missing pronunciations\n"
                           "  check            report what is amiss in the list\n\n"
                           "\"trenivo-words COMMAND --help\" describes each."));
    const QCommandLineOption help{{QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Shows this help.")};
    const QCommandLineOption version(QStringLiteral("version"),
                                     QStringLiteral("Shows the version."));
    const QCommandLineOption list = listOption();
    top.addOptions({help, version, list});
    top.addPositionalArgument(QStringLiteral("COMMAND"),
                              QStringLiteral("import, export, speak or check."));
    top.setOptionsAfterPositionalArgumentsMode(QCommandLineParser::ParseAsPositionalArguments);
    const QString usage = QString(program)
                          + QStringLiteral(" [--list words|grammar] COMMAND [options] [arguments]");
    if (!top.parse(arguments.isEmpty() ? QStringList{QString(program)} : arguments)) {
        complainWithUsage(top.errorText(), usage);
        return UsageError;
    }
    if (top.isSet(help)) {
        showHelp(top, usage);
        return Success;
    }
    if (top.isSet(version)) {
        say(QString(program) + u' ' + QCoreApplication::applicationVersion());
        return Success;
    }
    Context context;
    if (!chooseList(top, list, context.kind))
        return UsageError;
    const QStringList positional = top.positionalArguments();
    if (positional.isEmpty()) {
        complainWithUsage(QStringLiteral("no command given"), usage);
        return UsageError;
    }
    const QString command = positional.first();
    const QStringList rest = positional.mid(1);
    if (command == u"import")
        return importFiles(context, rest);
    if (command == u"export")
        return exportList(context, rest);
    if (command == u"speak")
        return speak(context, rest);
    if (command == u"check")
        return check(context, rest);
    complainWithUsage(QStringLiteral("unknown command \"%1\"").arg(command), usage);
    return UsageError;
}

} // namespace words
