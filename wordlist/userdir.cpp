// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "wordlist/userdir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <QMutex>
#include <QSet>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace wordlist {

namespace {

// Asks for the entry of the real user id. getpwuid returns storage that a later call may
// overwrite, so the path is copied into a QString before returning.
QString homeFromPasswordDatabase()
{
    const struct passwd *entry = getpwuid(getuid());
    if (!entry || !entry->pw_dir)
        return QString();
    return QFile::decodeName(entry->pw_dir);
}

// A relative path is resolved against the working directory of the moment; cleaning then drops "."
// and ".." parts and a trailing slash, except for the root itself.
QString absoluteClean(const QString &path)
{
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

} // namespace

// The result has no trailing slash, so callers append "/...". For the root it is therefore an
// empty string, not "/".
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

// With `followLink` a symbolic link is judged by its target; without it the link itself is
// examined and fails as no directory. A missing path gives false too. Mode 0755 passes, 0775 does
// not.
bool isOwnUnsharedDirectory(const QString &path, bool followLink)
{
    struct stat st;
    const QByteArray name = QFile::encodeName(path);
    const int r = followLink ? ::stat(name.constData(), &st) : ::lstat(name.constData(), &st);
    return r == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::getuid()
           && (st.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

namespace {

// Exactly one slash at the end, also for "/", which cleanPath leaves as it is. Both bases in
// stateDirectory() pass through here, so they can be compared as strings.
QString withSlash(QString path)
{
    path = QDir::cleanPath(path);
    if (!path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    return path;
}

// Says once per directory that it is passed over.
void sayNotTrusted(const QString &dir, const QString &instead)
{
    static QMutex mutex;
    static QSet<QString> said;
    const QMutexLocker locker(&mutex);
    if (said.contains(dir))
        return;
    said.insert(dir);
    std::fprintf(stderr,
                 "trenivo: XDG_STATE_HOME %s is not only yours (another owner, or others may "
                 "write to it); using %s instead\n",
                 qPrintable(QDir::toNativeSeparators(dir)),
                 qPrintable(QDir::toNativeSeparators(instead)));
}

} // namespace

// The environment is read again at each call, while the home stays fixed. With
// XDG_STATE_HOME=/data/st the result is "/data/st/trenivo/".
QString stateDirectory()
{
    const QString fallback = withSlash(homeDirectory() + QStringLiteral("/.local/state"));
    // A relative XDG_STATE_HOME is to be ignored, as an unset one.
    const QString requested = qEnvironmentVariable("XDG_STATE_HOME");
    QString base = fallback;
    if (!requested.isEmpty() && !QDir::isRelativePath(requested)) {
        base = withSlash(requested);
        // one that does not exist yet is made by this user, and so its own
        if (base != fallback && QFileInfo::exists(base) && !isOwnUnsharedDirectory(base, true)) {
            sayNotTrusted(base, fallback + QStringLiteral("trenivo/"));
            base = fallback;
        }
    }
    return base + QStringLiteral("trenivo/");
}

bool makeStateDirectory()
{
    const QString dir = stateDirectory();
    // The trailing slash has to go first: path() of "/a/trenivo/" would be "/a/trenivo", not the
    // parent "/a".
    const QString base = QFileInfo(QDir::cleanPath(dir)).path();
    if (!QDir().mkpath(base))
        return false;
    const QByteArray name = QFile::encodeName(QDir::cleanPath(dir));
    if (::mkdir(name.constData(), 0700) != 0 && errno != EEXIST)
        return false;
    struct stat st;
    // EEXIST says only that something has the name, so it is examined here. lstat makes a symbolic
    // link fail, even one to a directory of this user.
    if (::lstat(name.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid())
        return false;
    return (st.st_mode & 0777) == 0700 || ::chmod(name.constData(), 0700) == 0;
}

// The caller owns the descriptor, or gets -1. O_NOFOLLOW refuses a link as the last component, and
// O_NONBLOCK keeps a FIFO from blocking the open; callers still check for a regular file.
int openInStateDirectory(const QString &name, int flags, unsigned mode)
{
    const QByteArray path = QFile::encodeName(stateDirectory() + name);
    int fd;
    do {
        fd = ::open(path.constData(), flags | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, mode_t(mode));
    } while (fd < 0 && errno == EINTR);
    return fd;
}

// `line` must hold no line break, since takeStateNote() splits there. Failures are silent.
void appendStateNote(const QString &name, const QString &line)
{
    if (!makeStateDirectory())
        return;
    const int fd = openInStateDirectory(name, O_WRONLY | O_APPEND | O_CREAT, 0600);
    if (fd < 0)
        return;
    struct stat st;
    const QByteArray bytes = line.toUtf8() + '\n';
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)
        && ::write(fd, bytes.constData(), size_t(bytes.size())) == bytes.size())
        ::fsync(fd);
    ::close(fd);
}

QStringList takeStateNote(const QString &name)
{
    const int fd = openInStateDirectory(name, O_RDONLY);
    if (fd < 0)
        return {};
    QFile note;
    struct stat st;
    // QFile takes over the descriptor only when open succeeds, so each failure closes it here. A
    // note above 1048576 bytes is left in place unread.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > (1 << 20)
        || !note.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return {};
    }
    QStringList lines;
    // Each line ends in a break, so "a\nb\n" splits into "a", "b" and an empty piece, which is
    // skipped.
    for (const QByteArray &line : note.readAll().split('\n')) {
        if (!line.isEmpty())
            lines.append(QString::fromUtf8(line));
    }
    note.close();
    QFile::remove(stateDirectory() + name);
    return lines;
}

} // namespace wordlist
