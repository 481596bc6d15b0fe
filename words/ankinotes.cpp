// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "words/ankinotes.h"

#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include <sqlite3.h>

#include <algorithm>
#include <memory>

#include "words/ankitext.h"
#include "words/apkg.h"
#include "words/delimited.h"

namespace words {

namespace {

// Turns the notes of an open Anki collection into word rows. readCollectionNotes loads the note
// types and decks first, checks the asked-for names against them, and then steps through the notes
// in id order. readNote filters each note, leaves out and counts cloze notes, and has noteRow
// build the row from the fields that fieldRoles picked. NoteReading carries what the notes share,
// including the field roles found so far for each note type. An error is left in the SourceFile
// and ends the reading, with the rows found until then still in place.
struct NoteType
{
    QString name;
    bool cloze = false;
    QStringList fields;
};

using Statement = std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt *)>;

// Gives a null Statement when the SQL does not compile, as when a table does not exist. noteTypes
// and deckNames rely on this to tell the current form from the legacy one.
Statement prepare(sqlite3 *db, const char *sql)
{
    sqlite3_stmt *statement = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK) {
        sqlite3_finalize(statement);
        statement = nullptr;
    }
    return Statement(statement, sqlite3_finalize);
}

QString columnText(sqlite3_stmt *statement, int column)
{
    // The text is fetched before its length: sqlite3_column_text may convert the value to UTF-8,
    // and sqlite3_column_bytes then counts the converted bytes. A NULL column gives an empty
    // string.
    const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(statement, column));
    return QString::fromUtf8(text, sqlite3_column_bytes(statement, column));
}

QByteArray columnBytes(sqlite3_stmt *statement, int column)
{
    const auto *bytes = static_cast<const char *>(sqlite3_column_blob(statement, column));
    // Copies the bytes, since SQLite's pointer is good only until the statement is stepped again
    // or finalized.
    return QByteArray(bytes, sqlite3_column_bytes(statement, column));
}

// The object a JSON column of the legacy table "col" holds.
QJsonObject colJson(sqlite3 *db, const char *sql)
{
    const Statement statement = prepare(db, sql);
    if (!statement || sqlite3_step(statement.get()) != SQLITE_ROW)
        return {};
    // Bad JSON ends as an empty object, the same as a missing table or row, so callers simply find
    // no entries.
    return QJsonDocument::fromJson(columnBytes(statement.get(), 0)).object();
}

// The presence of the table notetypes decides the form. Once its query compiles, the JSON in col
// is not looked at, even if the table is empty.
QHash<qint64, NoteType> noteTypes(sqlite3 *db)
{
    QHash<qint64, NoteType> types;
    // The current form: NotetypeConfig { Kind kind = 1; ... }, cloze is 1.
    if (const Statement s = prepare(db, "SELECT id, name, config FROM notetypes")) {
        while (sqlite3_step(s.get()) == SQLITE_ROW)
            types.insert(sqlite3_column_int64(s.get(), 0),
                         {columnText(s.get(), 1),
                          protobufVarint(columnBytes(s.get(), 2), 1, 0) == 1,
                          {}});
        // The order by ord makes each list position equal the field's position in a note's flds,
        // which noteRow and fieldRoles index by.
        if (const Statement f = prepare(db, "SELECT ntid, name FROM fields ORDER BY ntid, ord")) {
            while (sqlite3_step(f.get()) == SQLITE_ROW)
                types[sqlite3_column_int64(f.get(), 0)].fields << columnText(f.get(), 1);
        }
        return types;
    }
    const QJsonObject models = colJson(db, "SELECT models FROM col");
    // The keys of the JSON object are the note type ids written as strings; the order of the flds
    // array gives the field positions.
    for (auto it = models.begin(); it != models.end(); ++it) {
        const QJsonObject model = it.value().toObject();
        NoteType type{model.value(QStringLiteral("name")).toString(),
                      model.value(QStringLiteral("type")).toInt() == 1,
                      {}};
        const QJsonArray fields = model.value(QStringLiteral("flds")).toArray();
        for (const QJsonValue &f : fields)
            type.fields << f.toObject().value(QStringLiteral("name")).toString();
        types.insert(it.key().toLongLong(), type);
    }
    return types;
}

// Deck names as Anki shows them, "Parent::Child".
QHash<qint64, QString> deckNames(sqlite3 *db)
{
    QHash<qint64, QString> names;
    if (const Statement s = prepare(db, "SELECT id, name FROM decks")) {
        // This table parts the levels of a name with U+001F. They are joined with "::" here
        // because inDeck looks for that separator; the legacy names below are taken as they stand.
        while (sqlite3_step(s.get()) == SQLITE_ROW)
            names.insert(sqlite3_column_int64(s.get(), 0),
                         columnText(s.get(), 1).replace(QChar(0x1F), QStringLiteral("::")));
        return names;
    }
    const QJsonObject decks = colJson(db, "SELECT decks FROM col");
    for (auto it = decks.begin(); it != decks.end(); ++it)
        names.insert(it.key().toLongLong(),
                     it.value().toObject().value(QStringLiteral("name")).toString());
    return names;
}

// Entries in words must equal a whole word of the name, entries in starts need only begin one. The
// name is lowered first, so both lists must be in lower case.
bool saysAny(const QString &fieldName, std::initializer_list<const char16_t *> words,
             std::initializer_list<const char16_t *> starts)
{
    // Whatever is not a letter parts words, so "EN_1" gives the single word "en".
    static const QRegularExpression split(QStringLiteral("[^\\p{L}]+"));
    for (const QString &word : fieldName.toLower().split(split, Qt::SkipEmptyParts)) {
        for (const char16_t *w : words) {
            if (word == QStringView(w))
                return true;
        }
        for (const char16_t *s : starts) {
            if (word.startsWith(QStringView(s)))
                return true;
        }
    }
    return false;
}

bool saysSound(const QString &fieldName)
{
    return saysAny(fieldName, {u"mp3"},
                   {u"sound", u"audio", u"pronunciation", u"zvuk", u"výslovnos", u"vyslovnos"});
}

// Which fields of a note type hold the words; the others may hold sounds.
struct FieldRoles
{
    // These defaults stand when the field names do not tell the sides apart: the first field is
    // Slovak, the second English.
    int slovak = 0;
    int english = 1;
    QString error;
};

// With --columns both sides must be found or the roles carry an error. Otherwise names decide:
// "English", "Slovak audio", "Slovak" gives English 0 and Slovak 2, as the audio field is passed
// over.
FieldRoles fieldRoles(const NoteType &type, const ColumnChoice &columns)
{
    FieldRoles roles;
    if (columns.isSet()) {
        roles.slovak = chosenColumn(columns.slovak, type.fields);
        roles.english = chosenColumn(columns.english, type.fields);
        if (roles.slovak < 0 || roles.english < 0)
            roles.error = QStringLiteral("--columns names no field of the note type \"%1\" "
                                         "(fields: %2)")
                                  .arg(type.name, type.fields.join(QStringLiteral(", ")));
        return roles;
    }
    int slovak = -1;
    int english = -1;
    for (qsizetype i = 0; i < type.fields.size(); ++i) {
        const QString &name = type.fields[i];
        if (saysSound(name))
            continue;
        if (slovak < 0 && namesSlovak(name))
            slovak = int(i);
        else if (english < 0 && namesEnglish(name))
            english = int(i);
    }
    // One recognised name is not enough. With "Word", "Slovak", taking Slovak as 1 and leaving
    // English at its default 1 would read the same field twice, so both defaults stay.
    if (slovak >= 0 && english >= 0) {
        roles.slovak = slovak;
        roles.english = english;
    }
    return roles;
}

bool isCloze(const NoteType *type, const QStringList &fields)
{
    // A known note type decides by its kind whatever the text holds; the text is searched only
    // when the note's type is not in the collection.
    return type ? type->cloze : isClozeNote(fields);
}

bool inDeck(const QString &deck, const QString &wanted)
{
    // The added "::" keeps the match to whole levels: "Slovak" lets in "Slovak::Verbs" but not
    // "Slovak2".
    return deck.compare(wanted, Qt::CaseInsensitive) == 0
           || deck.startsWith(wanted + QStringLiteral("::"), Qt::CaseInsensitive);
}

// False with an error when the package has no deck or note type of that name.
bool checkChoice(const QString &wanted, const QStringList &names, const QString &what,
                 const QString &path, SourceFile &result)
{
    if (wanted.isEmpty())
        return true;
    // A deck counts as found through its children too, as inDeck matches them, while a note type
    // must match by its whole name.
    const bool found = std::any_of(names.cbegin(), names.cend(), [&](const QString &n) {
        return what == u"deck" ? inDeck(n, wanted) : n.compare(wanted, Qt::CaseInsensitive) == 0;
    });
    if (!found)
        result.error = QStringLiteral("%1 has no %2 \"%3\" (%2s: %4)")
                               .arg(path, what, wanted, names.join(QStringLiteral(", ")));
    return found;
}

} // namespace

// Also true of a sound field such as "Slovak audio". fieldRoles therefore asks saysSound first,
// and noteRow uses this to choose the side of a sound.
bool namesSlovak(const QString &fieldName)
{
    return saysAny(fieldName, {u"sk"}, {u"slovak", u"sloven"});
}

bool namesEnglish(const QString &fieldName)
{
    // "en" has to be a whole word, since as a mere beginning it would also take a name like
    // "Ending".
    return saysAny(fieldName, {u"en"}, {u"english", u"anglick", u"anglič", u"anglic"});
}

namespace {

// One note as a row: the word fields, then the fields holding only a sound.
SourceRow noteRow(const QStringList &fields, const NoteType *type, const FieldRoles &roles,
                  const QString &origin, const SoundLookup &sound)
{
    SourceRow row;
    row.origin = origin;
    QString names[2];
    // value() gives an empty string for a position the note does not have, so a short note yields
    // an empty word. Index 0 of names is the Slovak side, 1 the English.
    row.slovak = fieldText(fields.value(roles.slovak), true, &names[0]);
    row.english = fieldText(fields.value(roles.english), true, &names[1]);
    for (qsizetype i = 0; i < fields.size(); ++i) {
        if (i == roles.slovak || i == roles.english)
            continue;
        QString name;
        // A field with text beside its sound tag, or with no tag, is passed over here.
        if (!fieldText(fields[i], true, &name).trimmed().isEmpty() || name.isEmpty())
            continue;
        const int side = type && namesSlovak(type->fields.value(i)) ? 0 : 1;
        // A sound inside the word field, or in an earlier sound field, is kept over later ones.
        if (names[side].isEmpty())
            names[side] = name;
    }
    row.slovakSound = names[0].isEmpty() ? QString() : sound(names[0], origin);
    row.englishSound = names[1].isEmpty() ? QString() : sound(names[1], origin);
    return row;
}

// What the notes are read with: the collection's note types and decks and
// the field roles found so far.
struct NoteReading
{
    // Both references must outlive this object, which readCollectionNotes keeps as a local beside
    // its own arguments.
    const PackageOptions &options;
    const SoundLookup &sound;
    QHash<qint64, NoteType> types;
    QHash<qint64, QString> decks;
    QHash<qint64, FieldRoles> roles;
    QString fileName;
};

// Whether --deck and --notetype let the note in.
bool chosen(const NoteReading &r, const NoteType *type, qint64 deck)
{
    const PackageOptions &o = r.options;
    if (!o.notetype.isEmpty()
        && (!type || type->name.compare(o.notetype, Qt::CaseInsensitive) != 0))
        return false;
    // A note without cards has a NULL deck, read as 0. An id that is not among the decks gives an
    // empty name, which matches no wanted deck.
    return o.deck.isEmpty() || inDeck(r.decks.value(deck), o.deck);
}

// One row of the notes' query: the note's row appended to `result`, or the
// note counted or left out; false with the error set when its note type has
// no fields --columns names.
bool readNote(sqlite3_stmt *note, int number, const QString &path, NoteReading &r,
              SourceFile &result, NoteRow &where)
{
    const qint64 mid = sqlite3_column_int64(note, 0);
    const QStringList fields = columnText(note, 1).split(QChar(0x1F));
    const auto type = r.types.constFind(mid);
    const NoteType *noteType = type == r.types.cend() ? nullptr : &*type;
    if (!chosen(r, noteType, sqlite3_column_int64(note, 2)))
        return true;
    if (isCloze(noteType, fields)) {
        ++result.cloze;
        return true;
    }
    // Roles are worked out at the first note of a type that gets this far, so a type whose notes
    // are filtered out or cloze cannot fail on --columns.
    auto roles = r.roles.find(mid);
    if (roles == r.roles.end())
        roles = r.roles.insert(mid,
                               fieldRoles(noteType ? *noteType : NoteType(), r.options.columns));
    if (!roles->error.isEmpty()) {
        result.error = QStringLiteral("%1 note %2: %3").arg(path).arg(number).arg(roles->error);
        return false;
    }
    const QString origin = QStringLiteral("%1 note %2").arg(r.fileName).arg(number);
    where = {result.rows.size(), roles->slovak < roles->english};
    // Appended after the row number was taken from rows.size(): with 5 rows present the note is
    // given index 5, which is where it lands.
    result.rows << noteRow(fields, noteType, *roles, origin, r.sound);
    return true;
}

} // namespace

void readCollectionNotes(sqlite3 *db, const QString &path, const PackageOptions &options,
                         const SoundLookup &sound, SourceFile &result, NoteRows &noteRows)
{
    NoteReading r{options, sound, noteTypes(db), deckNames(db), {}, QFileInfo(path).fileName()};
    QStringList typeNames;
    for (const NoteType &t : std::as_const(r.types))
        typeNames << t.name;
    if (!checkChoice(options.deck, r.decks.values(), QStringLiteral("deck"), path, result)
        || !checkChoice(options.notetype, typeNames, QStringLiteral("note type"), path, result))
        return;
    // A note belongs to the deck of its card with the lowest ord, even if its other cards lie
    // elsewhere.
    const Statement notes = prepare(db, "SELECT n.mid, n.flds, (SELECT c.did FROM cards c WHERE "
                                        "c.nid = n.id ORDER BY c.ord LIMIT 1), n.id FROM notes n "
                                        "ORDER BY n.id");
    if (!notes) {
        result.error = QStringLiteral("%1: the collection has no notes (%2)")
                               .arg(path, QString::fromUtf8(sqlite3_errmsg(db)));
        return;
    }
    int number = 0;
    int step = 0;
    while ((step = sqlite3_step(notes.get())) == SQLITE_ROW) {
        // Makes an entry for each note stepped to, also one that brings no row and keeps -1.
        // readCollectionReviews skips reviews of such notes but counts those of unknown notes as
        // bad.
        NoteRow &where = noteRows[sqlite3_column_int64(notes.get(), 3)];
        if (!readNote(notes.get(), ++number, path, r, result, where))
            return;
    }
    // The loop also ends when a step fails, so anything but SQLITE_DONE means the notes were not
    // read to the end.
    if (step != SQLITE_DONE)
        result.error = QStringLiteral("%1: the notes cannot be read (%2)")
                               .arg(path, QString::fromUtf8(sqlite3_errmsg(db)));
}

} // namespace words
