// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "wordlist/userdir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <pwd.h>
#include <unistd.h>

namespace wordlist {

namespace {

QString homeFromPasswordDatabase()
{
    const struct passwd *entry = getpwuid(getuid());
    if (!entry || !entry->pw_dir)
        return QString();
    return QFile::decodeName(entry->pw_dir);
}

QString absoluteClean(const QString &path)
{
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

} // namespace

QString homeDirectory()
{
    // Fixed once: a relative HOME must not follow later changes of the
    // working directory.
    static const QString home = [] {
        QString path = qEnvironmentVariable("HOME");
        if (path.isEmpty())
            path = homeFromPasswordDatabase();
        if (path.isEmpty())
            path = QDir::rootPath();
        path = absoluteClean(path);
        // "/" as the home gives "/dictionary/", not "//dictionary/"
        if (path.endsWith(QLatin1Char('/')))
            path.chop(1);
        return path;
    }();
    return home;
}

QString userDirectory()
{
    return homeDirectory() + QStringLiteral("/dictionary/");
}

QString stateDirectory()
{
    // A relative XDG_STATE_HOME is to be ignored, as an unset one.
    QString base = qEnvironmentVariable("XDG_STATE_HOME");
    if (base.isEmpty() || QDir::isRelativePath(base))
        base = homeDirectory() + QStringLiteral("/.local/state");
    base = QDir::cleanPath(base);
    if (!base.endsWith(QLatin1Char('/')))
        base += QLatin1Char('/');
    return base + QStringLiteral("trenivo/");
}

bool makeStateDirectory()
{
    return QDir().mkpath(stateDirectory());
}

} // namespace wordlist
