// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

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

} // namespace TestSupport
