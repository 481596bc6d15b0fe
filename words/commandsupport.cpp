// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "words/commandsupport.h"

#include <cstdio>

namespace words {

// Connects the commands to the terminal and to the files of the list they work on. A command's
// arguments go through CommandParser::parse, which settles the kind of list and then its paths;
// lockList and readList work from those paths, so parse has to succeed first. Failures are
// reported on the standard error here, and the caller gets a false, a null pointer or a status to
// end with.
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
    // Qt::endl also flushes, so a line is out before anything is written to the other stream.
    out() << line << Qt::endl;
}

void complain(const QString &line)
{
    err() << QStringLiteral("trenivo-words: ") << line << Qt::endl;
}

QCommandLineOption listOption()
{
    return QCommandLineOption(QStringLiteral("list"),
                              QStringLiteral("The list to work on: words (the default) or "
                                             "grammar."),
                              QStringLiteral("words|grammar"));
}

void complainWithUsage(const QString &line, const QString &usage)
{
    complain(line);
    err() << QStringLiteral("Usage: ") << usage << Qt::endl;
}

void showHelp(const QCommandLineParser &parser, const QString &usage)
{
    const QString text = parser.helpText();
    // The cut starts at the first newline, not after it: Qt's usage line goes, and the break that
    // ends our own line stays.
    out() << QStringLiteral("Usage: ") << usage << text.mid(text.indexOf(u'\n'));
    out().flush();
}

bool chooseList(const QCommandLineParser &parser, const QCommandLineOption &option, ListKind &kind)
{
    // An absent option leaves the kind as the caller set it, which keeps a --list given before the
    // command's name.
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

// For the command "export" with the arguments "OUT" the usage reads "trenivo-words [--list
// words|grammar] export [options] OUT".
CommandParser::CommandParser(const QString &command, const QString &description,
                             const QString &arguments)
    : usage(QString(program) + QStringLiteral(" [--list words|grammar] ") + command + u' '
            + QStringLiteral("[options] ") + arguments)
{
    parser.setApplicationDescription(description);
    parser.addOption(help);
    parser.addOption(list);
}

bool CommandParser::parse(const QStringList &arguments, Context &context, int &status)
{
    // Set ahead so that both error returns below carry it; help and success overwrite it.
    status = UsageError;
    // The arguments begin after the command's name, and the parser skips its first element, so
    // without the program's name in front the first real argument would be lost.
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
    // The paths depend on the kind, so they are looked up only once --list has been applied.
    context.paths = listPaths(context.kind);
    status = Success;
    return true;
}

std::unique_ptr<wordlist::UserLock> lockList(const ListPaths &paths, int &status)
{
    QString error;
    bool running = false;
    std::unique_ptr<wordlist::UserLock> lock = takeListLock(paths, error, running);
    if (!lock) {
        complain(error);
        // The status is written only when there is no lock; on success the caller's value stays.
        status = running ? ProgramRunning : Failure;
    }
    return lock;
}

bool readList(const Context &context, StoredList &list)
{
    QString error;
    if (loadList(context.paths.file, list, error))
        return true;
    complain(error);
    return false;
}

} // namespace words
