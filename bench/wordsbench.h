// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QList>
#include <QString>

namespace bench {

// The rows of trenivo-words import: a KVTML file and a CSV file of `rows`
// entries each (written into `workDir`) imported into an empty list by the
// command as a process; each repetition's time and the process's peak
// resident memory.
void registerImportBenchmarks(const QList<int> &sizes, const QString &workDir);

} // namespace bench
