// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ankipackages.h"

#include <QFile>
#include <QTemporaryDir>

#include <sqlite3.h>
#include <zip.h>
#include <zstd.h>

#include <list>

namespace TestSupport {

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

bool execSql(sqlite3 *db, const QByteArray &sql)
{
    return sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
}

QByteArray sqliteFile(const std::function<bool(sqlite3 *db)> &fill)
{
    QTemporaryDir dir;
    const QByteArray path = QFile::encodeName(dir.filePath(QStringLiteral("c.anki2")));
    sqlite3 *db = nullptr;
    if (sqlite3_open(path.constData(), &db) != SQLITE_OK) {
        sqlite3_close(db);
        return {};
    }
    const bool ok = fill(db);
    sqlite3_close(db);
    QFile f(QFile::decodeName(path));
    return ok && f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QByteArray zstdCompressed(const QByteArray &data)
{
    QByteArray out(qsizetype(ZSTD_compressBound(size_t(data.size()))), Qt::Uninitialized);
    const size_t n =
            ZSTD_compress(out.data(), size_t(out.size()), data.constData(), size_t(data.size()), 3);
    out.truncate(ZSTD_isError(n) ? 0 : qsizetype(n));
    return out;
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

} // namespace TestSupport
