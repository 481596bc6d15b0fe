// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Reading a history file: pieces of it parsed at the same time on the thread
// pool, their lines made into small events in file order, put in time order
// and replayed into the memory of each word.

#include <QFile>
#include "wordlist/parts.h"

#include <algorithm>
#include <deque>

#include "training/reviewhistory.h"

namespace training {

namespace {

// One line of a piece, parsed; its texts are places in the piece.
struct Parsed
{
    enum Kind : quint8 { Skipped, Header, Review, Rename };
    qint64 msUtc = 0;
    quint32 hash = 0, newHash = 0;
    quint32 at[4] = {}; // sk, en, new sk, new en
    quint32 length[4] = {};
    Kind kind = Skipped;
    quint8 grade = 0;
    Direction direction = Direction::SkToEn;
};

Parsed parseLine(QByteArrayView piece, QByteArrayView line)
{
    Parsed p;
    if (line == QByteArrayView(reviewFileHeader)) {
        p.kind = Parsed::Header;
        return p;
    }
    const std::optional<ReviewLine> parsed = parseReviewLine(line);
    if (!parsed)
        return p;
    const QByteArrayView texts[4] = {parsed->sk, parsed->en, parsed->newSk, parsed->newEn};
    for (int i = 0; i < 4; ++i) {
        p.at[i] = texts[i].isNull() ? 0 : quint32(texts[i].data() - piece.data());
        p.length[i] = quint32(texts[i].size());
    }
    p.msUtc = parsed->msUtc;
    p.hash = ReviewHistory::keyHash(parsed->sk, parsed->en);
    if (parsed->kind == ReviewLine::Rename) {
        p.kind = Parsed::Rename;
        p.newHash = ReviewHistory::keyHash(parsed->newSk, parsed->newEn);
    } else {
        p.kind = Parsed::Review;
        p.grade = quint8(parsed->grade);
        p.direction = parsed->direction;
    }
    return p;
}

// The lines of `piece`, the last one also without its line feed.
std::vector<Parsed> parsePiece(QByteArrayView piece)
{
    std::vector<Parsed> lines;
    lines.reserve(size_t(piece.size() / 48));
    qsizetype start = 0;
    while (start < piece.size()) {
        qsizetype end = piece.indexOf('\n', start);
        if (end < 0)
            end = piece.size();
        lines.push_back(parseLine(piece, piece.sliced(start, end - start)));
        start = end + 1;
    }
    return lines;
}

} // namespace

class HistoryReader
{
public:
    explicit HistoryReader(ReviewHistory &history)
        : h(history)
    { }

    void take(QByteArrayView piece, const std::vector<Parsed> &lines);
    // Folds the lines taken in time order; when a rename makes two histories
    // one, folds them all again when `mayRefold`, and is false when not.
    bool replay(bool mayRefold = true);
    // Whether a line taken is older than `ms`.
    bool takenBefore(qint64 ms) const;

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

void HistoryReader::take(QByteArrayView piece, const std::vector<Parsed> &lines)
{
    const auto text = [piece](const Parsed &p, int i) {
        return piece.sliced(p.at[i], p.length[i]);
    };
    for (const Parsed &p : lines) {
        if (p.kind == Parsed::Header)
            continue;
        ++h.lines;
        if (p.kind == Parsed::Skipped) {
            ++h.skipped;
            continue;
        }
        Event e;
        e.msUtc = p.msUtc;
        e.row = h.internRow(text(p, 0), text(p, 1), p.hash);
        if (p.kind == Parsed::Rename)
            e.other = h.internRow(text(p, 2), text(p, 3), p.newHash);
        else
            e.other = quint32(p.grade) | quint32(p.direction) << 3 | reviewFlag;
        if (!events.empty() && e.msUtc < events.back().msUtc)
            inOrder = false;
        events.push_back(e);
    }
}

bool HistoryReader::takenBefore(qint64 ms) const
{
    return std::any_of(events.begin(), events.end(), [ms](const Event &e) { return e.msUtc < ms; });
}

bool HistoryReader::replay(bool mayRefold)
{
    if (!inOrder) {
        std::stable_sort(events.begin(), events.end(),
                         [](const Event &a, const Event &b) { return a.msUtc < b.msUtc; });
    }
    if (!events.empty())
        h.latestMs = std::max(h.latestMs, events.back().msUtc);
    bool merged = false;
    for (Event &e : events) {
        if (!(e.other & reviewFlag)) {
            for (const Direction d : {Direction::SkToEn, Direction::EnToSk}) {
                if (e.row != e.other && h.slot(e.row, d) != ReviewHistory::none
                    && h.slot(e.other, d) != ReviewHistory::none)
                    merged = true;
            }
            if (merged && !mayRefold)
                return false;
            h.moveRow(e.row, e.other);
            continue;
        }
        const auto direction = Direction((e.other >> 3) & 1);
        e.row = h.historyOf(e.row, direction);
        h.fold(e.row, e.msUtc, int(e.other & 7));
    }
    if (!merged)
        return true;
    // Two histories became one: fold them again, together, in time order.
    std::fill(h.memories.begin(), h.memories.end(), WordMemory());
    h.days.clear();
    h.lastAnswers = nullptr;
    for (const Event &e : events) {
        if (e.other & reviewFlag)
            h.fold(e.row, e.msUtc, int(e.other & 7));
    }
    return true;
}

ReviewHistory ReviewHistory::fromBytes(QByteArrayView bytes)
{
    ReviewHistory history;
    HistoryReader reader(history);
    reader.take(bytes, parsePiece(bytes));
    reader.replay();
    return history;
}

namespace {

// A piece of the file, cut after a line feed, and its lines once parsed.
struct Piece
{
    QByteArray bytes;
    wordlist::PoolTask<std::vector<Parsed>> lines;
};

} // namespace

bool ReviewHistory::foldMore(QByteArrayView lines)
{
    HistoryReader reader(*this);
    reader.take(lines, parsePiece(lines));
    return !reader.takenBefore(latestMs) && reader.replay(false);
}

ReviewHistory ReviewHistory::readFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return ReviewHistory();
    return readOpenFile(file);
}

ReviewHistory ReviewHistory::readOpenFile(QIODevice &file, qint64 bytes)
{
    ReviewHistory history;
    HistoryReader reader(history);
    qint64 left = bytes < 0 ? std::numeric_limits<qint64>::max() : bytes;
    // In pieces, a few parsed at a time, so that a large file is never held
    // whole.
    constexpr qint64 pieceSize = 1 << 20;
    constexpr size_t inFlight = 6;
    std::deque<Piece> pieces;
    const auto takeFirst = [&] {
        Piece &first = pieces.front();
        reader.take(first.bytes, first.lines.take());
        pieces.pop_front();
    };
    QByteArray carry;
    bool atEnd = false;
    while (!atEnd) {
        const QByteArray read = file.read(std::min(pieceSize, left));
        left -= read.size();
        QByteArray bytes = carry + read;
        atEnd = left == 0 || file.atEnd() || read.isEmpty();
        carry.clear();
        const qsizetype cut = atEnd ? bytes.size() : bytes.lastIndexOf('\n') + 1;
        if (cut < bytes.size()) {
            carry = bytes.mid(cut);
            bytes.truncate(cut);
        }
        if (bytes.isEmpty())
            continue;
        if (pieces.size() == inFlight)
            takeFirst();
        Piece piece{bytes, {}};
        piece.lines =
                wordlist::PoolTask<std::vector<Parsed>>([bytes] { return parsePiece(bytes); });
        pieces.push_back(std::move(piece));
    }
    while (!pieces.empty())
        takeFirst();
    reader.replay();
    return history;
}

} // namespace training
