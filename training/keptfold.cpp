// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "training/keptfold.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <memory>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "training/foldbytes.h"
#include "wordlist/durability.h"
#include "wordlist/userdir.h"

namespace training {

namespace {

constexpr char magic[] = "trenivo fold 1\n";
// A kept fold larger than this is not read.
constexpr qint64 maxKeptBytes = qint64(512) << 20;
// More lines added than this are read whole, in parallel pieces.
constexpr qint64 maxTailBytes = qint64(8) << 20;

quint64 fnv(quint64 h, QByteArrayView bytes)
{
    for (const char c : bytes)
        h = (h ^ quint8(c)) * 0x100000001b3ull;
    return h;
}
constexpr quint64 fnvStart = 0xcbf29ce484222325ull;

QByteArray readAt(int fd, qint64 offset, qint64 size)
{
    QByteArray bytes(qsizetype(size), Qt::Uninitialized);
    qint64 done = 0;
    while (done < size) {
        const ssize_t n =
                ::pread(fd, bytes.data() + done, size_t(size - done), off_t(offset + done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return {};
        done += n;
    }
    return bytes;
}

// A 64-bit hash of bytes given in any pieces: four lanes of 64-bit words,
// so that tens of megabytes take a few milliseconds.
class FastHash
{
public:
    void add(QByteArrayView bytes)
    {
        total += quint64(bytes.size());
        if (pendingSize > 0) {
            const qsizetype n = std::min(qsizetype(sizeof pending) - pendingSize, bytes.size());
            std::memcpy(pending + pendingSize, bytes.data(), size_t(n));
            pendingSize += n;
            bytes = bytes.sliced(n);
            if (pendingSize < qsizetype(sizeof pending))
                return;
            step(pending);
            pendingSize = 0;
        }
        const char *p = bytes.data();
        for (qsizetype left = bytes.size(); left >= 32; left -= 32, p += 32)
            step(p);
        pendingSize = bytes.size() % 32;
        std::memcpy(pending, p, size_t(pendingSize));
    }
    quint64 finish() const
    {
        quint64 h = total * k;
        for (const quint64 lane : lanes)
            mix(h, lane);
        mix(h, fnv(fnvStart, QByteArrayView(pending, pendingSize)));
        return h;
    }

private:
    static constexpr quint64 k = 0x9e3779b97f4a7c15ull;
    static void mix(quint64 &lane, quint64 word)
    {
        lane = (lane ^ word) * k;
        lane ^= lane >> 29;
    }
    void step(const char *p)
    {
        quint64 words[4];
        std::memcpy(words, p, sizeof words);
        for (int lane = 0; lane < 4; ++lane)
            mix(lanes[lane], words[lane]);
    }

    quint64 lanes[4] = {fnvStart, fnvStart ^ 1, fnvStart ^ 2, fnvStart ^ 3};
    char pending[32] = {};
    qsizetype pendingSize = 0;
    quint64 total = 0;
};

quint64 fastHash(QByteArrayView bytes)
{
    FastHash h;
    h.add(bytes);
    return h.finish();
}

// A hash of the file's first `size` bytes, read in pieces into one buffer.
quint64 prefixHash(int fd, qint64 size)
{
    constexpr qint64 pieceBytes = qint64(256) << 10;
    const std::unique_ptr<char[]> piece(new char[pieceBytes]);
    FastHash h;
    for (qint64 at = 0; at < size;) {
        const ssize_t n =
                ::pread(fd, piece.get(), size_t(std::min(pieceBytes, size - at)), off_t(at));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return 0;
        h.add(QByteArrayView(piece.get(), n));
        at += n;
    }
    return h.finish();
}

// The local offsets from UTC over the years a history may span, which
// decide its days.
quint64 zoneHash()
{
    tzset();
    quint64 h = fnvStart;
    for (int year = 1990; year <= 2060; ++year) {
        for (const int month : {1, 4, 7, 10}) {
            struct tm noon = {};
            noon.tm_year = year - 1900;
            noon.tm_mon = month - 1;
            noon.tm_mday = 15;
            noon.tm_hour = 12;
            const time_t t = timegm(&noon);
            struct tm local;
            const long offset = localtime_r(&t, &local) ? local.tm_gmtoff : 0;
            h = fnv(h, QByteArrayView(reinterpret_cast<const char *>(&offset), sizeof offset));
        }
    }
    return h;
}

// What a kept fold says of the file it folded.
struct FoldedFile
{
    QByteArray path;
    quint64 device = 0;
    quint64 inode = 0;
    qint64 bytes = 0;
    quint64 prefix = 0; // prefixHash of those bytes
    quint64 zone = 0;
};

// The state of a file that any write to it changes (mtime and ctime are set
// by every write; ctime cannot be set back by hand).
struct FileStamp
{
    qint64 numbers[7] = {};

    static FileStamp of(const struct stat &st)
    {
        return {{qint64(st.st_dev), qint64(st.st_ino), qint64(st.st_size),
                 qint64(st.st_mtim.tv_sec), qint64(st.st_mtim.tv_nsec), qint64(st.st_ctim.tv_sec),
                 qint64(st.st_ctim.tv_nsec)}};
    }
    bool operator==(const FileStamp &o) const
    {
        return std::equal(std::begin(numbers), std::end(numbers), std::begin(o.numbers));
    }
};

constexpr char seenMagic[] = "trenivo fold seen 1\n";

QByteArray keptBytes(const FoldedFile &file, const QByteArray &fold)
{
    FoldWriter w;
    w.out = magic;
    w.putBytes(file.path);
    for (const quint64 n : {file.device, file.inode, quint64(file.bytes), file.prefix, file.zone})
        w.put(n);
    w.putBytes(fold);
    w.put(fastHash(w.out));
    return w.out;
}

// The kept file's own bytes checked, what it says of its file, and its fold.
bool readKept(QByteArrayView in, FoldedFile &file, QByteArrayView &fold)
{
    constexpr qsizetype sumSize = sizeof(quint64);
    const QByteArrayView start(magic);
    if (in.size() < start.size() + sumSize || !in.startsWith(start))
        return false;
    FoldReader sum(in.last(sumSize));
    in.chop(sumSize);
    if (sum.get<quint64>() != fastHash(in))
        return false;
    FoldReader r(in.sliced(start.size()));
    file.path = r.getBytes().toByteArray();
    file.device = r.get<quint64>();
    file.inode = r.get<quint64>();
    file.bytes = r.get<qint64>();
    file.prefix = r.get<quint64>();
    file.zone = r.get<quint64>();
    fold = r.getBytes();
    return r.ok && r.atEnd();
}

// The note that the history file, as it stood at `stamp`, began with the
// bytes a kept fold folded (known by their count and hash), so that the next
// read need not hash them again.
QByteArray seenBytes(const FoldedFile &folded, const FileStamp &stamp)
{
    FoldWriter w;
    w.out = seenMagic;
    w.put(folded.bytes);
    w.put(folded.prefix);
    for (const qint64 n : stamp.numbers)
        w.put(n);
    w.put(fastHash(w.out));
    return w.out;
}

QString seenName(const QString &name)
{
    return name + QStringLiteral(".seen");
}

QByteArray readKeptFile(const QString &name)
{
    const int fd = wordlist::openInStateDirectory(name, O_RDONLY);
    if (fd < 0)
        return {};
    struct stat st;
    QByteArray bytes;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size <= maxKeptBytes)
        bytes = readAt(fd, 0, st.st_size);
    ::close(fd);
    return bytes;
}

bool writeKeptFile(const QString &name, const QByteArray &bytes)
{
    return wordlist::makeStateDirectory()
           && wordlist::writeNewFile(
                   wordlist::stateDirectory() + name, 0600,
                   [&bytes](int fd) { return wordlist::writeAll(fd, bytes); }, true);
}

// Whether the kept fold is one of the file at `path` as it stands.
bool keptFoldOf(const FoldedFile &then, const FoldedFile &now)
{
    return then.path == now.path && then.device == now.device && then.inode == now.inode
           && then.zone == now.zone && then.bytes >= 0 && then.bytes <= now.bytes;
}

// The history from the kept fold and the lines after it, or nothing.
// `hashed` says whether the file's bytes were hashed to check it.
std::optional<ReviewHistory> fromKept(const QString &name, int fd, const FoldedFile &now,
                                      const FileStamp &stamp, int &linesAfter, bool &hashed)
{
    const QByteArray kept = readKeptFile(name);
    FoldedFile then;
    QByteArrayView fold;
    if (kept.isEmpty() || !readKept(kept, then, fold) || !keptFoldOf(then, now)
        || now.bytes - then.bytes > maxTailBytes)
        return std::nullopt;
    hashed = readKeptFile(seenName(name)) != seenBytes(then, stamp);
    if (hashed && then.prefix != prefixHash(fd, then.bytes))
        return std::nullopt;
    std::optional<ReviewHistory> history = ReviewHistory::fromFold(fold);
    if (!history)
        return std::nullopt;
    const int before = history->lineCount();
    const QByteArray after = readAt(fd, then.bytes, now.bytes - then.bytes);
    if (after.size() != now.bytes - then.bytes || !history->foldMore(after))
        return std::nullopt;
    linesAfter = history->lineCount() - before;
    return history;
}

FoldedFile foldedFile(const QString &path, const struct stat &st)
{
    FoldedFile file;
    file.path = QFile::encodeName(QFileInfo(path).absoluteFilePath());
    file.device = quint64(st.st_dev);
    file.inode = quint64(st.st_ino);
    file.bytes = qint64(st.st_size);
    file.zone = zoneHash();
    return file;
}

} // namespace

QString keptFoldName(const QString &path)
{
    return QFileInfo(path).fileName() + QStringLiteral(".fold");
}

KeptFoldRead readHistoryKeepingFold(const QString &path, int minLines)
{
    KeptFoldRead read;
    QFile file(path);
    struct stat st;
    // a history that is missing, or no regular file (never waited on), is empty
    if (!wordlist::openRegularFile(file, QIODevice::ReadOnly) || ::fstat(file.handle(), &st) != 0)
        return read;
    const FoldedFile now = foldedFile(path, st);
    const FileStamp stamp = FileStamp::of(st);
    const QString name = keptFoldName(path);
    int linesFolded = 0;
    if (std::optional<ReviewHistory> kept =
                fromKept(name, file.handle(), now, stamp, linesFolded, read.hashed)) {
        read.history = std::move(*kept);
        read.fromKept = true;
    } else {
        read.history = ReviewHistory::readOpenFile(file, now.bytes);
        linesFolded = read.history.lineCount();
    }
    const bool wholeLines = now.bytes > 0 && readAt(file.handle(), now.bytes - 1, 1) == "\n";
    if (linesFolded >= minLines && read.history.lineCount() >= minLines && wholeLines) {
        FoldedFile folded = now;
        folded.prefix = prefixHash(file.handle(), now.bytes);
        read.keptAgain = writeKeptFile(name, keptBytes(folded, read.history.foldBytes()));
        // the file as it stands now was hashed: the next read need not
        struct stat after;
        if (read.keptAgain && ::fstat(file.handle(), &after) == 0 && FileStamp::of(after) == stamp)
            writeKeptFile(seenName(name), seenBytes(folded, stamp));
    }
    return read;
}

bool vouchForKeptFold(const QString &path)
{
    const QString name = keptFoldName(path);
    const QByteArray kept = readKeptFile(name);
    FoldedFile then;
    QByteArrayView fold;
    QFile file(path);
    struct stat before, after;
    if (kept.isEmpty() || !readKept(kept, then, fold)
        || !wordlist::openRegularFile(file, QIODevice::ReadOnly)
        || ::fstat(file.handle(), &before) != 0 || !keptFoldOf(then, foldedFile(path, before)))
        return false;
    // nothing written since the note was made
    const QByteArray seen = seenBytes(then, FileStamp::of(before));
    if (readKeptFile(seenName(name)) == seen)
        return true;
    if (then.prefix != prefixHash(file.handle(), then.bytes) || ::fstat(file.handle(), &after) != 0
        || !(FileStamp::of(after) == FileStamp::of(before)))
        return false;
    return writeKeptFile(seenName(name), seen);
}

} // namespace training
