// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "words/liststore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "wordlist/durability.h"
#include "wordlist/encodings.h"
#include "wordlist/filesafety.h"
#include "wordlist/savesafety.h"
#include "wordlist/userdir.h"

namespace words {

// Finds, loads, saves and locks the list files of a per-user directory, and tells which characters
// of a text an encoding or an XML file cannot hold. Loading and saving are tied by state in the
// wordlist library: loadList hands it the bytes it read, and saveList lets it compare the file
// with them, so that a change from elsewhere is kept as a copy. A list is therefore loaded before
// it is saved, with takeListLock's lock held over both. Failures come back as false or null with a
// message in `error`.
ListPaths listPaths(const QString &dir, ListKind kind)
{
    ListPaths p;
    p.dir = dir.endsWith(u'/') ? dir : dir + u'/';
    p.file = p.dir
             + (kind == ListKind::Grammar ? QStringLiteral("grammer.xml")
                                          : QStringLiteral("words.xml"));
    p.backup = p.dir + QStringLiteral("backup_words.xml");
    p.soundDir = p.dir + QStringLiteral("sound/");
    return p;
}

ListPaths listPaths(ListKind kind)
{
    // the program's own per-user directory, also when HOME is unset or relative
    return listPaths(wordlist::userDirectory(), kind);
}

QString programEncodingName(QStringView name)
{
    const std::optional<wordlist::Encoding> encoding = wordlist::encodingForName(name);
    return encoding ? wordlist::encodingName(*encoding) : QString();
}

namespace {

// Why the list file `path` that is there cannot be read; `error` is the
// errno of the attempt.
QString whyNotReadable(const QString &path, int error)
{
    // The type comes first, as a size means little for a directory or a device; the errno text is
    // used only when neither check explains the failure.
    if (!wordlist::isRegularFile(path))
        return QStringLiteral("it is not a regular file");
    if (QFileInfo(path).size() > wordlist::maxListBytes)
        return QStringLiteral("it is larger than 1 GiB");
    return QString::fromLocal8Bit(std::strerror(error));
}

} // namespace

bool loadList(const QString &path, StoredList &list, QString &error)
{
    // Emptied first, so that a failed load leaves no rows of an earlier one behind.
    list = StoredList();
    if (!QFileInfo::exists(path)) {
        list.encodingName = QStringLiteral("windows-1250");
        // a list another program makes meanwhile is kept, not replaced
        wordlist::rememberListFile(path, QByteArray());
        return true;
    }
    // Never blocks (a FIFO), never reads without end (a device).
    QFile file(path);
    if (!wordlist::openRegularFile(file, QIODevice::ReadOnly, wordlist::maxListBytes)) {
        // errno is passed by value: the file checks inside whyNotReadable may change the global
        // one.
        error = QStringLiteral("cannot read %1: %2").arg(path, whyNotReadable(path, errno));
        return false;
    }
    const QByteArray bytes = file.readAll();
    // what a save compares the file with, to keep another program's change
    wordlist::rememberListFile(path, bytes);
    wordlist::ReadResult result = wordlist::readWordList(bytes);
    // A list that does not parse leaves no rows and `exists` false, much like a missing one. Only
    // the return value tells them apart, so a caller must not save after false.
    if (!result.ok) {
        error = QStringLiteral("%1 cannot be read: %2 (line %3, column %4); it is left as it is")
                        .arg(path, result.errorMessage)
                        .arg(result.line)
                        .arg(result.column);
        return false;
    }
    list.rows = std::move(result.rows);
    list.encodingName = wordlist::declaredEncodingName(bytes);
    list.exists = true;
    return true;
}

// The order matters: another program's version is set aside while the file still holds it, the
// backup is taken before the write replaces the file, and the kept copies are collected after the
// write, which can add one.
bool saveList(const ListPaths &paths, const QList<wordlist::WordRow> &rows,
              const QString &encodingName, QString &error)
{
    if (!QDir().mkpath(paths.dir)) {
        error = QStringLiteral("cannot make the directory %1").arg(paths.dir);
        return false;
    }
    // What another program made of the list since it was read is kept, as
    // the program keeps it: before the save, and what lands during it.
    wordlist::keepIfChangedElsewhere(paths.file);
    if (QFileInfo::exists(paths.file))
        wordlist::replaceBackup(paths.file, paths.backup);
    const QByteArray bytes = wordlist::writeWordList(rows, encodingName, QStringLiteral("words"));
    // The result is held back until the kept copies are reported, so they are named even when the
    // write failed.
    const bool written = wordlist::writeListFile(paths.file, bytes);
    const QStringList kept = wordlist::takeCopiesKeptNow();
    // the window names them at its next start as well
    wordlist::noteKeptCopiesForNextStart(kept);
    for (const QString &copy : kept)
        std::fprintf(stderr,
                     "trenivo-words: %s was changed by another program; that version is kept "
                     "as %s\n",
                     qPrintable(QDir::toNativeSeparators(paths.file)),
                     qPrintable(QDir::toNativeSeparators(copy)));
    if (!written) {
        error = QStringLiteral("cannot write %1").arg(paths.file);
        return false;
    }
    // Only after a successful write. Without it the next save of the same run would take these
    // bytes for another program's change.
    wordlist::rememberListFile(paths.file, bytes);
    return true;
}

std::unique_ptr<wordlist::UserLock> takeListLock(const ListPaths &paths, QString &error,
                                                 bool &heldByOther)
{
    heldByOther = false;
    if (!QDir().mkpath(paths.dir)) {
        error = QStringLiteral("cannot make the directory %1").arg(paths.dir);
        return nullptr;
    }
    auto lock = std::make_unique<wordlist::UserLock>(paths.dir);
    if (lock->tryLock())
        return lock;
    if (lock->heldByOther()) {
        heldByOther = true;
        // the holder's name as it wrote it into the lock file
        qint64 pid = 0;
        QString host;
        QString application;
        // This QLockFile only reads the lock file and never locks it, so destroying it leaves the
        // holder's lock in place.
        QLockFile(lock->path()).getLockInfo(&pid, &host, &application);
        error = QStringLiteral("Trenivo is running (%1 holds %2); close it and try again")
                        .arg(application.isEmpty()
                                     ? QStringLiteral("process %1").arg(pid)
                                     : QStringLiteral("%1, process %2").arg(application).arg(pid),
                             lock->path());
    } else {
        error = QStringLiteral("cannot take the lock %1").arg(lock->path());
    }
    return nullptr;
}

QString unencodable(const QString &text, const QString &encodingName)
{
    // An unknown encoding name also gives an empty result, so an empty result proves that the text
    // fits only when the name is known.
    const std::optional<wordlist::Encoding> e = wordlist::encodingForName(encodingName);
    return e ? unencodable(text, *e) : QString();
}

QString unencodable(const QString &text, wordlist::Encoding encoding)
{
    QString found;
    if (encoding == wordlist::Encoding::Utf8)
        return found;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // A valid surrogate pair is one character: it is reported whole, and the extra step of `i`
        // passes over its low half.
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            const QString pair = text.mid(i, 2);
            if (!found.contains(pair))
                found += pair;
            ++i;
        } else if (c.unicode() >= 0x80
                   && wordlist::encodeSingleByte(c.unicode(), encoding) == '?') {
            // '?' is the answer for a character without a byte of its own. A real question mark
            // (0x3F) is below 0x80 and so never gets here.
            if (!found.contains(c))
                found += c;
        }
    }
    return found;
}

QString notXmlCharacters(const QString &text)
{
    QString found;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        // Valid pairs stand for U+10000 to U+10FFFF, which XML allows.
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            ++i;
            continue;
        }
        // What fails is the other control characters, a surrogate without its partner (0xD800 to
        // 0xDFFF, between the two ranges), 0xFFFE and 0xFFFF: a tab (0x9) passes, 0x1F does not.
        const bool ok = c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c < 0xD800)
                        || (c >= 0xE000 && c <= 0xFFFD);
        if (!ok && !found.contains(QChar(c)))
            found += QChar(c);
    }
    return found;
}

} // namespace words
