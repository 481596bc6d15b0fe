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

#include "training/historymerge.h"
#include "wordlist/savesafety.h"

// Reports what earlier saves and merges left behind. Tables from failed closing saves get a modal
// warning box; kept copies and merged histories go to standard error and to one label that they
// share at the foot of the window. showNotice() stores the text of each kind as a dynamic property
// of that label and rebuilds the whole line from these, so that one kind does not wipe out the
// other.
void announceRecoveryFiles(QWidget *window)
{
    QStringList kept;
    for (const QString &path : wordlist::takeRecoveryNotes()) {
        // The file may have been moved or removed since it was noted; only paths that still exist
        // are named.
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
    // Later calls find the label by its object name, so a window gets just one.
    if (auto *line = window->findChild<QLabel *>(QStringLiteral("keptCopiesLine")))
        return line;
    auto *grid = qobject_cast<QGridLayout *>(window->layout());
    auto *line = new QLabel(window);
    line->setObjectName(QStringLiteral("keptCopiesLine"));
    line->setWordWrap(true);
    line->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // Rows count from 0, so rowCount() is the first row after the existing ones: with rows 0 to 2
    // the line goes into row 3, across all columns.
    if (grid)
        grid->addWidget(line, grid->rowCount(), 0, 1, qMax(1, grid->columnCount()));
    return line;
}

// The line holds what each notice said, one below the other: the kept copies
// as last named, every merged history.
void showNotice(QDialog *window, const char *kind, const QString &text, bool add = false)
{
    QLabel *line = keptCopiesLine(window);
    const QString before = line->property(kind).toString();
    // With `add`, "b" after "a" gives "a" and "b" on two lines; without it, "b" replaces "a".
    line->setProperty(kind, add && !before.isEmpty() ? before + u'\n' + text : text);
    QStringList texts;
    // Fixes the order on show, whichever notice came first. A kind that is not listed here would
    // be stored but not shown.
    for (const char *k : {"keptNotice", "mergedNotice"}) {
        const QString t = line->property(k).toString();
        if (!t.isEmpty())
            texts << t;
    }
    line->setText(texts.join(u'\n'));
    line->show();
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
        // Compared in the native form, which is how `kept` stores them.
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
    showNotice(window, "keptNotice",
               QCoreApplication::translate("dictionary", keptText).arg(names));
}

void announceMergedHistory(QDialog *window, const training::CopyMerged &merged,
                           const QString &historyFile)
{
    // A failed merge is reported even though it added nothing.
    if (merged.error.isEmpty() && merged.count.added == 0)
        return;
    static const char mergedText[] = QT_TRANSLATE_NOOP(
            "dictionary", "The reviews of another computer were merged: %1 lines of %2 added to "
                          "%3; the copy may be removed");
    static const char failedText[] =
            QT_TRANSLATE_NOOP("dictionary", "A copy of the review history could not be merged: %1");
    const QString copy = QDir::toNativeSeparators(merged.copy);
    const QString history = QFileInfo(historyFile).fileName();
    // The count fills %1 first; the two names then go into %2 and %3 in a single call, so that a
    // "%3" within the copy's path is not taken for a placeholder.
    const auto text = [&](const QString &translated) {
        return merged.error.isEmpty() ? translated.arg(merged.count.added).arg(copy, history)
                                      : translated.arg(merged.error);
    };
    const char *source = merged.error.isEmpty() ? mergedText : failedText;
    std::fprintf(stderr, "trenivo: %s\n", qPrintable(text(QString::fromUtf8(source))));
    if (merged.count.skipped > 0)
        std::fprintf(stderr, "trenivo: %d lines of %s do not parse and were skipped\n",
                     merged.count.skipped, qPrintable(copy));
    // Added rather than replaced, since each call reports one copy and several may be merged.
    if (window)
        showNotice(window, "mergedNotice", text(QCoreApplication::translate("dictionary", source)),
                   true);
}
