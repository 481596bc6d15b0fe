// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

#include <pugixml.hpp>

#include "words/sourcerow.h"

// The grades of KVTML 2 files: inside the <translation> of the language
// asked, <grade fromid="M"> (M the language shown; absent in older files)
// with the Leitner box (<currentgrade>, 0 never asked ... 7), <count>,
// <errorcount> and <date>.
namespace words {

// A grade's date: local time "YYYY-MM-DDTHH:MM:SS" or, in older files,
// seconds since the epoch; nothing for one that does not parse.
std::optional<qint64> kvtmlDate(const QString &text);

// Appends to `result.grades` the grades of `entry` (which became the row
// `row`) between the Slovak and the English identifiers `ids`; a grade
// without "fromid" is from the other of the two. Grades from or to another
// language are counted in `result.otherGrades`; a box beyond 0 to 7, a count
// that is no number, a date that does not parse or lies after `nowMs` are
// counted in `result.badReviews`. Box 0 (never asked) brings nothing.
void readEntryGrades(const pugi::xml_node &entry, const QByteArray ids[2], qsizetype row,
                     qint64 nowMs, SourceFile &result);

} // namespace words
