// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// trenivo-words: the command line read and handed to the command it names.

#include "words/command.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include "words/commandsupport.h"

namespace words {

// Parses the options that stand before the command's name, answers help and version itself, and
// hands the remaining arguments unparsed to the function of the command. The chosen list travels
// in a Context passed by value, whose paths are still empty here and are filled in by
// CommandParser::parse. The result is an exit status: the command's own, or one set here when no
// command runs.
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
                           "  check            report what is amiss in the list\n"
                           "  progress         what the drill's history says of the words\n\n"
                           "\"trenivo-words COMMAND --help\" describes each."));
    const QCommandLineOption help{{QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Shows this help.")};
    const QCommandLineOption version(QStringLiteral("version"),
                                     QStringLiteral("Shows the version."));
    const QCommandLineOption list = listOption();
    top.addOptions({help, version, list});
    top.addPositionalArgument(QStringLiteral("COMMAND"),
                              QStringLiteral("import, export, speak, check or progress."));
    // Parsing options ends at the first positional argument, so what follows reaches the command's
    // own parser untouched. With "--list grammar export --help", this parser takes only --list,
    // and the help shown is that of export.
    top.setOptionsAfterPositionalArgumentsMode(QCommandLineParser::ParseAsPositionalArguments);
    const QString usage = QString(program)
                          + QStringLiteral(" [--list words|grammar] COMMAND [options] [arguments]");
    // The parser takes the first element for the program's name, so an empty list is replaced by
    // one that holds just that. parse() returns on bad input where process() would end the
    // program, which lets us choose the status.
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
    // This kind is only a starting value: the command's parser writes it again when --list is
    // repeated after the command's name, so the later one wins.
    if (!chooseList(top, list, context.kind))
        return UsageError;
    const QStringList positional = top.positionalArguments();
    // Help and version have returned by now; they need no command.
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
    if (command == u"progress")
        return progress(context, rest);
    complainWithUsage(QStringLiteral("unknown command \"%1\"").arg(command), usage);
    return UsageError;
}

} // namespace words
