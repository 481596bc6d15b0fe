// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "wordlist/wordlistfile.h"

// The word table's columns are the cells of a list row: the Slovak word, the
// English word, then the sound of each (hidden).
using TableColumn = wordlist::WordRow::Column;

// The column of the sound that belongs to the word in `column`. For a sound
// column itself it lies beyond the table.
constexpr int soundColumnOf(int column)
{
    return column + (TableColumn::SlovakSound - TableColumn::Slovak);
}
