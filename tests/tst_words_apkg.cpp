// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// trenivo-words imports Anki packages: the legacy collections (SQLite with a
// JSON media map) and the current one (zstd, a protobuf media list), built
// here with the libraries Anki's files are made with.

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sqlite3.h>
#include <zip.h>
#include <zstd.h>

#include <list>

#include "words/apkg.h"
#include "wordscommand.h"

using wordlist::WordRow;

namespace {

const QByteArray updateNote =
        "Please update to the latest Anki version, then import the .colpkg/.apkg "
        "file again.";

// A collection with Anki's tables, holding notes whose fields are `notes`.
QByteArray collection(const QList<QStringList> &notes)
{
    QTemporaryDir dir;
    const QByteArray path = QFile::encodeName(dir.filePath(QStringLiteral("c.anki2")));
    sqlite3 *db = nullptr;
    if (sqlite3_open(path.constData(), &db) != SQLITE_OK)
        return {};
    const char *schema =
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
            "INSERT INTO col VALUES (1, 1700000000, 1700000000000, 1700000000000, 11, 0, 0, 0, "
            "'{}', '{}', '{}', '{}', '{}');";
    bool ok = sqlite3_exec(db, schema, nullptr, nullptr, nullptr) == SQLITE_OK;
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
        const QByteArray flds = fields.join(QChar(0x1F)).toUtf8();
        const QByteArray guid = QByteArray::number(id, 36);
        sqlite3_bind_int64(insert, 1, id++);
        sqlite3_bind_text(insert, 2, guid.constData(), int(guid.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 3, flds.constData(), int(flds.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 4, flds.constData(), int(flds.indexOf('\x1f')), SQLITE_TRANSIENT);
        ok = ok && sqlite3_step(insert) == SQLITE_DONE;
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    sqlite3_close(db);
    QFile f(QFile::decodeName(path));
    return ok && f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QByteArray zstd(const QByteArray &data)
{
    QByteArray out(qsizetype(ZSTD_compressBound(size_t(data.size()))), Qt::Uninitialized);
    const size_t n =
            ZSTD_compress(out.data(), size_t(out.size()), data.constData(), size_t(data.size()), 3);
    out.truncate(ZSTD_isError(n) ? 0 : qsizetype(n));
    return out;
}

void varint(QByteArray &out, quint64 v)
{
    do {
        const char b = char(v & 0x7F);
        v >>= 7;
        out += v ? char(b | 0x80) : b;
    } while (v);
}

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
    QByteArray message;
    for (const auto &[name, bytes] : media) {
        QByteArray entry;
        lengthDelimited(entry, 1, name.toUtf8());
        varint(entry, 2 << 3 | 0);
        varint(entry, quint64(bytes.size()));
        lengthDelimited(entry, 3, QCryptographicHash::hash(bytes, QCryptographicHash::Sha1));
        lengthDelimited(message, 1, entry);
    }
    return message;
}

bool writeZip(const QString &path, const QList<QPair<QString, QByteArray>> &entries)
{
    int error = 0;
    zip_t *archive =
            zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!archive)
        return false;
    // libzip reads the buffers when the archive is closed.
    std::list<QByteArray> keep;
    for (const auto &[name, bytes] : entries) {
        keep.push_back(bytes);
        zip_source_t *source = zip_source_buffer(archive, keep.back().constData(),
                                                 zip_uint64_t(keep.back().size()), 0);
        if (!source || zip_file_add(archive, name.toUtf8().constData(), source, 0) < 0) {
            zip_source_free(source);
            zip_discard(archive);
            return false;
        }
    }
    return zip_close(archive) == 0;
}

const QByteArray pesSound = QByteArray("ID3\x03\x00 pes", 9) + QByteArray(300, 'p');
const QByteArray catSound = QByteArray("OggS cat meow") + QByteArray(200, 'c');

QList<QStringList> notes()
{
    return {
            {QStringLiteral("pes [sound:pes.mp3]"), QStringLiteral("dog"), QStringLiteral("extra")},
            {QStringLiteral("<b>mačka</b>"), QStringLiteral("cat [sound:cat meow.ogg]")},
            {QStringLiteral("ďateľ&nbsp;čierny"), QStringLiteral("black<br>woodpecker")},
            {QStringLiteral("kôň [sound:gone.mp3]"), QStringLiteral("horse")},
    };
}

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

class TstWordsApkg : public QObject
{
    Q_OBJECT

private slots:
    void package_data();
    void package();
    void notAPackage();
    void namesSharingAnEntry();
    void packageCap();
    void cutOffFrame();
    void wordsAreTrimmed();
};

void TstWordsApkg::package_data()
{
    QTest::addColumn<QString>("form");
    QTest::newRow("collection.anki2") << "collection.anki2";
    QTest::newRow("collection.anki21") << "collection.anki21";
    QTest::newRow("collection.anki21b") << "collection.anki21b";
}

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
                << qMakePair(form, zstd(db))
                << qMakePair(QStringLiteral("media"),
                             zstd(mediaEntries({{QStringLiteral("pes.mp3"), pesSound},
                                                {QStringLiteral("cat meow.ogg"), catSound}})))
                << qMakePair(QStringLiteral("0"), zstd(pesSound))
                << qMakePair(QStringLiteral("1"), zstd(catSound));
    } else {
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
    QVERIFY2(r.err.contains(QStringLiteral("\"gone.mp3\" is not in the package")),
             qPrintable(r.err));
    COMPARE_ROWS(home.rows(), expectedRows());
    QCOMPARE(TestSupport::readFile(home.soundDir() + QStringLiteral("pes.mp3")), pesSound);
    QCOMPARE(TestSupport::readFile(home.soundDir() + QStringLiteral("cat meow.ogg")), catSound);
    QCOMPARE(QDir(home.soundDir()).entryList(QDir::Files).size(), 2);
}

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
    QByteArray list;
    for (int i = 0; i < 8; ++i) {
        const QString name = QStringLiteral("s%1.mp3").arg(i);
        shared << QStringList{QStringLiteral("slovo%1 [sound:%2]").arg(i).arg(name),
                              QStringLiteral("word%1").arg(i)};
        QByteArray entry;
        lengthDelimited(entry, 1, name.toUtf8());
        varint(entry, 255 << 3 | 0);
        varint(entry, 0);
        lengthDelimited(list, 1, entry);
    }
    const QString package = home.file(QStringLiteral("shared.apkg"));
    QVERIFY(writeZip(package,
                     {qMakePair(QStringLiteral("collection.anki21b"), zstd(collection(shared))),
                      qMakePair(QStringLiteral("media"), zstd(list)),
                      qMakePair(QStringLiteral("0"), zstd(pesSound))}));
    const WordsResult r = home.run({QStringLiteral("import"), package});
    QVERIFY2(r.status == 0, qPrintable(r.err));
    QCOMPARE(QDir(home.soundDir()).entryList(QDir::Files), QStringList{QStringLiteral("s0.mp3")});
    QCOMPARE(TestSupport::readFile(home.soundDir() + QStringLiteral("s0.mp3")), pesSound);
    const QList<WordRow> rows = home.rows();
    QCOMPARE(rows.size(), 8);
    for (const WordRow &row : rows)
        QCOMPARE(row.cells[WordRow::SlovakSound], std::optional<QString>(u"s0.mp3"_qs));
}

// A package that would unpack more than it may is refused as a whole: no
// row, and nothing of what was unpacked stays in the media directory.
void TstWordsApkg::packageCap()
{
    QTemporaryDir dir;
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

    const words::SourceFile fits = words::readApkgFile(package, {}, media, 2 * 1024 * 1024);
    QVERIFY2(fits.error.isEmpty(), qPrintable(fits.error));
    QCOMPARE(fits.rows.size(), 3);
    QCOMPARE(QDir(media).entryList(QDir::Files).size(), 3);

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
    const QByteArray whole = zstd(QByteArray(100000, 'z') + catSound);
    QVERIFY(whole.size() > 8);
    bool ok = true;
    QCOMPARE(words::zstdDecompress(whole, &ok).size(), 100000 + catSound.size());
    QVERIFY(ok);
    for (const qsizetype cut : {qsizetype(4), qsizetype(8), whole.size() - 1}) {
        ok = true;
        QVERIFY(words::zstdDecompress(whole.left(cut), &ok).isEmpty());
        QVERIFY(!ok);
    }
}

// The fields' spaces, tabs and no-break spaces (also as "&nbsp;") at either
// end are dropped; those inside stay.
void TstWordsApkg::wordsAreTrimmed()
{
    WordsHome home;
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

QTEST_GUILESS_MAIN(TstWordsApkg)
#include "tst_words_apkg.moc"
