// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "words/apkgmedia.h"

#include <QFile>

#include <utility>

#include "words/textfile.h"

namespace words {

MediaUnpacker::MediaUnpacker(ReadEntry read, const QHash<QString, QString> &entryOf,
                             const QDir &target, const QString &path, SourceFile &result,
                             qint64 budget)
    : m_read(std::move(read)),
      m_entryOf(entryOf),
      m_target(target),
      m_path(path),
      m_result(result),
      m_budget(budget)
{ }

QString MediaUnpacker::file(const QString &name)
{
    if (name.isEmpty() || refused())
        return QString();
    if (const auto it = m_byName.constFind(name); it != m_byName.cend())
        return *it;
    const QString file = unpack(name);
    m_byName.insert(name, file);
    return file;
}

QString MediaUnpacker::unpack(const QString &name)
{
    if (name.contains(u'/') || name.contains(u'\\') || name == u"." || name == u"..") {
        warn(name, "is no plain file name; left out");
        return QString();
    }
    const auto entry = m_entryOf.constFind(name);
    if (entry == m_entryOf.cend()) {
        warn(name, "is not in the package");
        return QString();
    }
    if (const auto it = m_byEntry.constFind(*entry); it != m_byEntry.cend())
        return *it;
    QByteArray bytes;
    QString file;
    const Entry read = m_read(*entry, bytes);
    if (read == Entry::Read && bytes.size() > m_budget) {
        refuse();
        return QString();
    }
    QString writeError;
    if (read == Entry::Missing) {
        warn(name, "is not in the package");
    } else if (read == Entry::Read
               && writeWholeFile(m_target.filePath(name), bytes, writeError, false)) {
        file = m_target.filePath(name);
        m_written << file;
        m_budget -= bytes.size();
    } else {
        warn(name, "cannot be unpacked");
    }
    m_byEntry.insert(*entry, file);
    return file;
}

void MediaUnpacker::warn(const QString &name, const char *what)
{
    m_result.warnings
            << QStringLiteral("%1: the sound \"%2\" %3").arg(m_path, name, QLatin1String(what));
}

void MediaUnpacker::refuse()
{
    m_budget = -1;
    for (const QString &written : std::as_const(m_written))
        QFile::remove(written);
    m_written.clear();
}

} // namespace words
