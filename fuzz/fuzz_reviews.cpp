// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Bytes of a review history file -> the memory of its words. Every line
// counts as read or skipped, every state stays in the scheduler's bounds,
// and a text comes back from its escaped form unchanged.
#include <QByteArray>
#include <QList>
#include <QString>

#include <cstdint>
#include <cstdlib>

#include "training/reviewhistory.h"
#include "training/reviewlog.h"

using namespace training;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const ReviewHistory history = ReviewHistory::fromBytes(bytes);
    if (history.skippedLines() < 0 || history.skippedLines() > history.lineCount())
        std::abort();
    for (const QByteArray &line : bytes.split('\n')) {
        const std::optional<ReviewLine> parsed = parseReviewLine(line);
        if (!parsed || parsed->kind != ReviewLine::Review)
            continue;
        const WordMemory *m = history.findEscaped(parsed->direction, parsed->sk, parsed->en);
        if (m
            && (m->reps < 1 || !(m->state.stability >= 0.001 && m->state.stability <= 36500)
                || !(m->state.difficulty >= 1 && m->state.difficulty <= 10)))
            std::abort();
        if (formatTime(parsed->msUtc).size() != 24
            || parseTime(formatTime(parsed->msUtc)) != parsed->msUtc)
            std::abort();
    }
    const QString text = QString::fromUtf8(bytes);
    if (unescapeText(escapeText(text)) != text)
        std::abort();
    return 0;
}
