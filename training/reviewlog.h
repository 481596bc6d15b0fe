// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <optional>

// The review history file beside a list ("words.reviews" beside
// "words.xml"): UTF-8 lines, the first "# trenivo reviews 1", then one line
// per judged answer
//
//   TIME <tab> DIRECTION <tab> GRADE <tab> MS <tab> SK <tab> EN
//
// and one line per edited row, which carries the row's history to its new
// texts:
//
//   TIME <tab> = <tab> OLD_SK <tab> OLD_EN <tab> NEW_SK <tab> NEW_EN
//
// TIME is UTC with milliseconds ("2026-12-31T18:04:05.123Z"), DIRECTION
// "sk>en" (the Slovak word shown) or "en>sk", GRADE 1 to 4, MS the time the
// answer took, or -1 for a review that came from another program's grades
// (a history made up to give back their box and due day). The texts are the row's as they stand in
// the list, with backslash, tab, line feed and carriage return written \\, \t, \n and \r. The file
// is only ever appended to.

namespace training {

enum class Direction : quint8 { SkToEn = 0, EnToSk = 1 };

inline constexpr char reviewFileHeader[] = "# trenivo reviews 1";

// The MS of a review made up from another program's grades.
inline constexpr qint64 importedAnswerMs = -1;

// The file of the history of the list in `listFile` (its ".xml" replaced).
QString reviewFileFor(const QString &listFile);

// The text with \, tab, line feed and carriage return escaped, and back;
// unescaping fails on any other escape and on a lone backslash at the end.
QByteArray escapeText(QStringView text);
// The same appended to `out`.
void appendEscaped(QByteArray &out, QStringView text);
std::optional<QString> unescapeText(QByteArrayView escaped);
// Whether the escaped form is one that escapeText makes.
bool isEscapedText(QByteArrayView escaped);

// Milliseconds since the epoch, as TIME, and back. Parsing takes the
// milliseconds as optional ("2026-12-31T18:04:05Z").
QByteArray formatTime(qint64 msUtc);
std::optional<qint64> parseTime(QByteArrayView text);

// One line of the file, parsed. The texts stay escaped: equal texts have
// equal escaped forms, which is all the history needs to tell words apart.
struct ReviewLine
{
    enum Kind { Review, Rename };
    Kind kind = Review;
    qint64 msUtc = 0;
    Direction direction = Direction::SkToEn;
    int grade = 0;
    qint64 answerMs = 0;
    QByteArrayView sk, en; // the row's texts; for a rename the old ones
    QByteArrayView newSk, newEn;
};

// A line without its line feed; nothing for a line that does not parse.
std::optional<ReviewLine> parseReviewLine(QByteArrayView line);

// What makes two lines the same line, into `key`: for a review its time,
// direction and the row's texts; for a rename all of it. The time by its
// value, so that a time written without milliseconds is the same time.
void lineKey(const ReviewLine &line, QByteArray &key);

// Whole lines, each ending in a line feed. A negative `answerMs` is written as
// 0, but importedAnswerMs as such.
QByteArray reviewLine(qint64 msUtc, Direction direction, int grade, qint64 answerMs, QStringView sk,
                      QStringView en);
QByteArray renameLine(qint64 msUtc, QStringView oldSk, QStringView oldEn, QStringView newSk,
                      QStringView newEn);

// Appends whole lines to the file at `path`, opened by its path for this
// append alone (O_APPEND), so that a file replaced meanwhile is the one
// written. A new or empty file gets the header first; a file whose last line
// was torn gets a line feed first, so that the new lines stay whole.
bool appendReviewLines(const QString &path, QByteArrayView lines);

// Makes what was appended to the file at `path` durable.
bool syncReviewFile(const QString &path);

} // namespace training
