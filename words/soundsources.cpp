// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "words/soundsources.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

#include "audio/sounddecoder.h"
#include "wordlist/durability.h"

namespace words {

namespace {

// Why the sound at `path` is not read, or an empty text when it may be (or
// is not there at all). `inside` are canonical directories ending in "/".
QString whyNotRead(const QString &path, const QStringList &inside)
{
    const QFileInfo info(path);
    if (!info.exists() && !info.isSymLink())
        return QString();
    const QString real = info.canonicalFilePath();
    if (real.isEmpty())
        return QStringLiteral("leads nowhere");
    // Inside one of the directories, and below it in no hidden folder (a
    // deck kept in the home would otherwise reach "~/.ssh") nor hidden
    // itself.
    bool within = false;
    bool hidden = false;
    for (const QString &dir : inside) {
        if (!real.startsWith(dir))
            continue;
        within = true;
        const QStringList below = real.mid(dir.size()).split(u'/');
        hidden = std::any_of(below.cbegin(), below.cend(),
                             [](const QString &part) { return part.startsWith(u'.'); });
        if (!hidden)
            break;
    }
    if (!within)
        return QStringLiteral("lies outside the file's directory and its media directory");
    if (hidden)
        return QStringLiteral("lies in a hidden folder or is hidden");
    if (!wordlist::isRegularFile(real))
        return QStringLiteral("is no regular file");
    if (QFileInfo(real).size() > audio::maxFileBytes)
        return QStringLiteral("is larger than 64 MiB");
    return QString();
}

} // namespace

void keepReadableSounds(SourceFile &source, const QStringList &directories)
{
    QStringList inside;
    for (const QString &dir : directories) {
        const QString real = dir.isEmpty() ? QString() : QDir(dir).canonicalPath();
        if (!real.isEmpty())
            inside << (real.endsWith(u'/') ? real : real + u'/');
    }
    for (SourceRow &row : source.rows) {
        for (QString *sound : {&row.slovakSound, &row.englishSound}) {
            if (sound->isEmpty())
                continue;
            const QString why = whyNotRead(*sound, inside);
            if (why.isEmpty())
                continue;
            source.warnings << QStringLiteral("%1: the sound %2 %3; the row comes without it")
                                       .arg(row.origin, *sound, why);
            sound->clear();
        }
    }
}

} // namespace words
