// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include <QApplication>

#include "app/dictionary.h"
#include "app/fonts.h"
#include "app/platformnotes.h"
#include "app/programguard.h"
#include "app/translations.h"
#include "platform/freedmemory.h"

int main(int argc, char *argv[])
{
    prepareAllocator();
    hidePlatformNotes();
    QApplication app(argc, argv);
    // lets the desktop match the window to its menu entry and icon
    QGuiApplication::setDesktopFileName(QStringLiteral("io.github.trenivo.Trenivo"));
    useFormFonts();
    installTranslations();
    // one program per home; a later start brings this one's window to the front
    ProgramGuard guard;
    if (const std::optional<int> status = guard.claim())
        return *status;
    dictionary *window = dictionary::instance();
    guard.watch(window);
    window->show();
    return app.exec();
}
