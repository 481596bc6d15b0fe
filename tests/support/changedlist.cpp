// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "changedlist.h"

#include <QDir>
#include <QFile>

#include <sys/stat.h>
#include <utime.h>

namespace ChangedList {

QByteArray listOf(const QByteArray &english)
{
    return "<?xml version='1.0' encoding='windows-1250'?>\n"
           "<?xml-stylesheet type='text/xsl' href='words.xsl' ?>\n"
           "<dictionary>\n<words>\n <sk>dom</sk>\n <en>"
           + english + "</en>\n</words>\n</dictionary>\n";
}

QStringList changedCopies(const QString &dir)
{
    return QDir(dir).entryList({QStringLiteral("words.xml.changed-*")}, QDir::Files, QDir::Name);
}

bool setTime(const QString &path, time_t seconds)
{
    struct utimbuf times = {seconds, seconds};
    return ::utime(QFile::encodeName(path).constData(), &times) == 0;
}

unsigned modeOf(const QString &path)
{
    struct stat st;
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 0777 : 0;
}

} // namespace ChangedList
