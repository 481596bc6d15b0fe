// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "training/historymerge.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <algorithm>
#include <unordered_set>

#include "training/reviewlog.h"

namespace training {

// Finds the copies of a history that lie beside it and appends to the history the lines that it
// lacks. mergeConflictCopies passes the copies one by one to mergeHistoryFile, which reads both
// files whole, lets missingLines choose the lines, then appends and syncs them. The history is
// read again for each copy, so a line gained from one copy is not added again from the next. The
// copies themselves are only read.
QStringList historyConflictCopies(const QString &historyFile)
{
    const QFileInfo info(historyFile);
    const QString base = info.completeBaseName();
    const QString suffix = info.suffix().isEmpty() ? QString() : u'.' + info.suffix();
    // For "words.reviews" the base is "words" and the suffix ".reviews", dot included; a name
    // without a suffix adds nothing after the pattern.
    const QStringList patterns{
            info.fileName() + QStringLiteral(".changed-*"),
            base + QStringLiteral(" (*conflicted copy*)") + suffix,
            base + QStringLiteral(".sync-conflict-*") + suffix,
    };
    QStringList copies;
    const QString dir = info.absolutePath() + u'/';
    for (const QString &name : QDir(dir).entryList(patterns, QDir::Files, QDir::Name))
        copies.append(dir + name);
    return copies;
}

namespace {

// Calls `take(line, parsed)` for each line of `bytes` that parses, the
// header left out; `torn(line)` for each that does not. With `lastIsTorn` a
// last line without its line feed does not parse.
template<typename Take, typename Torn>
void forEachLine(QByteArrayView bytes, bool lastIsTorn, Take take, Torn torn)
{
    qsizetype start = 0;
    while (start < bytes.size()) {
        qsizetype end = bytes.indexOf('\n', start);
        const bool whole = end >= 0;
        if (!whole)
            end = bytes.size();
        const QByteArrayView line = bytes.sliced(start, end - start);
        // Without a last line feed this lands one past the size, which ends the loop.
        start = end + 1;
        if (line == QByteArrayView(reviewFileHeader))
            continue;
        const std::optional<ReviewLine> parsed =
                !whole && lastIsTorn ? std::nullopt : parseReviewLine(line);
        if (parsed)
            take(line, *parsed);
        else
            torn(line);
    }
}

struct Candidate
{
    qint64 msUtc;
    // A view into the bytes of `other`, which must stay alive and unchanged while candidates are
    // in use.
    QByteArrayView line;
};

} // namespace

// Works in passes to avoid keeping a full key for each of our lines: hashes of ours, then
// candidates from the other with the shared hashes noted, then full keys of ours for those hashes
// only. The last pass drops the known lines and sorts the rest.
QByteArray missingLines(QByteArrayView ours, QByteArrayView other, MergeCount &count)
{
    count = {};
    QByteArray key;
    // First by hash alone: a line whose hash this history lacks is missing;
    // the few whose hash it has are compared whole below.
    std::vector<size_t> ourHashes;
    // Our own last line counts even without its line feed, so a review that parses there is not
    // added a second time.
    forEachLine(
            ours, false,
            [&](QByteArrayView, const ReviewLine &l) {
                lineKey(l, key);
                ourHashes.push_back(qHash(key));
            },
            [](QByteArrayView) {});
    std::sort(ourHashes.begin(), ourHashes.end());
    const auto ourHash = [&ourHashes](size_t hash) {
        return std::binary_search(ourHashes.begin(), ourHashes.end(), hash);
    };
    std::vector<Candidate> candidates;
    std::unordered_set<size_t> doubtful;
    forEachLine(
            other, true,
            [&](QByteArrayView line, const ReviewLine &l) {
                lineKey(l, key);
                const size_t hash = qHash(key);
                // An equal hash may be a chance collision, so the line stays a candidate until the
                // keys themselves are compared. Dropping it here could lose a review.
                if (ourHash(hash))
                    doubtful.insert(hash);
                candidates.push_back({l.msUtc, line});
            },
            [&count](QByteArrayView line) {
                if (!line.isEmpty())
                    ++count.skipped;
            });
    QSet<QByteArray> ourKeys; // of our lines that share a hash with one of the other's
    if (!doubtful.empty()) {
        forEachLine(
                ours, false,
                [&](QByteArrayView, const ReviewLine &l) {
                    lineKey(l, key);
                    if (doubtful.count(qHash(key)))
                        ourKeys.insert(key);
                },
                [](QByteArrayView) {});
    }
    QSet<QByteArray> taken;
    std::vector<Candidate> missing;
    for (const Candidate &c : candidates) {
        // The dereference holds because only lines that parsed became candidates.
        lineKey(*parseReviewLine(c.line), key);
        if (ourKeys.contains(key) || taken.contains(key))
            continue;
        // Catches a line that `other` holds more than once; only the first is kept.
        taken.insert(key);
        missing.push_back(c);
    }
    // Stable, so that lines with the same time keep the order they had in `other`.
    std::stable_sort(missing.begin(), missing.end(),
                     [](const Candidate &a, const Candidate &b) { return a.msUtc < b.msUtc; });
    QByteArray lines;
    for (const Candidate &c : missing) {
        QByteArrayView line = c.line;
        // A copy with CRLF line ends still gives lines that end in a bare line feed.
        if (line.endsWith('\r'))
            line.chop(1);
        lines.append(line.data(), line.size());
        lines.append('\n');
    }
    count.added = int(missing.size());
    return lines;
}

namespace {

// 1 GiB; readHistory refuses a larger file before loading it into memory.
constexpr qint64 largestHistory = qint64(1) << 30;

// The bytes of the history at `path`; a missing one is empty when
// `missingIsEmpty`.
bool readHistory(const QString &path, bool missingIsEmpty, QByteArray &bytes, QString &error)
{
    const QFileInfo info(path);
    // `bytes` is left untouched, so the caller must pass it in empty.
    if (!info.exists() && missingIsEmpty)
        return true;
    QFile file(path);
    if (!info.isFile() || info.size() > largestHistory) {
        error = QStringLiteral("%1 is no history file").arg(QDir::toNativeSeparators(path));
        return false;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("cannot read %1: %2")
                        .arg(QDir::toNativeSeparators(path), file.errorString());
        return false;
    }
    bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        error = QStringLiteral("cannot read %1: %2")
                        .arg(QDir::toNativeSeparators(path), file.errorString());
        return false;
    }
    return true;
}

} // namespace

bool mergeHistoryFile(const QString &historyFile, const QString &otherFile, MergeCount &count,
                      QString &error, bool write)
{
    count = {};
    QByteArray ours, other;
    // The other file must exist, but a missing history counts as empty, so every distinct line of
    // the other that parses is then missing from it.
    if (!readHistory(otherFile, false, other, error)
        || !readHistory(historyFile, true, ours, error))
        return false;
    const QByteArray lines = missingLines(ours, other, count);
    // The count is already filled in here, which is all that a call with `write` false wants.
    if (!write || lines.isEmpty())
        return true;
    if (!appendReviewLines(historyFile, lines) || !syncReviewFile(historyFile)) {
        error = QStringLiteral("cannot write %1").arg(QDir::toNativeSeparators(historyFile));
        // Lines that may not have reached the disk are not reported as added.
        count.added = 0;
        return false;
    }
    return true;
}

std::vector<CopyMerged> mergeConflictCopies(const QString &historyFile, const QStringList &copies)
{
    std::vector<CopyMerged> merged;
    for (const QString &copy : copies) {
        CopyMerged m{copy, {}, {}};
        // A copy that fails keeps its error in its own entry, and the loop goes on with the next.
        if (!mergeHistoryFile(historyFile, copy, m.count, m.error))
            m.count.added = 0;
        merged.push_back(m);
    }
    return merged;
}

} // namespace training
