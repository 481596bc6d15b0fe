// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QDir>
#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>

#include "words/sourcerow.h"

namespace words {

// The sounds of an Anki package, unpacked into the media directory as the
// notes name them: each entry of the archive once, however many media names
// point at it (the names after the first are given the first one's file),
// and never more than `budget` bytes in all. Past the budget refused() is
// true, what was unpacked is removed again and nothing more is written.
class MediaUnpacker
{
public:
    enum class Entry { Read, Missing, Broken };
    // Reads an entry of the archive, unpacked, into `bytes`.
    using ReadEntry = std::function<Entry(const QString &entry, QByteArray &bytes)>;

    MediaUnpacker(ReadEntry read, const QHash<QString, QString> &entryOf, const QDir &target,
                  const QString &path, SourceFile &result, qint64 budget);

    bool refused() const { return m_budget < 0; }

    // The file of the sound `name` (a media name of the package); empty, with
    // a warning in the result, for one that is not there or cannot be
    // unpacked, and for every name once refused.
    QString file(const QString &name);

private:
    QString unpack(const QString &name);
    void warn(const QString &name, const char *what);
    void refuse();

    ReadEntry m_read;
    const QHash<QString, QString> &m_entryOf; // media name -> archive entry
    QDir m_target;
    QString m_path;
    SourceFile &m_result;
    qint64 m_budget;
    QHash<QString, QString> m_byName; // media name -> file
    QHash<QString, QString> m_byEntry; // archive entry -> file
    QStringList m_written;
};

} // namespace words
