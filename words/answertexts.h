// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

// Texts the drill can accept as typed. It trims the typed answer and splits
// the expected text at every ",", so an accepted answer that begins or ends
// with white space is never matched.
namespace words {

// A word as an import keeps it: the white space at both ends (spaces, tabs,
// no-break spaces, line breaks) dropped, the white space inside kept.
QString answerableText(const QString &text);

enum class AnswerFault {
    None,
    SpaceAtEnd, // white space at the start or the end of the text
    SpaceAtComma, // white space right after (or before) a comma
};

// What keeps the drill from accepting an answer of `text` (the first fault
// found, the ends first).
AnswerFault answerFault(const QString &text);

} // namespace words
