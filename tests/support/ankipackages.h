// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <functional>

struct sqlite3;

// What the tests of Anki packages build them with: the libraries Anki's own
// files are written with (SQLite, zstd, libzip).
namespace TestSupport {

// Anki's legacy tables: col, notes, cards and revlog, all empty.
extern const char *const ankiLegacyTables;

// Runs `sql` on `db`; whether it succeeded.
bool execSql(sqlite3 *db, const QByteArray &sql);

// A new SQLite database, filled by `fill`, as the bytes of its file; empty
// when it could not be made or `fill` failed.
QByteArray sqliteFile(const std::function<bool(sqlite3 *db)> &fill);

QByteArray zstdCompressed(const QByteArray &data);

// A zip archive of the named entries at `path`.
bool writeZip(const QString &path, const QList<QPair<QString, QByteArray>> &entries);

// What a legacy collection.anki2 says to the versions that cannot read the
// current form next to it.
extern const QByteArray ankiUpdateNote;

// A legacy collection holding notes whose fields are `notes`, of one note
// type; the later note has the larger id.
QByteArray notesCollection(const QList<QStringList> &notes);

// The protobuf wire form: a varint, and a length-delimited field.
void varint(QByteArray &out, quint64 v);
void lengthDelimited(QByteArray &out, int field, const QByteArray &bytes);

// The current form's media list of the named sounds, in the archive's
// entries "0", "1", ... in that order.
QByteArray mediaEntries(const QList<QPair<QString, QByteArray>> &media);

struct AnkiNoteType
{
    qint64 id;
    QString name;
    bool cloze;
    QStringList fields;
};

struct AnkiNote
{
    qint64 noteType;
    qint64 deck;
    QStringList fields;
};

// A collection of the current form (`current`) or the legacy one with note
// types and decks (named with "::" between their levels), each note with one
// card in its deck.
QByteArray typedCollection(bool current, const QList<AnkiNoteType> &types,
                           const QList<QPair<qint64, QString>> &decks,
                           const QList<AnkiNote> &notes);

// The entries of a package of either form holding the collection `db` and
// the named sounds.
QList<QPair<QString, QByteArray>> packageEntries(bool current, const QByteArray &db,
                                                 const QList<QPair<QString, QByteArray>> &sounds);

// The sounds the packages carry, as the bytes of files that play: an MP3 of
// 0.3 s, an Ogg Vorbis of 0.4 s and another MP3 of 0.5 s; `error` says why
// they could not be made.
struct PackageSounds
{
    QByteArray pes;
    QByteArray cat;
    QByteArray dog;
    QString error;
};
PackageSounds makePackageSounds();

} // namespace TestSupport
