// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QStringList>

namespace training {
struct CopyMerged;
}

class QDialog;
class QWidget;

// Tells the user, once, where the tables of closing saves that failed were
// kept (see wordlist/savesafety.h): a warning box over `window`.
void announceRecoveryFiles(QWidget *window);

// Names the versions of a list that another program changed and that were
// kept as ".changed-" copies: a line at the foot of `window` that does not
// block, also on standard error. Without `copies`, those noted for this start
// (see wordlist/savesafety.h), each once. Without `window` (it is closing)
// only on standard error, and noted for the next start.
void announceKeptCopies(QDialog *window, QStringList copies = {});

// Says that a sync client's conflict copy of the history `historyFile` was
// merged into it at start (or why it could not be): on standard error and in
// the same line at the foot of `window`. Quiet for a copy that added nothing.
void announceMergedHistory(QDialog *window, const training::CopyMerged &merged,
                           const QString &historyFile);
