// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/recoverynotice.h"

#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QMessageBox>

#include <cstdio>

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

namespace {

// The line at the foot of the window, below the described widgets; made when
// first needed.
QLabel *keptCopiesLine(QDialog *window)
{
    if (auto *line = window->findChild<QLabel *>(QStringLiteral("keptCopiesLine")))
        return line;
    auto *grid = qobject_cast<QGridLayout *>(window->layout());
    auto *line = new QLabel(window);
    line->setObjectName(QStringLiteral("keptCopiesLine"));
    line->setWordWrap(true);
    line->setTextInteractionFlags(Qt::TextSelectableByMouse);
    if (grid)
        grid->addWidget(line, grid->rowCount(), 0, 1, qMax(1, grid->columnCount()));
    return line;
}

} // namespace

void announceKeptCopies(QDialog *window, QStringList copies)
{
    if (copies.isEmpty())
        copies = wordlist::takeKeptCopyNotes();
    else if (!window)
        wordlist::noteKeptCopiesForNextStart(copies);
    QStringList kept;
    for (const QString &path : std::as_const(copies)) {
        if (QFileInfo::exists(path) && !kept.contains(QDir::toNativeSeparators(path)))
            kept.append(QDir::toNativeSeparators(path));
    }
    if (kept.isEmpty())
        return;
    // in English on the terminal, in the interface's language in the window
    static const char keptText[] = QT_TRANSLATE_NOOP(
            "dictionary", "Another program changed the list; its version is kept in %1");
    const QString names = kept.join(QStringLiteral(", "));
    std::fprintf(stderr, "trenivo: %s\n", qPrintable(QString::fromUtf8(keptText).arg(names)));
    if (!window)
        return;
    QLabel *line = keptCopiesLine(window);
    line->setText(QCoreApplication::translate("dictionary", keptText).arg(names));
    line->show();
}
