// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/recoverynotice.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>

#include "wordlist/savesafety.h"

void announceRecoveryFiles(QWidget *window)
{
    QStringList kept;
    for (const QString &path : wordlist::takeRecoveryNotes()) {
        if (QFileInfo::exists(path))
            kept.append(QDir::toNativeSeparators(path));
    }
    if (kept.isEmpty())
        return;
    QMessageBox::warning(window, QCoreApplication::translate("dictionary", "dictionary"),
                         QCoreApplication::translate(
                                 "dictionary", "When the program was last closed, the list "
                                               "could not be saved. The table was kept in:\n%1")
                                 .arg(kept.join(QLatin1Char('\n'))));
}
