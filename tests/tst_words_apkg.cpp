// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// trenivo-words imports Anki packages: the legacy collections (SQLite with a
// JSON media map) and the current one (zstd, a protobuf media list), built
// here with the libraries Anki's files are made with.

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

#include <sqlite3.h>

#include "words/ankinotes.h"
#include "words/apkg.h"
#include "ankipackages.h"
#include "soundfiles.h"
#include "wordscommand.h"

using wordlist::WordRow;

using namespace TestSupport;

namespace {

// This text fills the one note of a legacy collection that is packed beside a current one. None of
// the expected rows holds it, so an import that read "collection.anki2" where "collection.anki21b"
// is there too would fail the comparison of rows.
const QByteArray updateNote =
        "Please update to the latest Anki version, then import the .colpkg/.apkg "
        "file again.";

// Anki's legacy tables hold one row of the collection's settings.
const char *const colRow =
        "INSERT INTO col VALUES (1, 1700000000, 1700000000000, 1700000000000, 11, 0, 0, 0, "
        "'{}', '{}', '{}', '{}', '{}');";

// A collection with Anki's tables, holding notes whose fields are `notes`.
QByteArray collection(const QList<QStringList> &notes)
{
    // The callback's result says whether every statement worked. Callers take an empty array from
    // here as a failure, which is why they check isEmpty() before they pack the bytes.
    return sqliteFile([&](sqlite3 *db) {
        // The order matters: colRow needs the table "col" that ankiLegacyTables creates. With &&
        // the second statement is not tried once the first has failed.
        bool ok = execSql(db, ankiLegacyTables) && execSql(db, colRow);
        // The pointer stays null when the tables could not be made and the prepare is skipped. The
        // loop then still calls bind and reset, which SQLite answers without doing anything, and
        // the step is held back by `ok`.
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
            // Anki keeps all fields of a note in one column with 0x1F between them: {"pes", "dog"}
            // becomes the seven bytes "pes", 0x1F, "dog".
            const QByteArray flds = fields.join(QChar(0x1F)).toUtf8();
            // The guid is made from the id before the next line raises it, so both belong to the
            // same row and no two notes share a guid.
            const QByteArray guid = QByteArray::number(id, 36);
            sqlite3_bind_int64(insert, 1, id++);
            // SQLITE_TRANSIENT makes SQLite copy the bytes. Both arrays die at the end of this
            // pass, while a binding outlives sqlite3_reset.
            sqlite3_bind_text(insert, 2, guid.constData(), int(guid.size()), SQLITE_TRANSIENT);
            sqlite3_bind_text(insert, 3, flds.constData(), int(flds.size()), SQLITE_TRANSIENT);
            // The sort field is the first field alone: in "pes\x1fdog" the separator is at 3, so
            // three bytes are bound. Without a separator indexOf gives -1, which SQLite takes as
            // "up to the terminating zero", again the whole first field.
            sqlite3_bind_text(insert, 4, flds.constData(), int(flds.indexOf('\x1f')),
                              SQLITE_TRANSIENT);
            // An INSERT returns no rows, so SQLITE_DONE is its success. One failed row leaves `ok`
            // false for good, and the later notes are no longer stepped.
            ok = ok && sqlite3_step(insert) == SQLITE_DONE;
            // A statement that has been stepped takes no new bindings until it is reset. Without
            // this the second note could not be bound.
            sqlite3_reset(insert);
        }
        // This runs on the failure path too, since finalizing a null statement does nothing. A
        // statement left open would keep the database from closing.
        sqlite3_finalize(insert);
        return ok;
    });
}

// Appends a protobuf varint: seven bits to a byte, the lowest group first, the high bit set on
// each byte but the last. 300 gives 0xAC 0x02: 300 & 0x7F is 0x2C, marked with 0x80, and 300 >> 7
// is 2.
void varint(QByteArray &out, quint64 v)
{
    // The test comes after the body so that zero still writes its one byte 0x00;
    // namesSharingAnEntry writes such a value.
    do {
        const char b = char(v & 0x7F);
        v >>= 7;
        // `v` is already shifted here, so it tells whether more bytes follow: 127 is written as
        // 0x7F alone, 128 as 0x80 0x01.
        out += v ? char(b | 0x80) : b;
    } while (v);
}

// Appends a protobuf field of wire type 2 (strings, bytes and nested messages): the tag, the
// length, then the content. Field 1 has the tag 1 << 3 | 2 = 0x0A, field 3 has 0x1A. The length
// counts bytes, so text must come as UTF-8 already: "pes.mp3" gives 0x0A 0x07 and its seven bytes.
void lengthDelimited(QByteArray &out, int field, const QByteArray &bytes)
{
    varint(out, quint64(field) << 3 | 2);
    varint(out, quint64(bytes.size()));
    out += bytes;
}

// MediaEntries { repeated MediaEntry entries = 1; } with
// MediaEntry { string name = 1; uint32 size = 2; bytes sha1 = 3; }
QByteArray mediaEntries(const QList<QPair<QString, QByteArray>> &media)
{
    // No entry carries its number. The position in `media` stands for it, so a caller must pack
    // the first sound as the archive's entry "0", the second as "1", and so on.
    QByteArray message;
    for (const auto &[name, bytes] : media) {
        QByteArray entry;
        lengthDelimited(entry, 1, name.toUtf8());
        // Tag of field 2 with wire type 0, a plain varint: 2 << 3 | 0 = 16. The size after it is
        // that of the sound before compression.
        varint(entry, 2 << 3 | 0);
        varint(entry, quint64(bytes.size()));
        // The raw digest of 20 bytes, not its hexadecimal text, taken from the uncompressed sound.
        lengthDelimited(entry, 3, QCryptographicHash::hash(bytes, QCryptographicHash::Sha1));
        // The nested message is appended only when it is complete, because its length is written
        // before its content.
        lengthDelimited(message, 1, entry);
    }
    return message;
}

// An MP3 and an Ogg Vorbis sound that play, made by initTestCase.
QByteArray pesSound;
QByteArray catSound;

// A note type as the tests describe it, apart from how a form stores it: legacyTypesAndDecks
// writes it as JSON, currentTypesAndDecks as table rows. The position of a name in `fields`
// becomes the field's "ord" in both.
struct NoteType
{
    qint64 id;
    QString name;
    bool cloze;
    QStringList fields;
};

// A note names its type and deck by id. Nothing here checks that they exist, so they must match
// the lists given to collectionWith, and `fields` must follow the order of the type's field names.
struct Note
{
    qint64 noteType;
    qint64 deck;
    QStringList fields;
};

// The current form keeps note types, their fields and decks in tables of
// their own (a deck's levels joined by 0x1F); the legacy one as JSON in "col".
const char *const currentTables =
        "CREATE TABLE notetypes (id integer primary key, name text not null, mtime_secs integer "
        "not null, usn integer not null, config blob not null);"
        "CREATE TABLE fields (ntid integer not null, ord integer not null, name text not null, "
        "config blob not null, primary key (ntid, ord));"
        "CREATE TABLE decks (id integer primary key not null, name text not null, mtime_secs "
        "integer not null, usn integer not null, common blob not null, kind blob not null);";

// Runs one statement with `values` bound to its question marks in order. Text goes in as a blob of
// its UTF-8 bytes, which spares the caller any quoting. An empty array is bound as an empty blob
// and not as NULL, since constData() is never null, so the "not null" columns accept it.
bool exec(sqlite3 *db, const QString &sql, const QList<QByteArray> &values)
{
    sqlite3_stmt *s = nullptr;
    bool ok = sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &s, nullptr) == SQLITE_OK;
    // SQLite numbers parameters from 1, the list from 0. The loop ends at the first binding that
    // fails, and the statement is then not run.
    for (qsizetype i = 0; ok && i < values.size(); ++i)
        ok = sqlite3_bind_blob(s, int(i + 1), values[i].constData(), int(values[i].size()),
                               SQLITE_TRANSIENT)
             == SQLITE_OK;
    // Only a statement that returns no rows counts as done; a SELECT that finds something would be
    // reported as failed.
    ok = ok && sqlite3_step(s) == SQLITE_DONE;
    sqlite3_finalize(s);
    return ok;
}

// Writes note types and decks as the two JSON objects of the legacy form, each keyed by the id as
// decimal text. It updates the row that colRow inserted, so that must have run before: an UPDATE
// that meets no row succeeds and stores nothing. `ok` is read and written, so an earlier failure
// is kept.
void legacyTypesAndDecks(sqlite3 *db, const QList<NoteType> &types,
                         const QList<QPair<qint64, QString>> &decks, bool &ok)
{
    QJsonObject models;
    for (const NoteType &t : types) {
        QJsonArray fields;
        for (qsizetype i = 0; i < t.fields.size(); ++i)
            fields << QJsonObject{{QStringLiteral("name"), t.fields[i]},
                                  {QStringLiteral("ord"), int(i)}};
        // The id stands twice, as the key and as a number inside the object, and both come from
        // `t.id`. A cloze type is told by "type" 1.
        models.insert(QString::number(t.id), QJsonObject{{QStringLiteral("id"), t.id},
                                                         {QStringLiteral("name"), t.name},
                                                         {QStringLiteral("type"), t.cloze ? 1 : 0},
                                                         {QStringLiteral("flds"), fields}});
    }
    // Here a nested deck keeps its name as written, "Slovak::Animals"; only the current form
    // changes the separator.
    QJsonObject deckObjects;
    for (const auto &[id, name] : decks)
        deckObjects.insert(QString::number(id),
                           QJsonObject{{QStringLiteral("id"), id}, {QStringLiteral("name"), name}});
    ok = ok
         && exec(db, QStringLiteral("UPDATE col SET models = ?, decks = ?"),
                 {QJsonDocument(models).toJson(), QJsonDocument(deckObjects).toJson()});
}

// Puts note types and decks into tables of their own and empties the JSON columns, so that an
// import can get the names from the tables alone. As in the legacy function, the row of "col" must
// be there already and `ok` carries earlier failures on.
void currentTypesAndDecks(sqlite3 *db, const QList<NoteType> &types,
                          const QList<QPair<qint64, QString>> &decks, bool &ok)
{
    ok = ok && execSql(db, currentTables)
         && exec(db, QStringLiteral("UPDATE col SET models = '', decks = ''"), {});
    for (const NoteType &t : types) {
        // NotetypeConfig { Kind kind = 1; }: 1 is cloze
        ok = ok
             && exec(db, QStringLiteral("INSERT INTO notetypes VALUES (%1, ?, 0, 0, ?)").arg(t.id),
                     {t.name.toUtf8(), t.cloze ? QByteArray("\x08\x01") : QByteArray("")});
        // The position is stored as "ord" and is half of the primary key (ntid, ord), so the
        // fields of one type never collide, and two types may both have a field 0.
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
        // "Slovak::Animals" is stored as "Slovak", 0x1F, "Animals". The tests give the same deck
        // names for both forms, and the command's --deck takes them with "::".
        joined.replace(QStringLiteral("::"), QChar(0x1F));
        ok = ok
             && exec(db, QStringLiteral("INSERT INTO decks VALUES (%1, ?, 0, 0, '', '')").arg(id),
                     {joined.toUtf8()});
    }
}

// A collection with note types and decks, each note with one card in its deck.
QByteArray collectionWith(bool current, const QList<NoteType> &types,
                          const QList<QPair<qint64, QString>> &decks, const QList<Note> &notes)
{
    // Both forms start from the legacy tables, because notes and cards are kept there in either
    // case; only the place of the types and decks differs.
    return sqliteFile([&](sqlite3 *db) {
        bool ok = execSql(db, ankiLegacyTables) && execSql(db, colRow);
        if (current)
            currentTypesAndDecks(db, types, decks, ok);
        else
            legacyTypesAndDecks(db, types, decks, ok);
        qint64 id = 1700000000000;
        for (const Note &n : notes) {
            // arg() replaces every "%1" at once, so the one id serves as note id and guid, and in
            // the second statement as card id and as the card's note. The card is what ties the
            // note to a deck; it is inserted only if the note went in.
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

// A package of either form holding the collection and the sounds.
QList<QPair<QString, QByteArray>> packageEntries(bool current, const QByteArray &db,
                                                 const QList<QPair<QString, QByteArray>> &sounds)
{
    // A sound's position is its entry name in the archive, and the JSON map and the protobuf list
    // are made from the same order. For {dog.mp3, pes.mp3} the entry "0" is the dog and "1" the
    // pes.
    QList<QPair<QString, QByteArray>> entries;
    QJsonObject map;
    for (qsizetype i = 0; i < sounds.size(); ++i) {
        entries << qMakePair(QString::number(i),
                             current ? zstdCompressed(sounds[i].second) : sounds[i].second);
        map.insert(QString::number(i), sounds[i].first);
    }
    // In the current form the sounds, the collection and the media list are each compressed. The
    // legacy collection with the update note beside them is not.
    if (current)
        entries << qMakePair(QStringLiteral("collection.anki2"),
                             collection({{QString::fromLatin1(updateNote), QString()}}))
                << qMakePair(QStringLiteral("collection.anki21b"), zstdCompressed(db))
                << qMakePair(QStringLiteral("media"), zstdCompressed(mediaEntries(sounds)));
    else
        entries << qMakePair(QStringLiteral("collection.anki2"), db)
                << qMakePair(QStringLiteral("media"), QJsonDocument(map).toJson());
    return entries;
}

// an MP3 sound that plays and is not pesSound, made by initTestCase
QByteArray dogSound;

// Note types with the languages in their field names and sounds in fields of
// their own, a plain one, a cloze one; nested decks.
QByteArray languagesCollection(bool current)
{
    // The first type has English before Slovak, while a row of the word list begins with Slovak.
    // Taking fields by position would swap the words, so the right rows show that the names were
    // used. "Basic" has no language in its names and goes by position.
    const QList<NoteType> types = {
            {10,
             QStringLiteral("Slovak-English"),
             false,
             {QStringLiteral("English"), QStringLiteral("Slovak"), QStringLiteral("Audio"),
              QStringLiteral("Slovak audio")}},
            {11, QStringLiteral("Basic"), false, {QStringLiteral("Front"), QStringLiteral("Back")}},
            {12,
             QStringLiteral("Cloze"),
             true,
             {QStringLiteral("Text"), QStringLiteral("Back Extra")}},
    };
    // Deck 3 lies inside deck 2, and deck 4 outside both, so choosing "Slovak" must take the notes
    // of 2 and 3 and leave that of 4.
    const QList<QPair<qint64, QString>> decks = {{2, QStringLiteral("Slovak")},
                                                 {3, QStringLiteral("Slovak::Animals")},
                                                 {4, QStringLiteral("Other")}};
    // The order counts: the horse is the fourth note, and the expected warning names it as "note
    // 4". Its sound gone.mp3 is put into no package. The spaces around [sound:pes.mp3] check that
    // a marker is found with blanks beside it.
    const QList<Note> notes = {
            {10,
             3,
             {QStringLiteral("dog"), QStringLiteral("pes"), QStringLiteral("[sound:dog.mp3]"),
              QStringLiteral(" [sound:pes.mp3] ")}},
            {11, 4, {QStringLiteral("mačka"), QStringLiteral("cat")}},
            {12, 2, {QStringLiteral("Pes {{c1::šteká}} na mačku."), QString()}},
            {10,
             2,
             {QStringLiteral("horse"), QStringLiteral("kôň"), QStringLiteral("[sound:gone.mp3]"),
              QString()}},
    };
    return collectionWith(current, types, decks, notes);
}

// Each note tests its own part of the reading: a sound marker and a third field that no row shows,
// a tag and a sound name with a space, "&nbsp;" and "<br>", and a sound the package does not hold.
QList<QStringList> notes()
{
    return {
            {QStringLiteral("pes [sound:pes.mp3]"), QStringLiteral("dog"), QStringLiteral("extra")},
            {QStringLiteral("<b>mačka</b>"), QStringLiteral("cat [sound:cat meow.ogg]")},
            {QStringLiteral("ďateľ&nbsp;čierny"), QStringLiteral("black<br>woodpecker")},
            {QStringLiteral("kôň [sound:gone.mp3]"), QStringLiteral("horse")},
    };
}

// The rows that notes() must become, in the same order. The last two arguments of wordRow are the
// Slovak and the English sound, so the cat, whose marker stands in the English field, needs
// std::nullopt before it. The kôň keeps its words and loses only the sound.
QList<WordRow> expectedRows()
{
    return {
            wordRow(QStringLiteral("pes"), QStringLiteral("dog"), QStringLiteral("pes.mp3")),
            wordRow(QStringLiteral("mačka"), QStringLiteral("cat"), std::nullopt,
                    QStringLiteral("cat meow.ogg")),
            wordRow(QStringLiteral("ďateľ čierny"), QStringLiteral("black\nwoodpecker")),
            wordRow(QStringLiteral("kôň"), QStringLiteral("horse")),
    };
}

} // namespace

// Qt Test runs initTestCase first and then the other slots, each once for every row of its "_data"
// slot if it has one. The tests share only the three sounds; files go into a home or temporary
// directory of each test's own. Most tests run the import command and look at its output, the list
// and the sound directory, while packageCap and cutOffFrame call the reading functions directly.
class TstWordsApkg : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void package_data();
    void package();
    void notAPackage();
    void namesSharingAnEntry();
    void mediaNamesThatLeaveTheSounds_data();
    void mediaNamesThatLeaveTheSounds();
    void packageCap();
    void cutOffFrame();
    void noteTypesAndDecks_data();
    void noteTypesAndDecks();
    void wordsAreTrimmed();
};

// makeTone reports an error as text, so an empty string is success. Each tone has other settings,
// which makes the three byte arrays differ and lets the later comparisons notice two sounds that
// were exchanged.
void TstWordsApkg::initTestCase()
{
    QTemporaryDir dir;
    QCOMPARE(TestSupport::makeTone(dir.filePath(QStringLiteral("pes.mp3")), 0.3, 440, 22050),
             QString());
    QCOMPARE(TestSupport::makeTone(dir.filePath(QStringLiteral("cat.ogg")), 0.4, 660, 22050),
             QString());
    QCOMPARE(TestSupport::makeTone(dir.filePath(QStringLiteral("dog.mp3")), 0.5, 330, 22050),
             QString());
    // The files must be read before the function ends, as the temporary directory is deleted with
    // `dir`.
    pesSound = TestSupport::readFile(dir.filePath(QStringLiteral("pes.mp3")));
    catSound = TestSupport::readFile(dir.filePath(QStringLiteral("cat.ogg")));
    dogSound = TestSupport::readFile(dir.filePath(QStringLiteral("dog.mp3")));
}

// Each row is the name of the archive entry that holds the notes.
void TstWordsApkg::package_data()
{
    QTest::addColumn<QString>("form");
    QTest::newRow("collection.anki2") << "collection.anki2";
    QTest::newRow("collection.anki21") << "collection.anki21";
    QTest::newRow("collection.anki21b") << "collection.anki21b";
}

// The same notes go through all three forms and must give the same rows and the same sound files,
// so a difference between the forms shows up here.
void TstWordsApkg::package()
{
    QFETCH(QString, form);
    WordsHome home;
    const QByteArray db = collection(notes());
    QVERIFY(!db.isEmpty());
    QList<QPair<QString, QByteArray>> entries;
    if (form == u"collection.anki21b") {
        // The current form, with the legacy collection that tells old
        // versions to update.
        entries << qMakePair(QStringLiteral("collection.anki2"),
                             collection({{QString::fromLatin1(updateNote), QString()}}))
                << qMakePair(form, zstdCompressed(db))
                << qMakePair(QStringLiteral("media"),
                             zstdCompressed(
                                     mediaEntries({{QStringLiteral("pes.mp3"), pesSound},
                                                   {QStringLiteral("cat meow.ogg"), catSound}})))
                << qMakePair(QStringLiteral("0"), zstdCompressed(pesSound))
                << qMakePair(QStringLiteral("1"), zstdCompressed(catSound));
    } else {
        // The map numbers the sounds the other way round than the notes mention them: "0" is the
        // cat, "1" the pes. An import that went by order and not by the map would store the wrong
        // bytes under each name.
        entries << qMakePair(form, db)
                << qMakePair(QStringLiteral("media"),
                             QByteArray(R"({"0": "cat meow.ogg", "1": "pes.mp3"})"))
                << qMakePair(QStringLiteral("0"), catSound)
                << qMakePair(QStringLiteral("1"), pesSound);
    }
    const QString package = home.file(QStringLiteral("Slovak vocabulary.apkg"));
    QVERIFY(writeZip(package, entries));

    const WordsResult r = home.run({QStringLiteral("import"), package});
    QVERIFY2(r.status == 0, qPrintable(r.err));
    // A missing sound is a warning and no failure: the status above is 0 and the row is still
    // expected below.
    QVERIFY2(r.err.contains(QStringLiteral("\"gone.mp3\" is not in the package")),
             qPrintable(r.err));
    COMPARE_ROWS(home.rows(), expectedRows());
    QCOMPARE(TestSupport::readFile(home.soundDir() + QStringLiteral("pes.mp3")), pesSound);
    QCOMPARE(TestSupport::readFile(home.soundDir() + QStringLiteral("cat meow.ogg")), catSound);
    // Exactly two files: gone.mp3 must not leave an empty one behind.
    QCOMPARE(QDir(home.soundDir()).entryList(QDir::Files).size(), 2);
}

// The file begins with the four bytes that open a ZIP entry, so looking at the start of the file
// is not enough to refuse it. The import must end with status 1 and create no word list.
void TstWordsApkg::notAPackage()
{
    WordsHome home;
    const QString file = home.file(QStringLiteral("broken.apkg"));
    QVERIFY(TestSupport::writeFile(file, "PK\x03\x04 this is no archive"));
    const WordsResult r = home.run({QStringLiteral("import"), file});
    QCOMPARE(r.status, 1);
    QVERIFY2(r.err.contains(QStringLiteral("not an Anki package")), qPrintable(r.err));
    QVERIFY(!QFile::exists(home.listFile()));
}

// Eight media names pointing at one entry of the archive: the entry is
// unpacked once and every row names the one file, which the sound directory
// holds once.
void TstWordsApkg::namesSharingAnEntry()
{
    WordsHome home;
    // Every entry of the media list points at the archive's entry "0".
    QList<QStringList> shared;
    // The list is put together by hand because mediaEntries cannot give two names the same entry.
    QByteArray list;
    for (int i = 0; i < 8; ++i) {
        const QString name = QStringLiteral("s%1.mp3").arg(i);
        shared << QStringList{QStringLiteral("slovo%1 [sound:%2]").arg(i).arg(name),
                              QStringLiteral("word%1").arg(i)};
        QByteArray entry;
        lengthDelimited(entry, 1, name.toUtf8());
        // Field 255 with wire type 0 holds the number of the archive entry, here 0 for every name.
        // The tag 255 << 3 is 2040, more than seven bits can hold, so varint writes it as 0xF8
        // 0x0F.
        varint(entry, 255 << 3 | 0);
        varint(entry, 0);
        lengthDelimited(list, 1, entry);
    }
    const QString package = home.file(QStringLiteral("shared.apkg"));
    QVERIFY(writeZip(package, {qMakePair(QStringLiteral("collection.anki21b"),
                                         zstdCompressed(collection(shared))),
                               qMakePair(QStringLiteral("media"), zstdCompressed(list)),
                               qMakePair(QStringLiteral("0"), zstdCompressed(pesSound))}));
    const WordsResult r = home.run({QStringLiteral("import"), package});
    QVERIFY2(r.status == 0, qPrintable(r.err));
    // The first name that asks for the entry gives the file its name; s1.mp3 to s7.mp3 must not
    // appear as copies.
    QCOMPARE(QDir(home.soundDir()).entryList(QDir::Files), QStringList{QStringLiteral("s0.mp3")});
    QCOMPARE(TestSupport::readFile(home.soundDir() + QStringLiteral("s0.mp3")), pesSound);
    const QList<WordRow> rows = home.rows();
    QCOMPARE(rows.size(), 8);
    // The note of slovo3 asks for s3.mp3, yet its row must name s0.mp3, the file that exists.
    for (const WordRow &row : rows)
        QCOMPARE(row.cells[WordRow::SlovakSound], std::optional<QString>(u"s0.mp3"_qs));
}

// The command's own directory lies one level below tmp/a/b. One ".." from there ends in tmp/a/b,
// two end in tmp/a. The third name leads to the same place as the first but does not begin with
// "..", so a check of the first characters alone would miss it.
void TstWordsApkg::mediaNamesThatLeaveTheSounds_data()
{
    QTest::addColumn<QString>("name");
    // where the sound would land, below the home, as the command unpacks
    // into a directory of its own in the temporary directory "tmp/a/b"
    QTest::addColumn<QString>("landsAt");
    QTest::newRow("../") << "../escaped.mp3"
                         << "tmp/a/b/escaped.mp3";
    QTest::newRow("../../") << "../../escaped.mp3"
                            << "tmp/a/escaped.mp3";
    QTest::newRow("./../") << "./../escaped.mp3"
                           << "tmp/a/b/escaped.mp3";
}

// A media name that climbs out of the sound directory is no plain file name:
// nothing is written outside it (nor in it), the row comes without its sound,
// and the import says why.
void TstWordsApkg::mediaNamesThatLeaveTheSounds()
{
    QFETCH(QString, name);
    QFETCH(QString, landsAt);
    WordsHome home;
    // The name stands in the media map and in the note alike, so the sound is found and only its
    // name can be the reason to leave it out.
    const QByteArray list = QJsonDocument(QJsonObject{{QStringLiteral("0"), name}}).toJson();
    const QString package = home.file(QStringLiteral("climbing.apkg"));
    QVERIFY(writeZip(package, {qMakePair(QStringLiteral("collection.anki2"),
                                         collection({{QStringLiteral("pes [sound:%1]").arg(name),
                                                      QStringLiteral("dog")}})),
                               qMakePair(QStringLiteral("media"), list),
                               qMakePair(QStringLiteral("0"), pesSound)}));

    // The temporary directory is set this deep so that even two levels up is still below the home,
    // where the test can look for a stray file.
    const QString tmp = home.file(QStringLiteral("tmp/a/b"));
    QVERIFY(QDir().mkpath(tmp));
    // qgetenv gives a null array for a variable that is not set and an empty one for a variable
    // set to nothing. The isNull() below keeps the two apart.
    const QByteArray oldTmp = qgetenv("TMPDIR");
    qputenv("TMPDIR", QFile::encodeName(tmp));
    const WordsResult r = home.run({QStringLiteral("import"), package});
    // TMPDIR is put back before the first check on the result, because a failing QVERIFY returns
    // at once and would leave the later tests with a directory of this home.
    if (oldTmp.isNull())
        qunsetenv("TMPDIR");
    else
        qputenv("TMPDIR", oldTmp);
    QVERIFY2(r.status == 0, qPrintable(r.err));
    QVERIFY2(!QFile::exists(home.file(landsAt)), qPrintable(landsAt));
    QVERIFY2(r.err.contains(QStringLiteral("the sound \"%1\" is no plain file name").arg(name)),
             qPrintable(r.err));
    // Hidden and System are listed too, so that a dot file or a dangling link would be noticed as
    // well.
    QCOMPARE(QDir(home.soundDir())
                     .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden
                                | QDir::System),
             QStringList());
    const QList<WordRow> rows = home.rows();
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows.first().cells[WordRow::SlovakSound], std::optional<QString>());
}

// A package that would unpack more than it may is refused as a whole: no
// row, and nothing of what was unpacked stays in the media directory.
void TstWordsApkg::packageCap()
{
    QTemporaryDir dir;
    // Three sounds of 409,600 bytes make 1,228,800, which is above 1 MiB (1,048,576) and below 2
    // MiB. Two of them, 819,200 bytes, would still fit, so no single sound is too large; it is the
    // sum that counts.
    const QByteArray sound(400 * 1024, 's');
    QList<QStringList> notes;
    for (int i = 0; i < 3; ++i)
        notes << QStringList{QStringLiteral("a%1 [sound:%1.mp3]").arg(i), QStringLiteral("b")};
    const QString package = dir.filePath(QStringLiteral("big.apkg"));
    QVERIFY(writeZip(package,
                     {qMakePair(QStringLiteral("collection.anki2"), collection(notes)),
                      qMakePair(QStringLiteral("media"),
                                QByteArray(R"({"0": "0.mp3", "1": "1.mp3", "2": "2.mp3"})")),
                      qMakePair(QStringLiteral("0"), sound), qMakePair(QStringLiteral("1"), sound),
                      qMakePair(QStringLiteral("2"), sound)}));
    const QString media = dir.filePath(QStringLiteral("media"));
    QVERIFY(QDir().mkpath(media));

    // The reader is called directly because the limit is an argument of it. This first read, with
    // room enough, shows that the package itself is in order and that the refusal below comes from
    // the limit alone.
    const words::SourceFile fits = words::readApkgFile(package, {}, media, 2 * 1024 * 1024);
    QVERIFY2(fits.error.isEmpty(), qPrintable(fits.error));
    QCOMPARE(fits.rows.size(), 3);
    QCOMPARE(QDir(media).entryList(QDir::Files).size(), 3);

    // The directory is emptied and made anew, so that whatever is found after the second read was
    // left by that read.
    QVERIFY(QDir(media).removeRecursively() && QDir().mkpath(media));
    const words::SourceFile refused = words::readApkgFile(package, {}, media, 1024 * 1024);
    QVERIFY2(refused.error.contains(u"would unpack more than 1 MiB; it is refused"),
             qPrintable(refused.error));
    QVERIFY(refused.rows.isEmpty());
    QCOMPARE(QDir(media).entryList(QDir::Files | QDir::Hidden), QStringList());
}

// A zstd frame cut off before its end is no data: the reader says so at once
// (it once waited for more input for ever).
void TstWordsApkg::cutOffFrame()
{
    const QByteArray whole = zstdCompressed(QByteArray(100000, 'z') + catSound);
    // The second cut below keeps eight bytes; this makes sure that it really shortens the frame.
    QVERIFY(whole.size() > 8);
    bool ok = true;
    QCOMPARE(words::zstdDecompress(whole, &ok).size(), 100000 + catSound.size());
    QVERIFY(ok);
    // Four bytes are just the magic number of a zstd frame, eight end near its beginning, and the
    // last cut lacks a single byte, when almost all of the data could already have been unpacked.
    for (const qsizetype cut : {qsizetype(4), qsizetype(8), whole.size() - 1}) {
        // The flag is set to true before each call, so a false afterwards can only come from
        // zstdDecompress.
        ok = true;
        QVERIFY(words::zstdDecompress(whole.left(cut), &ok).isEmpty());
        QVERIFY(!ok);
    }
}

// Each row gives the command's options and what must follow: the exit status, the rows, the number
// of cloze notes, and a text in the error output, where an empty text means that nothing may be
// printed there.
void TstWordsApkg::noteTypesAndDecks_data()
{
    QTest::addColumn<bool>("current");
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<int>("status");
    QTest::addColumn<QList<WordRow>>("rows");
    QTest::addColumn<int>("cloze");
    QTest::addColumn<QString>("remark");

    const WordRow pes = wordRow(QStringLiteral("pes"), QStringLiteral("dog"),
                                QStringLiteral("pes.mp3"), QStringLiteral("dog.mp3"));
    const WordRow macka = wordRow(QStringLiteral("mačka"), QStringLiteral("cat"));
    const WordRow kon = wordRow(QStringLiteral("kôň"), QStringLiteral("horse"));
    // The number counts all notes of the package. With --deck Slovak the horse is only the third
    // of the chosen notes, and the warning must still say 4.
    const QString gone = QStringLiteral("note 4: the sound \"gone.mp3\" is not in the package");
    for (const bool current : {false, true}) {
        const char *form = current ? "current" : "legacy";
        QTest::addRow("%s, all notes", form) << current << "words.apkg" << QStringList() << 0
                                             << QList<WordRow>{pes, macka, kon} << 1 << gone;
        QTest::addRow("%s, a deck and those inside it", form)
                << current << "words.apkg"
                << QStringList{QStringLiteral("--deck"), QStringLiteral("Slovak")} << 0
                << QList<WordRow>{pes, kon} << 1 << gone;
        // The horse lies in "Slovak" itself and not in the deck inside it, so neither its row nor
        // the warning about its sound may appear.
        QTest::addRow("%s, a deck inside another, any case", form)
                << current << "words.apkg"
                << QStringList{QStringLiteral("--deck"), QStringLiteral("slovak::animals")} << 0
                << QList<WordRow>{pes} << 0 << QString();
        QTest::addRow("%s, a note type", form)
                << current << "words.apkg"
                << QStringList{QStringLiteral("--notetype"), QStringLiteral("Basic")} << 0
                << QList<WordRow>{macka} << 0 << QString();
        // An unknown deck is an error and not an empty choice. The test returns early for such a
        // status, so the cloze count of this row is not looked at.
        QTest::addRow("%s, a deck it does not have", form)
                << current << "words.apkg"
                << QStringList{QStringLiteral("--deck"), QStringLiteral("Missing")} << 1
                << QList<WordRow>{} << 0 << "words.apkg has no deck \"Missing\"";
        QTest::addRow("%s, a whole collection", form)
                << current << "collection.colpkg" << QStringList() << 0
                << QList<WordRow>{pes, macka, kon} << 1 << gone;
    }
    // The first field named becomes the Slovak word. The note holds "mačka" in Front and "cat" in
    // Back, so "Back,Front" must give the row cat, mačka.
    QTest::newRow("--columns by field name")
            << true << "words.apkg"
            << QStringList{QStringLiteral("--notetype"), QStringLiteral("Basic"),
                           QStringLiteral("--columns"), QStringLiteral("Back,Front")}
            << 0 << QList<WordRow>{wordRow(QStringLiteral("cat"), QStringLiteral("mačka"))} << 0
            << QString();
}

// Field names say which field holds which word and which sound; decks and
// note types choose notes; cloze notes are counted, not imported.
void TstWordsApkg::noteTypesAndDecks()
{
    QFETCH(bool, current);
    QFETCH(QString, fileName);
    QFETCH(QStringList, options);
    QFETCH(int, status);
    QFETCH(QList<WordRow>, rows);
    QFETCH(int, cloze);
    QFETCH(QString, remark);
    WordsHome home;
    const QByteArray db = languagesCollection(current);
    QVERIFY(!db.isEmpty());
    const QString package = home.file(fileName);
    QVERIFY(writeZip(package, packageEntries(current, db,
                                             {{QStringLiteral("dog.mp3"), dogSound},
                                              {QStringLiteral("pes.mp3"), pesSound}})));
    const WordsResult r =
            home.run(QStringList{QStringLiteral("import")} + options + QStringList{package});
    QVERIFY2(r.status == status, qPrintable(r.err));
    if (remark.isEmpty())
        QVERIFY2(r.err.isEmpty(), qPrintable(r.err));
    else
        QVERIFY2(r.err.contains(remark), qPrintable(r.err));
    // A failed import must leave no list behind, not even an empty one. What follows needs a list
    // and is skipped.
    if (status != 0) {
        QVERIFY(!QFile::exists(home.listFile()));
        return;
    }
    COMPARE_ROWS(home.rows(), rows);
    // Both directions are checked: with a count of 1 the output must say "1 cloze notes", with 0
    // it must not mention "0 cloze notes".
    QVERIFY2(r.out.contains(QStringLiteral("%1 cloze notes").arg(cloze)) == (cloze > 0),
             qPrintable(r.out));
    // Sound files are compared only where the pes row is expected. The two sounds come from
    // separate fields, and comparing the bytes shows that each name got its own sound.
    if (rows.contains(wordRow(QStringLiteral("pes"), QStringLiteral("dog"),
                              QStringLiteral("pes.mp3"), QStringLiteral("dog.mp3")))) {
        QCOMPARE(TestSupport::readFile(home.soundDir() + QStringLiteral("pes.mp3")), pesSound);
        QCOMPARE(TestSupport::readFile(home.soundDir() + QStringLiteral("dog.mp3")), dogSound);
    }
}

// The fields' spaces, tabs and no-break spaces (also as "&nbsp;") at either
// end are dropped; those inside stay.
void TstWordsApkg::wordsAreTrimmed()
{
    WordsHome home;
    // Taking the marker out of the first field leaves "&nbsp;pes " with a blank at its end, so the
    // trimming has to come after that step. In the second note "&nbsp;" stands inside the words,
    // outside the tag and, as the character itself, at the end of the English field; the double
    // space within "good  morning" must not be joined into one.
    const QByteArray db = collection({
            {QStringLiteral("&nbsp;pes [sound:pes.mp3]"), QStringLiteral("\tdog ")},
            {QStringLiteral(" <b>dobr\u00E9&nbsp;r\u00E1no</b>&nbsp;"),
             QStringLiteral("good  morning\u00A0")},
    });
    QVERIFY(!db.isEmpty());
    const QString package = home.file(QStringLiteral("trim.apkg"));
    QVERIFY(writeZip(package,
                     {qMakePair(QStringLiteral("collection.anki2"), db),
                      qMakePair(QStringLiteral("media"), QByteArray(R"({"0": "pes.mp3"})")),
                      qMakePair(QStringLiteral("0"), pesSound)}));
    const WordsResult r = home.run({QStringLiteral("import"), package});
    QVERIFY2(r.status == 0, qPrintable(r.err));
    COMPARE_ROWS(home.rows(), (QList<WordRow>{wordRow(QStringLiteral("pes"), QStringLiteral("dog"),
                                                      QStringLiteral("pes.mp3")),
                                              wordRow(QStringLiteral("dobr\u00E9 r\u00E1no"),
                                                      QStringLiteral("good  morning"))}));
}

// The tests need no window system, so this main function creates an application object without a
// GUI. The include after it is needed because the class with Q_OBJECT is declared in this source
// file and not in a header.
QTEST_GUILESS_MAIN(TstWordsApkg)
#include "tst_words_apkg.moc"
