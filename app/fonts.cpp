// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/fonts.h"

#include <QApplication>
#include <QFont>
#include <QStringList>

namespace {
// Metric-compatible with Arial (Debian: fonts-liberation2).
const char formFamily[] = "Liberation Sans";
// 10 pixels at 96 dots per inch: Arial's widths at this size are those of the
// narrower 11-pixel dialog font the forms were drawn with ("Password:" in 50
// pixels, "User:" in 26).
const qreal formPointSize = 7.5;
} // namespace

void useFormFonts()
{
    const QString family = QString::fromLatin1(formFamily);
    // A family that is installed is used as it is; these only stand in for one
    // that is missing ("Arial" is there where Microsoft's fonts are installed).
    const QStringList drawnFor = {QStringLiteral("MS Shell Dlg"), QStringLiteral("MS Shell Dlg 2"),
                                  QStringLiteral("Sans Serif"), QStringLiteral("Arial")};
    for (const QString &name : drawnFor)
        QFont::insertSubstitution(name, family);

    QFont font(family);
    font.setPointSizeF(formPointSize);
    QApplication::setFont(font);
}
