// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>

#include "words/sourcerow.h"

struct sqlite3;

// The notes of an Anki collection: their note types (field names, cloze or
// not) and decks, in the legacy form (JSON in the table "col") and the
// current one (tables "notetypes", "fields", "decks").
namespace words {

struct PackageOptions
{
    ColumnChoice columns; // field numbers from 1 or field names
    QString deck; // only this deck and those inside it; empty for all
    QString notetype; // only this note type; empty for all
};

// Whether a field name says the Slovak side ("Slovak", "sk", "Slovensky",
// "Slovak audio", ...) or the English one.
bool namesSlovak(const QString &fieldName);
bool namesEnglish(const QString &fieldName);

// The path of the sound file a note names, or empty after a remark naming
// the note (`origin`).
using SoundLookup = std::function<QString(const QString &name, const QString &origin)>;

// Where a note's words went: its row in SourceFile::rows (-1 for a note that
// brings none: a cloze note, one of another deck or note type) and whether
// its Slovak field comes before its English one.
struct NoteRow
{
    qsizetype row = -1;
    bool slovakFirst = true;
};
using NoteRows = QHash<qint64, NoteRow>; // by note id

// Appends the rows of the collection's notes to `result` (its error set when
// they cannot be read) and says in `noteRows` where each note went. A field
// holding only "[sound:NAME]" is the sound of the Slovak word when its name
// says Slovak, else of the English one. Cloze notes bring no row and are
// counted.
void readCollectionNotes(sqlite3 *db, const QString &path, const PackageOptions &options,
                         const SoundLookup &sound, SourceFile &result, NoteRows &noteRows);

} // namespace words
