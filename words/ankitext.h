// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include "words/sourcerow.h"

// Anki's plain-text notes: "#key:value" header lines, then one note a line.
namespace words {

// A field's text without its "[sound:NAME]" tags; `sound` gets the first
// NAME. With `html` the field is HTML and becomes plain text.
QString fieldText(const QString &field, bool html, QString *sound);

// A cloze note: a field holds deletions, "{{c1::...}}".
bool isClozeNote(const QStringList &fields);

// The first two fields of each note (or those `columns` names by number or
// by the names of "#columns:"); a sound is looked up in `mediaDir`.
SourceFile readAnkiTextFile(const QString &path, const ColumnChoice &columns,
                            const QString &mediaDir);

// Tab-separated, "#html:true", the sounds (media file names) as
// "[sound:NAME]" after the words.
QByteArray writeAnkiText(const QList<ExportRow> &notes, const QString &deck);

} // namespace words
