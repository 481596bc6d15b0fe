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
    QString error; // not empty when the file could not be written
};

// Appends to the history file at `path` the reviews of `result` it does not
// hold yet and, for each grade of a word and direction without a history
// there, the made-up reviews (MS -1) that give back its box and due day;
// whole lines, O_APPEND, then synced. The file is never rewritten.
HistoryAdded addImportedHistory(const QString &path, const ImportResult &result);

// "N reviews added, ..." for the summary; empty when the files brought no
// history and none was skipped.
QString historyText(const ImportResult &result, const HistoryAdded &added);

} // namespace words
