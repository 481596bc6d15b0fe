// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Reading a history file: its lines parsed into small events, put in time
// order, and replayed into the memory of each word.

#include <QFile>

#include <algorithm>

#include "training/reviewhistory.h"

namespace training {

class HistoryReader
{
public:
    explicit HistoryReader(ReviewHistory &history)
        : h(history)
    { }

    void take(QByteArrayView line);
    void replay();

private:
    // One line: a review (`row` is the row's number, later its history's) or
    // a rename (`other` the new row).
    struct Event
    {
        qint64 msUtc;
        quint32 row;
        quint32 other; // for a review: grade | direction << 3 | reviewFlag
    };
    static constexpr quint32 reviewFlag = 0x80000000u;

    ReviewHistory &h;
    std::vector<Event> events;
    bool inOrder = true;
};

void HistoryReader::take(QByteArrayView line)
{
    if (line == QByteArrayView(reviewFileHeader))
        return;
    ++h.lines;
    const std::optional<ReviewLine> parsed = parseReviewLine(line);
    if (!parsed) {
        ++h.skipped;
        return;
    }
    Event e;
    e.msUtc = parsed->msUtc;
    e.row = h.internRow(parsed->sk, parsed->en);
    if (parsed->kind == ReviewLine::Rename)
        e.other = h.internRow(parsed->newSk, parsed->newEn);
    else
        e.other = quint32(parsed->grade) | quint32(parsed->direction) << 3 | reviewFlag;
    if (!events.empty() && e.msUtc < events.back().msUtc)
        inOrder = false;
    events.push_back(e);
}

void HistoryReader::replay()
{
    if (!inOrder) {
        std::stable_sort(events.begin(), events.end(),
                         [](const Event &a, const Event &b) { return a.msUtc < b.msUtc; });
    }
    bool merged = false;
    for (Event &e : events) {
        if (!(e.other & reviewFlag)) {
            const quint32 from = e.row;
            for (const Direction d : {Direction::SkToEn, Direction::EnToSk}) {
                if (h.slot(from, d) != ReviewHistory::none
                    && h.slot(e.other, d) != ReviewHistory::none && from != e.other)
                    merged = true;
            }
            h.moveRow(from, e.other);
            continue;
        }
        const auto direction = Direction((e.other >> 3) & 1);
        e.row = h.historyOf(e.row, direction);
        h.fold(e.row, e.msUtc, int(e.other & 7));
    }
    if (!merged)
        return;
    // Two histories became one: fold them again, together, in time order.
    std::fill(h.memories.begin(), h.memories.end(), WordMemory());
    h.days.clear();
    for (const Event &e : events) {
        if (e.other & reviewFlag)
            h.fold(e.row, e.msUtc, int(e.other & 7));
    }
}

ReviewHistory ReviewHistory::fromBytes(QByteArrayView bytes)
{
    ReviewHistory history;
    HistoryReader reader(history);
    qsizetype start = 0;
    while (start < bytes.size()) {
        qsizetype end = bytes.indexOf('\n', start);
        if (end < 0)
            end = bytes.size();
        reader.take(bytes.sliced(start, end - start));
        start = end + 1;
    }
    reader.replay();
    return history;
}

ReviewHistory ReviewHistory::readFile(const QString &path)
{
    ReviewHistory history;
    HistoryReader reader(history);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return history;
    // In pieces, so that a large file is never held whole.
    constexpr qint64 pieceSize = 1 << 20;
    QByteArray carry;
    QByteArray piece(pieceSize, Qt::Uninitialized);
    for (;;) {
        const qint64 n = file.read(piece.data(), pieceSize);
        if (n <= 0)
            break;
        QByteArrayView data(piece.constData(), n);
        qsizetype start = 0;
        for (qsizetype end; (end = data.indexOf('\n', start)) >= 0; start = end + 1) {
            if (carry.isEmpty()) {
                reader.take(data.sliced(start, end - start));
            } else {
                carry += data.sliced(start, end - start);
                reader.take(carry);
                carry.clear();
            }
        }
        carry += data.sliced(start);
    }
    if (!carry.isEmpty())
        reader.take(carry); // a last line without its line feed
    reader.replay();
    return history;
}

} // namespace training
