// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "words/answertexts.h"

namespace words {

QString answerableText(const QString &text)
{
    return text.trimmed();
}

AnswerFault answerFault(const QString &text)
{
    // front() and back() need a text that is not empty, so the empty one returns first, as no
    // fault.
    if (text.isEmpty())
        return AnswerFault::None;
    if (text.front().isSpace() || text.back().isSpace())
        return AnswerFault::SpaceAtEnd;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != u',')
            continue;
        // "a ,b" and "a, b" both stop at i = 1; the bounds tests cover a comma that opens or
        // closes the text.
        if ((i > 0 && text[i - 1].isSpace()) || (i + 1 < text.size() && text[i + 1].isSpace()))
            return AnswerFault::SpaceAtComma;
    }
    return AnswerFault::None;
}

} // namespace words
