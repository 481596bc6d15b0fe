// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QList>
#include <QString>
#include <QStringView>

#include <memory>

#include "wordlist/encodings.h"
#include "wordlist/userlock.h"
#include "wordlist/wordlistfile.h"

// The lists in the per-user directory, as the program keeps them.
namespace words {

enum class ListKind { Words, Grammar };

struct ListPaths
{
    QString dir; // the per-user directory, ending in "/"
    QString file; // "words.xml" or "grammer.xml" in it
    QString backup; // "backup_words.xml"
    QString soundDir; // "sound/", ending in "/"
};

ListPaths listPaths(ListKind kind);
ListPaths listPaths(const QString &dir, ListKind kind);

struct StoredList
{
    QList<wordlist::WordRow> rows;
    // "windows-1250", "iso8859-2" or "utf8": the file's own, or the program's
    // first choice for a list that is not there yet.
    QString encodingName;
    bool exists = false;
};

// Reads the list file; false with a message when it is there but cannot be
// read or parsed (a list that is not there is an empty list).
bool loadList(const QString &path, StoredList &list, QString &error);

// Writes the list as the program does: the old file first becomes the
// backup, then the new contents replace the file in one step.
bool saveList(const ListPaths &paths, const QList<wordlist::WordRow> &rows,
              const QString &encodingName, QString &error);

// Holds the lock the program holds while it runs (where the program takes
// it, also when the per-user directory cannot be written), for as long as the
// returned object lives; null with a message when the program (or another
// command) holds it (`heldByOther`) or the lock cannot be made.
std::unique_ptr<wordlist::UserLock> takeListLock(const ListPaths &paths, QString &error,
                                                 bool &heldByOther);

// The program's name ("windows-1250", "iso8859-2" or "utf8") of an encoding
// spelled any way the list library knows; empty for an unknown one.
QString programEncodingName(QStringView name);

// The characters of `text` that `encodingName` cannot hold, each once.
QString unencodable(const QString &text, const QString &encodingName);
QString unencodable(const QString &text, wordlist::Encoding encoding);

// The characters of `text` that an XML file cannot hold, each once.
QString notXmlCharacters(const QString &text);

} // namespace words
