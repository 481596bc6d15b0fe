// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "wordlist/soundname.h"

#include <algorithm>

bool isBareSoundName(const QString &name)
{
    if (name == QLatin1String(".") || name == QLatin1String(".."))
        return false;
    // Only the slash separates directories here; a backslash is a character
    // of a file name like any other, and an attached file may carry one.
    if (name.contains(QLatin1Char('/')))
        return false;
    return std::none_of(name.cbegin(), name.cend(),
                        [](QChar c) { return c.category() == QChar::Other_Control; });
}

QString soundPathForCell(const QString &soundDir, const QString &cellText)
{
    if (!isBareSoundName(cellText))
        return QString();
    return soundDir + cellText;
}
