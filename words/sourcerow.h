// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// What an import reads from another program's file before it becomes rows of
// a list: the two words, the sound files that go with them and where the row
// came from.
namespace words {

struct SourceRow
{
    QString slovak;
    QString english;
    // The paths of the sound files to copy into the sound directory; empty
    // for a word without a sound.
    QString slovakSound;
    QString englishSound;
    QString origin; // "FILE row N", for messages
};

// The two directions of a word, as the review history names them: the
// Slovak word shown and the English one asked, and back.
enum class AskedWay { SkToEn = 0, EnToSk = 1 };

// One answer another program recorded for a row of its file.
struct SourceReview
{
    qsizetype row = 0; // in SourceFile::rows
    AskedWay way = AskedWay::SkToEn;
    qint64 msUtc = 0;
    int grade = 0; // 1 again ... 4 easy
    qint64 answerMs = 0;
};

// What a Leitner-box program (KWordQuiz, Parley) knows of one direction of a
// word. Box 0: never asked.
struct WordGrade
{
    int box = 0; // 1 to 7
    int count = 0; // times asked
    int errors = 0; // times wrong
    qint64 lastMs = 0; // last asked
};

struct SourceGrade
{
    qsizetype row = 0; // in SourceFile::rows
    AskedWay way = AskedWay::SkToEn;
    WordGrade grade;
};

struct SourceFile
{
    QList<SourceRow> rows;
    QList<SourceReview> reviews; // in the order of their times
    QList<SourceGrade> grades;
    int badReviews = 0; // reviews or grades left out as they cannot be read
    int otherGrades = 0; // grades between languages other than Slovak and English
    QStringList warnings; // the file was read, with these remarks
    QString error; // not empty when the file could not be read at all
    int cloze = 0; // cloze notes, which bring no row
    int badRows = 0; // rows left out as they cannot be read; each has a remark
};

// A row as an export writes it: the two words and what the file refers to
// their sounds by, empty for a word without a sound.
struct ExportRow
{
    QString slovak;
    QString english;
    QString slovakSound;
    QString englishSound;
    // By AskedWay; box 0 where the direction has no history.
    WordGrade grades[2] = {};
};

// Which columns, identifiers or fields hold the Slovak and the English word:
// `--columns A,B` names them by header name, locale or number (from 1).
struct ColumnChoice
{
    QString slovak;
    QString english;
    bool isSet() const { return !slovak.isEmpty(); }
};

} // namespace words
