// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

#include <array>
#include <optional>

namespace wordlist {

// One row of the word table: the Slovak word, the English word and the sound
// files of each. A cell without a value is a table cell without an item.
struct WordRow
{
    enum Column { Slovak = 0, English = 1, SlovakSound = 2, EnglishSound = 3 };
    static constexpr int columnCount = 4;
    std::array<std::optional<QString>, columnCount> cells;

    // The column of the sound of the word in `column` (Slovak or English).
    static constexpr int soundColumnOf(int column) { return column + SlovakSound; }

    friend bool operator==(const WordRow &a, const WordRow &b) { return a.cells == b.cells; }
    friend bool operator!=(const WordRow &a, const WordRow &b) { return !(a == b); }
};

} // namespace wordlist
