// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "words/ankinotes.h"
#include "words/sourcerow.h"

struct sqlite3;

// The review history of an Anki collection (its table "revlog"), as answers
// to the rows its notes became.
namespace words {

// Appends to `result.reviews` the reviews of the cards of the notes that
// brought rows, in the order of their times: the rows of types 0 to 2
// (learning, review, relearning) with a grade (ease) of 1 to 4. A card of the
// first template shows the note's first word field and asks the other; one
// of the second template is the reverse. Rows of cards or notes the
// collection does not hold, with a time before 1970 or after `nowMs` or with
// an ease beyond 0 to 4 are counted in `result.badReviews`. A collection
// without the table has no history.
void readCollectionReviews(sqlite3 *db, const NoteRows &noteRows, qint64 nowMs, SourceFile &result);

} // namespace words
