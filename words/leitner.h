// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QList>

#include "training/dayclock.h"
#include "training/reviewhistory.h"
#include "words/sourcerow.h"

// The Leitner boxes of KWordQuiz and Parley beside the review history: a
// word whose stability is S days is in box k when S >= 2^(k-1) days (box 1
// below 2 days, box 7 from 64), and a word in box k is asked again 2^(k-1)
// days after its last review.
namespace words {

int leitnerBox(double stability);
// The days between the last review of a word in `box` and the next.
int boxDays(int box);

// What the history of one direction of a word says as a grade.
WordGrade gradeOf(const training::WordMemory &memory);

// Each row's grades from the history of its two directions.
void addGrades(QList<ExportRow> &rows, const training::ReviewHistory &history);

struct MadeUpReview
{
    qint64 msUtc = 0;
    int grade = 0;
};

// The most answers a history made up for one grade holds beyond those it
// needs to reach the box.
constexpr int maxMadeUpAnswers = 100;

// A history of reviews, the last at `grade.lastMs`, that puts the word into
// `grade.box` and makes it due `boxDays` after that review's day, with
// `grade.count` reviews (at most maxMadeUpAnswers) of which `grade.errors`
// are "again" (more when that many cannot reach the box). Earlier reviews
// lie on earlier days.
QList<MadeUpReview> historyFor(const WordGrade &grade, training::DayClock &clock);

} // namespace words
