// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QFileInfo>
#include <QLatin1String>
#include <QString>
#include <QStringList>
#include <QTextStream>

#include <memory>

#include "wordlist/userlock.h"
#include "wordlist/wordlistfile.h"
#include "words/command.h"
#include "words/importsupport.h"
#include "words/liststore.h"

// What the commands of trenivo-words share: their output, their options, the
// list they work on and its lock.
namespace words {

QTextStream &out();
QTextStream &err();
// A line on the standard output.
void say(const QString &line);
// A line on the standard error, after "trenivo-words: ".
void complain(const QString &line);
void complainWithUsage(const QString &line, const QString &usage);
// The help text, with our usage line in place of Qt's generic first line.
void showHelp(const QCommandLineParser &parser, const QString &usage);

inline constexpr QLatin1String program("trenivo-words");

QCommandLineOption listOption();

// The list `--list` names, when it is given; false after saying what it takes.
bool chooseList(const QCommandLineParser &parser, const QCommandLineOption &option, ListKind &kind);

// What every command shares: the chosen list and its files.
struct Context
{
    ListKind kind = ListKind::Words;
    ListPaths paths;
    QString listName() const { return QFileInfo(paths.file).fileName(); }
};

// The parser of one command, with the options all commands take.
struct CommandParser
{
    QCommandLineParser parser;
    QCommandLineOption help{{QStringLiteral("h"), QStringLiteral("help")},
                            QStringLiteral("Shows this help.")};
    QCommandLineOption list = listOption();
    QString usage;

    CommandParser(const QString &command, const QString &description, const QString &arguments);

    // Parses the arguments and completes `context` with the list they choose.
    // False with the status to end with when the command does not go on:
    // after its help or a usage error.
    bool parse(const QStringList &arguments, Context &context, int &status);
};

// The program's lock for as long as the returned object lives; null after
// saying why not, with the status to end with.
std::unique_ptr<wordlist::UserLock> lockList(const ListPaths &paths, int &status);

// The list, or false after saying why it cannot be read.
bool readList(const Context &context, StoredList &list);

// The commands, each given the arguments after its name.
int importFiles(Context context, const QStringList &arguments);
int exportList(Context context, const QStringList &arguments);
int speak(Context context, const QStringList &arguments);
int check(Context context, const QStringList &arguments);
int progress(Context context, const QStringList &arguments);

} // namespace words
