// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

// The names of the list files in the per-user folder, for the window and for
// trenivo-words alike.
namespace wordlist {

inline QString wordsListName()
{
    return QStringLiteral("words.xml");
}

// The name is kept as it is, misspelt: the users' grammar lists, their review
// histories ("grammer.reviews") and the scripts around them rely on it.
inline QString grammarListName()
{
    return QStringLiteral("grammer.xml");
}

// One backup for both lists, named after the words list.
inline QString backupListName()
{
    return QStringLiteral("backup_words.xml");
}

} // namespace wordlist
