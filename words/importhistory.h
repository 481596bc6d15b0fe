// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

#include "words/importer.h"

// The history an import brings, appended to the list's review history.
namespace words {

struct HistoryAdded
{
    int reviews = 0;
    int reviewsThere = 0; // the same time, direction and word are in the file already
    int grades = 0; // grades that became made-up reviews
    int gradesReviewed = 0; // grades of words whose direction has a history already
    int gradesOverBound = 0; // grades left out once the made-up reviews reached the bound
    qsizetype madeUpBound = 0; // that bound
    QString error; // not empty when the file could not be written
};

// The most made-up reviews one import writes: about 120 MB of history, far
// more than the grades of any real file need (a word asked a hundred times in
// both directions, for 10,000 words), and a bound on what a file of very many
// entries, each of large counts, can make the history grow by.
constexpr qsizetype maxMadeUpReviews = 2'000'000;

// Appends to the history file at `path` the reviews of `result` it does not
// hold yet and, for each grade of a word and direction without a history
// there, the made-up reviews (MS -1) that give back its box and due day;
// whole lines, O_APPEND, then synced. The file is never rewritten. A grade
// whose made-up reviews would take those of the import past
// `madeUpBound` is left out whole, and so is every grade after it.
HistoryAdded addImportedHistory(const QString &path, const ImportResult &result,
                                qsizetype madeUpBound = maxMadeUpReviews);

// "N reviews added, ..." for the summary; empty when the files brought no
// history and none was skipped.
QString historyText(const ImportResult &result, const HistoryAdded &added);

} // namespace words
