// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// What the tests of the history that travels share: the reference
// scheduler's table, the times of its reviews and what `progress --json`
// says of a word.

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <cmath>

#include "wordscommand.h"

// One review of the reference table: days since the one before, the grade,
// the state after it.
struct ReferenceReview
{
    int days;
    int grade;
    double stability;
    double difficulty;
};

inline QList<ReferenceReview> referenceHistory(int number)
{
    QList<ReferenceReview> history;
    const QByteArray table =
            TestSupport::readFile(QStringLiteral(TRENIVO_TESTDATA_DIR "/fsrs/vectors.tsv"));
    for (const QByteArray &line : table.split('\n')) {
        const QList<QByteArray> f = line.split('\t');
        if (f.size() == 5 && !line.startsWith('#') && f[0].toInt() == number)
            history << ReferenceReview{f[1].toInt(), f[2].toInt(), f[3].toDouble(),
                                       f[4].toDouble()};
    }
    return history;
}

inline QString utc(qint64 ms)
{
    return QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC).toString(Qt::ISODateWithMs);
}

// The times of a reference history's reviews: at local noon, a day apart for
// each day of the table, a minute apart on the same day, the first on `start`.
inline QList<qint64> reviewTimes(const QList<ReferenceReview> &history, QDate start, int minute)
{
    QList<qint64> times;
    QDate day = start;
    int sameDay = 0;
    for (const ReferenceReview &v : history) {
        day = day.addDays(v.days);
        sameDay = v.days == 0 ? sameDay + 1 : 0;
        times << QDateTime(day, QTime(12, minute + sameDay)).toMSecsSinceEpoch();
    }
    return times;
}

inline QJsonArray progressJson(const WordsHome &home)
{
    const WordsResult r = home.run({QStringLiteral("progress"), QStringLiteral("--json")});
    return QJsonDocument::fromJson(r.out.toUtf8()).array();
}

inline QJsonObject memoryOf(const QJsonArray &words, const QString &sk, const QString &direction)
{
    for (const QJsonValue &w : words) {
        const QJsonObject o = w.toObject();
        if (o.value(QStringLiteral("sk")).toString() == sk
            && o.value(QStringLiteral("direction")).toString() == direction)
            return o;
    }
    return {};
}

inline bool near(double actual, double expected)
{
    return std::abs(actual - expected) <= 1e-4 * std::max(1.0, std::abs(expected));
}

// The Leitner box of a stability, as the manual page gives the table.
inline int boxOf(double stability)
{
    int box = 1;
    while (box < 7 && stability >= std::pow(2.0, box))
        ++box;
    return box;
}
