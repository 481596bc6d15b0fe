// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QDir>
#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>

namespace words {

// The sounds of an Anki package, unpacked into the media directory as the
// notes name them: each entry of the archive once, however many media names
// point at it (the names after the first are given the first one's file),
// and never more than `budget` bytes in all. Past the budget refused() is
// true, what was unpacked is removed again and nothing more is written.
class MediaUnpacker
{
public:
    // Reads an entry of the archive, unpacked, into `bytes`; false for one
    // that is not there or cannot be unpacked.
    using ReadEntry = std::function<bool(const QString &entry, QByteArray &bytes)>;

    MediaUnpacker(ReadEntry read, const QHash<QString, QString> &entryOf, const QDir &target,
                  qint64 budget);

    bool refused() const { return m_budget < 0; }

    // The file of the sound `name` (a plain media name of the package);
    // empty for one that is not there or cannot be unpacked, and for every
    // name once refused.
    QString file(const QString &name);

private:
    void refuse();

    ReadEntry m_read;
    const QHash<QString, QString> &m_entryOf; // media name -> archive entry
    QDir m_target;
    qint64 m_budget;
    QHash<QString, QString> m_byEntry; // archive entry -> file
    QStringList m_written;
};

} // namespace words
