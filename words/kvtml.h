// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include "words/sourcerow.h"

// KVTML 2.0, the files of KWordQuiz and Parley.
namespace words {

// The entries of a file (only those of the lesson `lesson` and the lessons
// inside it when given), the Slovak and the English word taken from the
// identifiers whose locale is "sk" and "en" unless `columns` names other
// locales or identifier numbers. Sounds are resolved relative to the file.
SourceFile readKvtmlFile(const QString &path, const ColumnChoice &columns, const QString &lesson);
// The same for the bytes of the file at `path`.
SourceFile readKvtml(const QByteArray &bytes, const QString &path, const ColumnChoice &columns,
                     const QString &lesson);

// A two-language file: identifier 0 Slovak ("sk"), 1 English ("en"). The
// sounds are written as the rows refer to them, relative to the file.
QByteArray writeKvtml(const QList<ExportRow> &entries, const QString &title);

} // namespace words
