// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "words/apkg.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <sqlite3.h>
#include <zip.h>
#include <zstd.h>

#include <memory>

#include "words/ankinotes.h"
#include "words/ankireviews.h"
#include "words/apkgmedia.h"
#include "words/textfile.h"

namespace words {

namespace {

// More than a vocabulary's collection or one of its sounds ever holds; what
// claims more is not unpacked.
constexpr qsizetype maxUnpacked = 256 * 1024 * 1024;

} // namespace

QByteArray zstdDecompress(const QByteArray &data, bool *ok)
{
    *ok = false;
    // No content size in the frame header: decompressed in a stream.
    QByteArray out;
    std::unique_ptr<ZSTD_DStream, size_t (*)(ZSTD_DStream *)> stream(ZSTD_createDStream(),
                                                                     ZSTD_freeDStream);
    if (!stream)
        return out;
    ZSTD_initDStream(stream.get());
    ZSTD_inBuffer in{data.constData(), size_t(data.size()), 0};
    std::vector<char> chunk(ZSTD_DStreamOutSize());
    size_t result = 0;
    do {
        ZSTD_outBuffer o{chunk.data(), chunk.size(), 0};
        result = ZSTD_decompressStream(stream.get(), &o, &in);
        if (ZSTD_isError(result))
            return QByteArray();
        out.append(chunk.data(), qsizetype(o.pos));
        if (out.size() > maxUnpacked)
            return QByteArray();
        // All input taken and room left in the output, yet the frame not
        // ended: it is cut off, and no further call would make progress.
        if (result != 0 && in.pos == in.size && o.pos < o.size)
            return QByteArray();
    } while (in.pos < in.size || result != 0);
    *ok = true;
    return out;
}

namespace {

bool readVarint(const QByteArray &m, qsizetype &pos, quint64 &value)
{
    value = 0;
    for (int shift = 0; shift < 64; shift += 7) {
        if (pos >= m.size())
            return false;
        const auto b = static_cast<unsigned char>(m[pos++]);
        value |= quint64(b & 0x7F) << shift;
        if (!(b & 0x80))
            return true;
    }
    return false;
}

// A length-delimited field: its length, then as many bytes, which go into
// `bytes` unless it is null. False for one that runs past the end.
bool readLengthDelimited(const QByteArray &m, qsizetype &pos, QByteArray *bytes)
{
    quint64 length = 0;
    if (!readVarint(m, pos, length) || length > quint64(m.size() - pos))
        return false;
    if (bytes)
        *bytes = m.mid(pos, qsizetype(length));
    pos += qsizetype(length);
    return true;
}

// Skips a field of the given wire type; false for one that runs past the end.
bool skipField(const QByteArray &m, qsizetype &pos, int wireType)
{
    quint64 v = 0;
    switch (wireType) {
    case 0:
        return readVarint(m, pos, v);
    case 1:
        pos += 8;
        return pos <= m.size();
    case 2:
        return readLengthDelimited(m, pos, nullptr);
    case 5:
        pos += 4;
        return pos <= m.size();
    default:
        return false;
    }
}

bool parseEntry(const QByteArray &m, MediaEntry &entry)
{
    qsizetype pos = 0;
    while (pos < m.size()) {
        quint64 key = 0;
        if (!readVarint(m, pos, key))
            return false;
        const int field = int(key >> 3);
        const int wire = int(key & 7);
        if (field == 1 && wire == 2) {
            QByteArray name;
            if (!readLengthDelimited(m, pos, &name))
                return false;
            entry.name = QString::fromUtf8(name);
        } else if (field == 255 && wire == 0) {
            quint64 v = 0;
            if (!readVarint(m, pos, v))
                return false;
            entry.zipName = QString::number(v);
        } else if (!skipField(m, pos, wire)) {
            return false;
        }
    }
    return true;
}

struct ZipCloser
{
    void operator()(zip_t *z) const { zip_discard(z); }
};

bool readZipEntry(zip_t *archive, const QString &name, QByteArray &out)
{
    zip_stat_t st;
    zip_stat_init(&st);
    const QByteArray n = name.toUtf8();
    if (zip_stat(archive, n.constData(), 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE))
        return false;
    if (st.size > quint64(maxUnpacked))
        return false;
    zip_file_t *file = zip_fopen(archive, n.constData(), 0);
    if (!file)
        return false;
    out.resize(qsizetype(st.size));
    const zip_int64_t got = zip_fread(file, out.data(), st.size);
    zip_fclose(file);
    return got == zip_int64_t(st.size);
}

bool hasZipEntry(zip_t *archive, const char *name)
{
    return zip_name_locate(archive, name, 0) >= 0;
}

// An entry of the archive as it is unpacked: zstd-compressed in the current
// form.
bool unpackedEntry(zip_t *archive, bool current, const QString &name, QByteArray &bytes)
{
    bool ok = readZipEntry(archive, name, bytes);
    if (ok && current)
        bytes = zstdDecompress(bytes, &ok);
    return ok;
}

} // namespace

bool parseMediaEntries(const QByteArray &message, QList<MediaEntry> &entries)
{
    qsizetype pos = 0;
    while (pos < message.size()) {
        quint64 key = 0;
        if (!readVarint(message, pos, key))
            return false;
        if ((key >> 3) == 1 && (key & 7) == 2) {
            QByteArray bytes;
            MediaEntry entry;
            if (!readLengthDelimited(message, pos, &bytes) || !parseEntry(bytes, entry))
                return false;
            if (entry.zipName.isEmpty())
                entry.zipName = QString::number(entries.size());
            entries << entry;
        } else if (!skipField(message, pos, int(key & 7))) {
            return false;
        }
    }
    return true;
}

namespace {

bool plainName(const QString &name)
{
    return !name.contains(u'/') && !name.contains(u'\\') && name != u"." && name != u"..";
}

// Why a sound cannot be unpacked.
QString soundProblem(const QHash<QString, QString> &zipNameOf, const QString &name)
{
    if (!plainName(name))
        return QStringLiteral("is no plain file name");
    if (!zipNameOf.contains(name))
        return QStringLiteral("is not in the package");
    return QStringLiteral("cannot be unpacked");
}

} // namespace

quint64 protobufVarint(const QByteArray &message, int field, quint64 fallback)
{
    qsizetype pos = 0;
    while (pos < message.size()) {
        quint64 key = 0;
        if (!readVarint(message, pos, key))
            return fallback;
        if (int(key >> 3) == field && (key & 7) == 0) {
            quint64 value = 0;
            return readVarint(message, pos, value) ? value : fallback;
        }
        if (!skipField(message, pos, int(key & 7)))
            return fallback;
    }
    return fallback;
}

namespace {

using Database = std::unique_ptr<sqlite3, int (*)(sqlite3 *)>;

// The collection's bytes, the current form's first: a package that has it
// carries a legacy one only to tell old versions to update. False with the
// error set.
bool collectionBytes(zip_t *archive, const QString &path, bool &current, QByteArray &database,
                     SourceFile &result)
{
    current = hasZipEntry(archive, "collection.anki21b");
    const char *collection = current                                     ? "collection.anki21b"
                             : hasZipEntry(archive, "collection.anki21") ? "collection.anki21"
                                                                         : "collection.anki2";
    if (!readZipEntry(archive, QString::fromLatin1(collection), database)) {
        result.error = QStringLiteral("%1 holds no Anki collection").arg(path);
        return false;
    }
    if (current) {
        bool ok = false;
        database = zstdDecompress(database, &ok);
        if (!ok) {
            result.error = QStringLiteral("%1: the collection cannot be unpacked").arg(path);
            return false;
        }
    }
    return true;
}

// The media names, by the archive's entry names: a JSON map in the legacy
// forms, a zstd-compressed protobuf list in the current one.
QHash<QString, QString> mediaNames(zip_t *archive, const QString &path, SourceFile &result)
{
    QHash<QString, QString> zipNameOf; // media name -> entry
    QByteArray media;
    if (!readZipEntry(archive, QStringLiteral("media"), media) || media.isEmpty())
        return zipNameOf;
    QJsonParseError jsonError;
    const QJsonDocument json = QJsonDocument::fromJson(media, &jsonError);
    if (jsonError.error == QJsonParseError::NoError && json.isObject()) {
        const QJsonObject map = json.object();
        for (auto it = map.begin(); it != map.end(); ++it)
            zipNameOf.insert(it.value().toString(), it.key());
        return zipNameOf;
    }
    bool ok = false;
    const QByteArray message = zstdDecompress(media, &ok);
    QList<MediaEntry> entries;
    if (!ok || !parseMediaEntries(message, entries))
        result.warnings << QStringLiteral("%1: the media list cannot be read; the sounds are "
                                          "left out")
                                   .arg(path);
    for (const MediaEntry &e : entries)
        zipNameOf.insert(e.name, e.zipName);
    return zipNameOf;
}

// SQLite opens files only: the collection goes into a file of its own in
// `work`. Null with the error set.
Database openCollection(const QTemporaryDir &work, const QByteArray &database, const QString &path,
                        SourceFile &result)
{
    const QString dbPath = work.filePath(QStringLiteral("collection.sqlite"));
    QString error;
    if (!work.isValid() || !writeWholeFile(dbPath, database, error)) {
        result.error = QStringLiteral("cannot unpack %1: %2").arg(path, error);
        return Database(nullptr, sqlite3_close);
    }
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(dbPath).constData(), &db, SQLITE_OPEN_READONLY, nullptr)
        != SQLITE_OK) {
        result.error = QStringLiteral("%1: the collection cannot be opened").arg(path);
        sqlite3_close(db);
        db = nullptr;
    }
    return Database(db, sqlite3_close);
}

} // namespace

SourceFile readApkgFile(const QString &path, const PackageOptions &options, const QString &mediaDir,
                        qint64 budget)
{
    SourceFile result;
    int zipError = 0;
    std::unique_ptr<zip_t, ZipCloser> archive(
            zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &zipError));
    if (!archive) {
        result.error = QStringLiteral("%1 is not an Anki package (no zip archive)").arg(path);
        return result;
    }
    bool current = false;
    QByteArray database;
    if (!collectionBytes(archive.get(), path, current, database, result))
        return result;
    const QHash<QString, QString> zipNameOf = mediaNames(archive.get(), path, result);
    const QTemporaryDir work;
    const Database db = openCollection(work, database, path, result);
    const qint64 collectionSize = database.size();
    database = QByteArray();
    if (!db)
        return result;

    // Each entry once, however many names share it, and no more than the
    // budget in all; past it the package is refused.
    MediaUnpacker unpacker(
            [&archive, current](const QString &entry, QByteArray &bytes) {
                return unpackedEntry(archive.get(), current, entry, bytes);
            },
            zipNameOf, QDir(mediaDir), budget - collectionSize);
    QHash<QString, QString> extracted; // media name -> path, empty when it cannot be
    const auto soundFile = [&](const QString &name, const QString &origin) -> QString {
        auto it = extracted.find(name);
        if (it == extracted.end())
            it = extracted.insert(name, plainName(name) ? unpacker.file(name) : QString());
        if (it->isEmpty() && !unpacker.refused())
            result.warnings << QStringLiteral("%1: the sound \"%2\" %3; the row comes without it")
                                       .arg(origin, name, soundProblem(zipNameOf, name));
        return *it;
    };
    NoteRows noteRows;
    readCollectionNotes(db.get(), path, options, soundFile, result, noteRows);
    if (result.error.isEmpty())
        readCollectionReviews(db.get(), noteRows, QDateTime::currentMSecsSinceEpoch(), result);
    if (unpacker.refused()) {
        result.rows.clear();
        result.reviews.clear();
        result.error = QStringLiteral("%1 would unpack more than %2 MiB; it is refused")
                               .arg(path)
                               .arg(budget / (1024 * 1024));
    }
    return result;
}

} // namespace words
