// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "words/apkgmedia.h"

#include <QFile>

#include <utility>

#include "words/textfile.h"

namespace words {

// `entryOf` is kept by reference, so the caller's hash must outlive this object. A negative
// `budget` makes refused() true from the start.
MediaUnpacker::MediaUnpacker(ReadEntry read, const QHash<QString, QString> &entryOf,
                             const QDir &target, qint64 budget)
    : m_read(std::move(read)),
      m_entryOf(entryOf),
      m_target(target),
      m_budget(budget)
{ }

QString MediaUnpacker::file(const QString &name)
{
    const auto entry = m_entryOf.constFind(name);
    if (refused() || entry == m_entryOf.cend())
        return QString();
    if (const auto it = m_byEntry.constFind(*entry); it != m_byEntry.cend())
        return *it;
    QByteArray bytes;
    QString file;
    if (m_read(*entry, bytes)) {
        // A size equal to what is left still fits: the budget drops to 0, which refused() does not
        // count.
        if (bytes.size() > m_budget) {
            refuse();
            return QString();
        }
        QString error;
        if (writeWholeFile(m_target.filePath(name), bytes, error, false)) {
            file = m_target.filePath(name);
            m_written << file;
            m_budget -= bytes.size();
        }
    }
    // A failed read or write is stored too, as an empty path, so the entry is not tried again.
    m_byEntry.insert(*entry, file);
    return file;
}

void MediaUnpacker::refuse()
{
    // refused() tests for a negative budget, so this must stay below 0.
    m_budget = -1;
    for (const QString &written : std::as_const(m_written))
        QFile::remove(written);
    m_written.clear();
}

} // namespace words
