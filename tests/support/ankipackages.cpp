// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ankipackages.h"

#include <QCryptographicHash>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include "soundfiles.h"
#include "testsupport.h"

#include <sqlite3.h>
#include <zip.h>
#include <zstd.h>

#include <list>

namespace TestSupport {

// Builds Anki collections and packages for tests out of plain lists of notes, note types, decks
// and sounds. sqliteFile() makes a database in a temporary directory, lets a callback fill it and
// returns the file's bytes; notesCollection() and typedCollection() pass it callbacks that start
// from the legacy tables and one "col" row. packageEntries() turns such bytes and the sounds into
// named archive entries, a list that writeZip() can put on disk. The current form differs from the
// legacy one by zstd compression, a protobuf media list and tables of their own for note types and
// decks.
const char *const ankiLegacyTables =
        "CREATE TABLE col (id integer primary key, crt integer not null, mod integer not null,"
        " scm integer not null, ver integer not null, dty integer not null, usn integer not "
        "null, ls integer not null, conf text not null, models text not null, decks text not "
        "null, dconf text not null, tags text not null);"
        "CREATE TABLE notes (id integer primary key, guid text not null, mid integer not null,"
        " mod integer not null, usn integer not null, tags text not null, flds text not null,"
        " sfld integer not null, csum integer not null, flags integer not null, data text not "
        "null);"
        "CREATE TABLE cards (id integer primary key, nid integer not null, did integer not "
        "null, ord integer not null, mod integer not null, usn integer not null, type integer "
        "not null, queue integer not null, due integer not null, ivl integer not null, factor "
        "integer not null, reps integer not null, lapses integer not null, left integer not "
        "null, odue integer not null, odid integer not null, flags integer not null, data text "
        "not null);"
        "CREATE TABLE revlog (id integer primary key, cid integer not null, usn integer not "
        "null, ease integer not null, ivl integer not null, lastIvl integer not null, factor "
        "integer not null, time integer not null, type integer not null);";

// `sql` may hold several statements, as the table strings here do. SQLite stops at the first that
// fails, and outside a transaction the ones before it stay in effect.
bool execSql(sqlite3 *db, const QByteArray &sql)
{
    return sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
}

QByteArray sqliteFile(const std::function<bool(sqlite3 *db)> &fill)
{
    // The database lives only as long as this object, so the returned bytes are all that is left
    // of it.
    QTemporaryDir dir;
    const QByteArray path = QFile::encodeName(dir.filePath(QStringLiteral("c.anki2")));
    sqlite3 *db = nullptr;
    if (sqlite3_open(path.constData(), &db) != SQLITE_OK) {
        // sqlite3_open() usually hands out a handle even when it fails, and that handle has to be
        // closed too.
        sqlite3_close(db);
        return {};
    }
    const bool ok = fill(db);
    // The file is read only after the connection is closed. `fill` must have finalized its
    // statements by now, as sqlite3_close() refuses to close while one is left.
    sqlite3_close(db);
    QFile f(QFile::decodeName(path));
    return ok && f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QByteArray zstdCompressed(const QByteArray &data)
{
    // The bound is the largest size the compressed data can have, so the buffer cannot be too
    // small; the surplus is cut off below.
    QByteArray out(qsizetype(ZSTD_compressBound(size_t(data.size()))), Qt::Uninitialized);
    const size_t n =
            ZSTD_compress(out.data(), size_t(out.size()), data.constData(), size_t(data.size()), 3);
    // An error comes back as a size_t too, so it has to be tested before it is used as a length.
    // An empty result means failure: even empty input gives a frame of some bytes.
    out.truncate(ZSTD_isError(n) ? 0 : qsizetype(n));
    return out;
}

bool writeZip(const QString &path, const QList<QPair<QString, QByteArray>> &entries)
{
    int error = 0;
    // ZIP_TRUNCATE drops the entries of an archive already at `path`; without it the new ones
    // would be added to them.
    zip_t *archive =
            zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!archive)
        return false;
    // libzip reads the buffers when the archive is closed.
    std::list<QByteArray> keep;
    for (const auto &[name, bytes] : entries) {
        // Elements of a std::list stay where they are as it grows, and each copy keeps its bytes
        // alive until zip_close() below.
        keep.push_back(bytes);
        // The last argument, 0, leaves the buffer's memory to `keep`; libzip must not free it.
        zip_source_t *source = zip_source_buffer(archive, keep.back().constData(),
                                                 zip_uint64_t(keep.back().size()), 0);
        if (!source || zip_file_add(archive, name.toUtf8().constData(), source, 0) < 0) {
            // libzip owns a source only once zip_file_add() has succeeded, so here it is still
            // ours to free; a null source is accepted.
            zip_source_free(source);
            zip_discard(archive);
            return false;
        }
    }
    return zip_close(archive) == 0;
}

const QByteArray ankiUpdateNote =
        "Please update to the latest Anki version, then import the .colpkg/.apkg "
        "file again.";

namespace {

// Anki's legacy tables hold one row of the collection's settings.
const char *const colRow =
        "INSERT INTO col VALUES (1, 1700000000, 1700000000000, 1700000000000, 11, 0, 0, 0, "
        "'{}', '{}', '{}', '{}', '{}');";

// The current form keeps note types, their fields and decks in tables of
// their own (a deck's levels joined by 0x1F); the legacy one as JSON in "col".
const char *const currentTables =
        "CREATE TABLE notetypes (id integer primary key, name text not null, mtime_secs integer "
        "not null, usn integer not null, config blob not null);"
        "CREATE TABLE fields (ntid integer not null, ord integer not null, name text not null, "
        "config blob not null, primary key (ntid, ord));"
        "CREATE TABLE decks (id integer primary key not null, name text not null, mtime_secs "
        "integer not null, usn integer not null, common blob not null, kind blob not null);";

// Runs a single statement with `values` bound in order to its question marks. They are bound as
// blobs, which SQLite does not convert even in text columns, so callers write numbers into the SQL
// itself. A statement that returns a row counts as failed, since only SQLITE_DONE is accepted.
bool exec(sqlite3 *db, const QString &sql, const QList<QByteArray> &values)
{
    sqlite3_stmt *s = nullptr;
    bool ok = sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &s, nullptr) == SQLITE_OK;
    // SQLite counts parameters from 1. An empty QByteArray still has a non-null constData(), so it
    // is bound as an empty blob and not as NULL, which the "not null" columns would refuse.
    for (qsizetype i = 0; ok && i < values.size(); ++i)
        ok = sqlite3_bind_blob(s, int(i + 1), values[i].constData(), int(values[i].size()),
                               SQLITE_TRANSIENT)
             == SQLITE_OK;
    ok = ok && sqlite3_step(s) == SQLITE_DONE;
    sqlite3_finalize(s);
    return ok;
}

// Writes note types and decks as JSON objects keyed by the id in decimal. The "col" row must exist
// already: an UPDATE that matches no row succeeds without storing anything. `ok` comes in with the
// result so far, and nothing is written once it is false.
void legacyTypesAndDecks(sqlite3 *db, const QList<AnkiNoteType> &types,
                         const QList<QPair<qint64, QString>> &decks, bool &ok)
{
    QJsonObject models;
    for (const AnkiNoteType &t : types) {
        QJsonArray fields;
        for (qsizetype i = 0; i < t.fields.size(); ++i)
            fields << QJsonObject{{QStringLiteral("name"), t.fields[i]},
                                  {QStringLiteral("ord"), int(i)}};
        models.insert(QString::number(t.id), QJsonObject{{QStringLiteral("id"), t.id},
                                                         {QStringLiteral("name"), t.name},
                                                         {QStringLiteral("type"), t.cloze ? 1 : 0},
                                                         {QStringLiteral("flds"), fields}});
    }
    QJsonObject deckObjects;
    for (const auto &[id, name] : decks)
        deckObjects.insert(QString::number(id),
                           QJsonObject{{QStringLiteral("id"), id}, {QStringLiteral("name"), name}});
    ok = ok
         && exec(db, QStringLiteral("UPDATE col SET models = ?, decks = ?"),
                 {QJsonDocument(models).toJson(), QJsonDocument(deckObjects).toJson()});
}

void currentTypesAndDecks(sqlite3 *db, const QList<AnkiNoteType> &types,
                          const QList<QPair<qint64, QString>> &decks, bool &ok)
{
    // The JSON columns are emptied, so that types and decks are found only in the new tables.
    ok = ok && execSql(db, currentTables)
         && exec(db, QStringLiteral("UPDATE col SET models = '', decks = ''"), {});
    // In the config blob 0x08 is the tag of field 1 as a varint (1 << 3 | 0) and 0x01 its value.
    // Other types get an empty blob, which protobuf reads as the default, 0.
    for (const AnkiNoteType &t : types) {
        // NotetypeConfig { Kind kind = 1; }: 1 is cloze
        ok = ok
             && exec(db, QStringLiteral("INSERT INTO notetypes VALUES (%1, ?, 0, 0, ?)").arg(t.id),
                     {t.name.toUtf8(), t.cloze ? QByteArray("\x08\x01") : QByteArray("")});
        for (qsizetype i = 0; i < t.fields.size(); ++i)
            ok = ok
                 && exec(db,
                         QStringLiteral("INSERT INTO fields VALUES (%1, %2, ?, '')")
                                 .arg(t.id)
                                 .arg(i),
                         {t.fields[i].toUtf8()});
    }
    for (const auto &[id, name] : decks) {
        QString joined = name;
        // Works on a copy: "A::B" is stored as "A", 0x1F, "B", while a name without "::" stays as
        // it is.
        joined.replace(QStringLiteral("::"), QChar(0x1F));
        ok = ok
             && exec(db, QStringLiteral("INSERT INTO decks VALUES (%1, ?, 0, 0, '', '')").arg(id),
                     {joined.toUtf8()});
    }
}

} // namespace

QByteArray notesCollection(const QList<QStringList> &notes)
{
    return sqliteFile([&](sqlite3 *db) {
        bool ok = execSql(db, ankiLegacyTables) && execSql(db, colRow);
        sqlite3_stmt *insert = nullptr;
        ok = ok
             && sqlite3_prepare_v2(db,
                                   "INSERT INTO notes VALUES (?, ?, 1342697561419, 1700000000, -1, "
                                   "' vocab ', ?, ?, 0, 0, '')",
                                   -1, &insert, nullptr)
                        == SQLITE_OK;
        // Note ids are creation times: the later note has the larger id.
        qint64 id = 1700000000000;
        for (const QStringList &fields : notes) {
            // The fields share one column, joined by 0x1F: "pes" and "dog" give "pes\x1fdog".
            const QByteArray flds = fields.join(QChar(0x1F)).toUtf8();
            const QByteArray guid = QByteArray::number(id, 36);
            sqlite3_bind_int64(insert, 1, id++);
            sqlite3_bind_text(insert, 2, guid.constData(), int(guid.size()), SQLITE_TRANSIENT);
            sqlite3_bind_text(insert, 3, flds.constData(), int(flds.size()), SQLITE_TRANSIENT);
            // The sort field is the first field, whose length is the position of the first
            // separator. A note with a single field gives -1, which SQLite takes as "up to the
            // terminating zero", so the whole text is bound.
            sqlite3_bind_text(insert, 4, flds.constData(), int(flds.indexOf('\x1f')),
                              SQLITE_TRANSIENT);
            ok = ok && sqlite3_step(insert) == SQLITE_DONE;
            // A statement that has been stepped takes new values only after a reset.
            sqlite3_reset(insert);
        }
        sqlite3_finalize(insert);
        return ok;
    });
}

// Writes seven bits at a time, lowest first, with the top bit set while more follow: 300 becomes
// 0xAC 0x02. The loop tests at its end so that 0 still gives one byte.
void varint(QByteArray &out, quint64 v)
{
    do {
        const char b = char(v & 0x7F);
        v >>= 7;
        out += v ? char(b | 0x80) : b;
    } while (v);
}

// The tag holds the field number above three bits of wire type, here 2: field 3 gives 3 << 3 | 2 =
// 26. The length counts bytes, so text has to be encoded before it comes here.
void lengthDelimited(QByteArray &out, int field, const QByteArray &bytes)
{
    varint(out, quint64(field) << 3 | 2);
    varint(out, quint64(bytes.size()));
    out += bytes;
}

QByteArray mediaEntries(const QList<QPair<QString, QByteArray>> &media)
{
    QByteArray message;
    for (const auto &[name, bytes] : media) {
        QByteArray entry;
        lengthDelimited(entry, 1, name.toUtf8());
        // Field 2 is a plain varint, wire type 0. It holds the size of the sound before
        // compression, as packageEntries() passes the uncompressed bytes.
        varint(entry, 2 << 3 | 0);
        varint(entry, quint64(bytes.size()));
        lengthDelimited(entry, 3, QCryptographicHash::hash(bytes, QCryptographicHash::Sha1));
        // Each entry is appended as another field 1 of the message; that is how protobuf writes a
        // repeated field.
        lengthDelimited(message, 1, entry);
    }
    return message;
}

QByteArray typedCollection(bool current, const QList<AnkiNoteType> &types,
                           const QList<QPair<qint64, QString>> &decks, const QList<AnkiNote> &notes)
{
    return sqliteFile([&](sqlite3 *db) {
        bool ok = execSql(db, ankiLegacyTables) && execSql(db, colRow);
        if (current)
            currentTypesAndDecks(db, types, decks, ok);
        else
            legacyTypesAndDecks(db, types, decks, ok);
        qint64 id = 1700000000000;
        for (const AnkiNote &n : notes) {
            // QString::arg() replaces every %1, so the id also serves as the note's guid, and as
            // the id of its card. The tables have no foreign keys, so a note type or deck missing
            // from the lists is not noticed here.
            ok = ok
                 && exec(db,
                         QStringLiteral(
                                 "INSERT INTO notes VALUES (%1, '%1', %2, 0, -1, '', ?, '', 0, "
                                 "0, '')")
                                 .arg(id)
                                 .arg(n.noteType),
                         {n.fields.join(QChar(0x1F)).toUtf8()})
                 && exec(db,
                         QStringLiteral(
                                 "INSERT INTO cards VALUES (%1, %1, %2, 0, 0, 0, 0, 0, 0, 0, 0, "
                                 "0, 0, 0, 0, 0, 0, '')")
                                 .arg(id)
                                 .arg(n.deck),
                         {});
            ++id;
        }
        return ok;
    });
}

QList<QPair<QString, QByteArray>> packageEntries(bool current, const QByteArray &db,
                                                 const QList<QPair<QString, QByteArray>> &sounds)
{
    QList<QPair<QString, QByteArray>> entries;
    QJsonObject map;
    for (qsizetype i = 0; i < sounds.size(); ++i) {
        // Sounds are stored under their position, not their name. The legacy map names the
        // position outright, while the protobuf list relies on its order, so both must follow
        // `sounds`.
        entries << qMakePair(QString::number(i),
                             current ? zstdCompressed(sounds[i].second) : sounds[i].second);
        map.insert(QString::number(i), sounds[i].first);
    }
    // `db` comes in uncompressed for both forms. The current one also carries an uncompressed
    // legacy collection, whose only note is the request to update.
    if (current)
        entries << qMakePair(QStringLiteral("collection.anki2"),
                             notesCollection({{QString::fromLatin1(ankiUpdateNote), QString()}}))
                << qMakePair(QStringLiteral("collection.anki21b"), zstdCompressed(db))
                << qMakePair(QStringLiteral("media"), zstdCompressed(mediaEntries(sounds)));
    else
        entries << qMakePair(QStringLiteral("collection.anki2"), db)
                << qMakePair(QStringLiteral("media"), QJsonDocument(map).toJson());
    return entries;
}

PackageSounds makePackageSounds()
{
    QTemporaryDir dir;
    const QString pes = dir.filePath(QStringLiteral("pes.mp3"));
    const QString cat = dir.filePath(QStringLiteral("cat.ogg"));
    const QString dog = dir.filePath(QStringLiteral("dog.mp3"));
    PackageSounds sounds;
    // The messages are joined, so `error` is empty only when all three are.
    sounds.error = makeTone(pes, 0.3, 440, 22050) + makeTone(cat, 0.4, 660, 22050)
                   + makeTone(dog, 0.5, 330, 22050);
    sounds.pes = readFile(pes);
    sounds.cat = readFile(cat);
    sounds.dog = readFile(dog);
    return sounds;
}

} // namespace TestSupport
