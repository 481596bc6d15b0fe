// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <vector>

// Two computers that share the per-user folder through a sync client each
// append to the same history; when both did so between two syncs, the client
// keeps one of the files under a name of its own. Merging puts the answers of
// such a copy (or of any other history) that this history lacks at its end,
// through the one append path, so that nothing answered on either computer is
// lost and the file is never rewritten.
namespace training {

// The copies of the history `historyFile` that sync clients left beside it,
// by name: "words.reviews.changed-*", Dropbox's "words (… conflicted copy
// …).reviews", Syncthing's "words.sync-conflict-*.reviews".
QStringList historyConflictCopies(const QString &historyFile);

// What a merge found in the other history.
struct MergeCount
{
    int added = 0; // its lines that this history lacked
    int skipped = 0; // its lines that do not parse, a torn last one too
};

// The lines of `other` that `ours` lacks, in the order of their times, each
// ending in a line feed. A review is the same when its time, direction and
// row's texts are; a rename line when all of it is. A line is taken once,
// however often `other` holds it. The last line of `other` without its line
// feed is torn and skipped.
QByteArray missingLines(QByteArrayView ours, QByteArrayView other, MergeCount &count);

// Appends to the history at `historyFile` what the history at `otherFile`
// holds and it lacks. False, with `error` set, when either cannot be read or
// the history cannot be written. With `write` false it only counts.
bool mergeHistoryFile(const QString &historyFile, const QString &otherFile, MergeCount &count,
                      QString &error, bool write = true);

// One conflict copy merged at the window's start.
struct CopyMerged
{
    QString copy;
    MergeCount count;
    QString error; // empty when it was merged
};

// Merges the conflict copies `copies` of `historyFile` (as
// historyConflictCopies finds them) into it, in their order. The copies stay
// where they are.
std::vector<CopyMerged> mergeConflictCopies(const QString &historyFile, const QStringList &copies);

} // namespace training
