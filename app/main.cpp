// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include <QApplication>

#include "app/dictionary.h"
#include "app/fonts.h"
#include "app/translations.h"

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    // lets the desktop match the window to its menu entry and icon
    QGuiApplication::setDesktopFileName(QStringLiteral("io.github.trenivo.Trenivo"));
    useFormFonts();
    installTranslations();
    dictionary *window = dictionary::instance();
    window->show();
    return app.exec();
}
