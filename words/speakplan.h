// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <vector>

#include "wordlist/wordrow.h"
#include "words/liststore.h"

// What trenivo-words speak is to make: for each word without a sound (or,
// with --replace, with a sound speak made) the sound's name.
namespace words {

struct Job
{
    qsizetype row;
    bool english;
    QString name; // the sound's name
    QString replaced; // the sound speak made before, that this one replaces
    int column() const { return english ? wordlist::WordRow::English : wordlist::WordRow::Slovak; }
    int soundColumn() const { return wordlist::WordRow::soundColumnOf(column()); }
};

struct Plan
{
    std::vector<Job> jobs;
    QStringList unspeakable; // "row N en "?!"", one for each text without letters
    bool replace = false; // sounds speak made are made again
};

struct Choice
{
    bool english = true;
    bool slovak = true;
    bool replace = false;
};

// The sounds to make for the chosen columns, each named by its text.
Plan planSounds(const QList<wordlist::WordRow> &rows, const Choice &choice, const ListPaths &paths,
                const QString &encodingName);

// What --dry-run says.
void showPlan(const Plan &plan, const QList<wordlist::WordRow> &rows, const QString &soundDir);

} // namespace words
