// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

bool installTranslations()
{
    const QLocale system = QLocale::system();
    // like gettext: the C locale means the program's own texts, whatever LANGUAGE says
    if (system.language() == QLocale::C)
        return false;

    // the built translations are part of the program (":/i18n/trenivo_<language>.qm");
    // the user's interface languages are tried in the order of preference
    auto *own = new QTranslator(QCoreApplication::instance());
    if (!own->load(system, QStringLiteral("trenivo"), QStringLiteral("_"),
                   QStringLiteral(":/i18n"))) {
        delete own;
        return false;
    }
    QCoreApplication::installTranslator(own);

    // Qt's texts in the same language, from the system's Qt translations
    auto *qt = new QTranslator(QCoreApplication::instance());
    if (qt->load(QLocale(own->language()), QStringLiteral("qt"), QStringLiteral("_"),
                 QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(qt);
    else
        delete qt;
    return true;
}
