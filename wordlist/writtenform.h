// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArrayView>
#include <QList>

#include <functional>
#include <optional>
#include <vector>

#include "wordlist/encodings.h"
#include "wordlist/wordrow.h"

// The scanner of files in exactly the form the writer gives them, without a
// general XML parser.
namespace wordlist {

// The rows of a file in exactly the form writeWordList gives it (one of the
// three encodings it names, no other markup); nullopt for anything else,
// which readWordList then hands to the general reader. Where it gives rows
// they are the general reader's rows.
std::optional<QList<WordRow>> readWrittenForm(QByteArrayView bytes);

// The same scan, with the rows cut into up to `parts` consecutive runs that
// are scanned at the same time on the thread pool. `onRow(part, row)` is
// called on the part's thread for each of its rows in order; the rows of the
// first part come first in the file, then those of the second, and so on.
// False when the file is not in the written form: whatever rows were handed
// over are then to be dropped.
bool scanWrittenForm(QByteArrayView bytes, int parts,
                     const std::function<void(int part, WordRow &&row)> &onRow);

// A file in the written form cut at row starts into consecutive runs, each
// of which can be scanned on its own and on any thread.
class WrittenFormRuns
{
public:
    // Up to `runs` runs; nullopt when the file does not begin and end as the
    // written form does. Whether the rows are in that form only the scan of
    // each run tells.
    static std::optional<WrittenFormRuns> cut(QByteArrayView bytes, int runs);

    int count() const { return int(m_starts.size()) - 1; }

    // Hands over the rows of run `run` in order; false when the run is not
    // in the written form, and then the whole file is not either.
    bool scan(int run, const std::function<void(WordRow &&row)> &onRow) const;

private:
    WrittenFormRuns() = default;

    std::vector<const char *> m_starts; // of each run, and the end of the last
    Encoding m_encoding = Encoding::Utf8;
};

} // namespace wordlist
