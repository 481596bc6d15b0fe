// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace {

// Qt's standard buttons (OK, Open, Cancel, ...) ask for their texts in the
// context "QPlatformTheme"; the Qt catalogs of Debian 12 still hold them under
// their earlier context "QDialogButtonBox". This asks the Qt catalog there.
class StandardButtonTexts : public QTranslator
{
public:
    StandardButtonTexts(const QTranslator *qt, QObject *parent)
        : QTranslator(parent),
          qt(qt)
    { }

    QString translate(const char *context, const char *sourceText, const char *disambiguation,
                      int n) const override
    {
        if (qstrcmp(context, "QPlatformTheme") != 0)
            return {};
        return qt->translate("QDialogButtonBox", sourceText, disambiguation, n);
    }

    bool isEmpty() const override { return false; }

private:
    const QTranslator *qt;
};

} // namespace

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
    // (Debian's qt6-translations-l10n): "qt_sk.qm" names the catalogs of Qt's
    // modules, "qtbase_sk.qm" among them, which is tried alone when it is missing
    auto *qt = new QTranslator(QCoreApplication::instance());
    const QString qtDir = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    const QLocale language(own->language());
    if (qt->load(language, QStringLiteral("qt"), QStringLiteral("_"), qtDir)
        || qt->load(language, QStringLiteral("qtbase"), QStringLiteral("_"), qtDir)) {
        QCoreApplication::installTranslator(qt);
        QCoreApplication::installTranslator(new StandardButtonTexts(qt, qt));
    } else {
        delete qt;
    }
    return true;
}
