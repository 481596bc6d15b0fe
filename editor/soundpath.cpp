/*
 * Joins a cell's text to the sound directory once the name check passes; a refused name gives an
 * empty path.
 */
#include "editor/soundpath.h"

#include <QDir>

bool isBareSoundName(const QString &name)
{
    if (name == QLatin1String(".") || name == QLatin1String(".."))
        return false;
    // On Windows the backslash separates directories as well.
    return !QDir::fromNativeSeparators(name).contains(QLatin1Char('/'));
}

QString soundPathForCell(const QString &soundDir, const QString &cellText)
{
    if (!isBareSoundName(cellText))
        return QString();
    // No separator is added, so soundDir must end in one: "snd/" and "a.wav" give "snd/a.wav".
    return soundDir + cellText;
}
