// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QString>

#include "words/sourcerow.h"

// Anki packages: a zip archive of the collection (SQLite; zstd-compressed in
// the current form) and the numbered media files.
namespace words {

// All that one package may unpack, its collection and its sounds together.
constexpr qint64 maxPackageUnpacked = qint64(1) << 30;

struct PackageOptions;

// The words of each note (the fields whose names say Slovak and English, the
// first two otherwise, or those `options` name), their sounds extracted into
// `mediaDir`, which must exist: each entry of the archive once, however many
// media names point at it. A whole collection (.colpkg) reads the same. A
// package that would unpack more than `budget` bytes is refused, with nothing
// left in `mediaDir`. The cards' review history comes with them (see
// readCollectionReviews).
SourceFile readApkgFile(const QString &path, const PackageOptions &options, const QString &mediaDir,
                        qint64 budget = maxPackageUnpacked);

// The value of a varint field of a protobuf message; `fallback` without one.
quint64 protobufVarint(const QByteArray &message, int field, quint64 fallback);

// The pieces of the current form, also used to build packages for tests.
QByteArray zstdDecompress(const QByteArray &data, bool *ok);

struct MediaEntry
{
    QString name;
    QString zipName; // the numbered entry in the archive
};

// The current media list, a protobuf message MediaEntries { repeated
// MediaEntry entries = 1; } with MediaEntry { string name = 1; uint32 size =
// 2; bytes sha1 = 3; optional uint32 legacy_zip_filename = 255; }.
bool parseMediaEntries(const QByteArray &message, QList<MediaEntry> &entries);

} // namespace words
