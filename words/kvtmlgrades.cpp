// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "words/kvtmlgrades.h"

#include <QDateTime>
#include <QRegularExpression>

#include <cstring>

namespace words {

namespace {

// Turns the grade elements of one KVTML entry into grades on the result, or into counts of those
// left out. readEntryGrades settles which language each translation asks, then parseGrade checks
// the box, the counts and the date. A rejected grade never ends the walk; the next one is still
// read.
QString childText(const pugi::xml_node &node, const char *name)
{
    return QString::fromUtf8(node.child(name).child_value()).trimmed();
}

// A count of the grade: missing is 0; nothing for one that is no
// non-negative number.
std::optional<int> countIn(const pugi::xml_node &grade, const char *name)
{
    const QString text = childText(grade, name);
    if (text.isEmpty())
        return 0;
    bool ok = false;
    const int value = text.toInt(&ok);
    return ok && value >= 0 ? std::optional<int>(value) : std::nullopt;
}

// The grade, or nothing when a part of it does not parse. Box 0 comes back
// with only its box.
std::optional<WordGrade> parseGrade(const pugi::xml_node &g, qint64 nowMs)
{
    bool ok = false;
    WordGrade grade;
    // A missing or empty box fails the conversion, so it is refused and not taken as box 0.
    grade.box = childText(g, "currentgrade").toInt(&ok);
    if (!ok || grade.box < 0 || grade.box > 7)
        return std::nullopt;
    // Returning before the other parts are read keeps a never-asked grade without a date from
    // being refused.
    if (grade.box == 0)
        return grade;
    const std::optional<int> count = countIn(g, "count");
    const std::optional<int> errors = countIn(g, "errorcount");
    const std::optional<qint64> date = kvtmlDate(childText(g, "date"));
    if (!count || !errors || !date || *date > nowMs)
        return std::nullopt;
    grade.count = *count;
    // More errors than answers are capped: 5 errors in 3 answers become 3.
    grade.errors = std::min(*errors, *count);
    grade.lastMs = *date;
    return grade;
}

} // namespace

std::optional<qint64> kvtmlDate(const QString &text)
{
    // Twelve digits at most keep the product with 1000 well within 64 bits.
    static const QRegularExpression seconds(QStringLiteral("^[0-9]{1,12}$"));
    if (seconds.match(text).hasMatch())
        return text.toLongLong() * 1000;
    static const QRegularExpression local(
            QStringLiteral("^[0-9]{4}-[0-9]{2}-[0-9]{2}T[0-9]{2}:[0-9]{2}:[0-9]{2}$"));
    if (!local.match(text).hasMatch())
        return std::nullopt;
    const QDateTime at = QDateTime::fromString(text, QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
    // The pattern checks only the shape: "2024-02-30T10:00:00" matches it but is no valid date.
    if (!at.isValid() || at.toMSecsSinceEpoch() < 0)
        return std::nullopt;
    return at.toMSecsSinceEpoch();
}

void readEntryGrades(const pugi::xml_node &entry, const QByteArray ids[2], qsizetype row,
                     qint64 nowMs, SourceFile &result)
{
    for (pugi::xml_node t = entry.child("translation"); t; t = t.next_sibling("translation")) {
        const char *asked = t.attribute("id").value();
        const int side = ids[0] == asked ? 0 : ids[1] == asked ? 1 : -1;
        for (pugi::xml_node g = t.child("grade"); g; g = g.next_sibling("grade")) {
            const pugi::xml_attribute from = g.attribute("fromid");
            // With ids "0" and "1", translation "1" is side 1, so "fromid" must be "0" or absent;
            // "2" is counted as another language. Testing side first keeps -1 from indexing
            // ids[2].
            if (side < 0 || (from && ids[1 - side] != from.value())) {
                ++result.otherGrades;
                continue;
            }
            const std::optional<WordGrade> grade = parseGrade(g, nowMs);
            if (!grade) {
                ++result.badReviews;
                continue;
            }
            if (grade->box == 0)
                continue;
            // Asking English shows the Slovak word.
            result.grades << SourceGrade{row, side == 1 ? AskedWay::SkToEn : AskedWay::EnToSk,
                                         *grade};
        }
    }
}

} // namespace words
