// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "training/reviewlog.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "wordlist/durability.h"

namespace training {

// Defines the text form of the review history: it names the file, escapes texts, converts times,
// parses and builds lines, and appends them to disk. Escaping leaves no raw tab or line end in a
// text, so a line can be cut at its tabs and a file at its line feeds. parseReviewLine and the two
// line builders share one layout of six fields and have to change together. Writing takes two
// steps: appendReviewLines hands over finished lines, and syncReviewFile afterwards flushes them
// to storage.
QString reviewFileFor(const QString &listFile)
{
    QString base = listFile;
    if (base.endsWith(QLatin1String(".xml")))
        base.chop(4);
    return base + QStringLiteral(".reviews");
}

void appendEscaped(QByteArray &out, QStringView text)
{
    // UTF-8 by hand: the history looks up every row of a large list by its
    // escaped texts, and a buffer used again costs no allocation.
    const char16_t *p = text.utf16();
    const char16_t *end = p + text.size();
    for (; p < end; ++p) {
        char32_t c = *p;
        // A valid pair is joined into one code point, and `++p` uses up its second half; a half
        // without its partner falls to the branch below.
        if (QChar::isHighSurrogate(c) && p + 1 < end && QChar::isLowSurrogate(p[1]))
            c = QChar::surrogateToUcs4(char16_t(c), *++p);
        else if (QChar::isSurrogate(c))
            c = 0xfffd; // as QString::toUtf8 writes a lone surrogate
        if (c < 0x80) {
            // The backslash is escaped as well, otherwise a typed backslash followed by "t" would
            // read back as a tab.
            switch (c) {
            case '\\':
                out.append("\\\\", 2);
                break;
            case '\t':
                out.append("\\t", 2);
                break;
            case '\n':
                out.append("\\n", 2);
                break;
            case '\r':
                out.append("\\r", 2);
                break;
            default:
                out.append(char(c));
            }
        } else if (c < 0x800) {
            // The leading byte holds the top bits and each following byte six more: U+010D gives
            // 0xc4 (0xc0 | 4) and 0x8d (0x80 | 0x0d).
            out.append(char(0xc0 | (c >> 6)));
            out.append(char(0x80 | (c & 0x3f)));
        } else if (c < 0x10000) {
            out.append(char(0xe0 | (c >> 12)));
            out.append(char(0x80 | ((c >> 6) & 0x3f)));
            out.append(char(0x80 | (c & 0x3f)));
        } else {
            out.append(char(0xf0 | (c >> 18)));
            out.append(char(0x80 | ((c >> 12) & 0x3f)));
            out.append(char(0x80 | ((c >> 6) & 0x3f)));
            out.append(char(0x80 | (c & 0x3f)));
        }
    }
}

QByteArray escapeText(QStringView text)
{
    QByteArray out;
    out.reserve(text.size() + 4);
    appendEscaped(out, text);
    return out;
}

bool isEscapedText(QByteArrayView escaped)
{
    for (qsizetype i = 0; i < escaped.size(); ++i) {
        const char c = escaped[i];
        if (c == '\t' || c == '\n' || c == '\r')
            return false;
        if (c != '\\')
            continue;
        // The escaped character is skipped together with its backslash, so two backslashes and a
        // "t" read as a backslash and a plain "t".
        if (++i == escaped.size())
            return false;
        const char e = escaped[i];
        if (e != '\\' && e != 't' && e != 'n' && e != 'r')
            return false;
    }
    return true;
}

std::optional<QString> unescapeText(QByteArrayView escaped)
{
    // The check comes first because the loop below reads the byte after a backslash without
    // testing for the end, and takes any letter other than t, n and r for a backslash.
    if (!isEscapedText(escaped))
        return std::nullopt;
    // Working on bytes is enough: within a multi-byte UTF-8 character every byte is 0x80 or above,
    // so none looks like a backslash.
    QByteArray utf8;
    utf8.reserve(escaped.size());
    for (qsizetype i = 0; i < escaped.size(); ++i) {
        char c = escaped[i];
        if (c == '\\') {
            const char e = escaped[++i];
            c = e == 't' ? '\t' : e == 'n' ? '\n' : e == 'r' ? '\r' : '\\';
        }
        utf8.append(c);
    }
    return QString::fromUtf8(utf8);
}

namespace {

// Days since 1970-01-01 of a date of the proleptic Gregorian calendar.
qint64 daysFromCivil(int y, int m, int d)
{
    // The year is counted from March, which puts the leap day at its very end; January and
    // February belong to the year before.
    y -= m <= 2;
    // Division in C++ rounds towards zero, so negative years are shifted first to round down to
    // their 400-year era.
    const qint64 era = (y >= 0 ? y : y - 399) / 400;
    const int yoe = y - int(era * 400);
    const int doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // For 1970-01-01 the year is 1969, era 4, year of era 369, day of year 306 and day of era
    // 135080; 4 * 146097 + 135080 - 719468 gives 0.
    return era * 146097 + doe - 719468;
}

// The inverse of daysFromCivil, with the same March-based year; the two must keep the same day
// offset.
void civilFromDays(qint64 z, int &y, int &m, int &d)
{
    z += 719468;
    const qint64 era = (z >= 0 ? z : z - 146096) / 146097;
    const int doe = int(z - era * 146097);
    // Taking the leap days out first makes every year 365 days long for the division. Day 0 has
    // day of era 135080: 135080 - 92 + 3 = 134991, and divided by 365 that is year 369.
    const int yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int mp = (5 * doy + 2) / 153;
    d = doy - (153 * mp + 2) / 5 + 1;
    // Months 0 to 9 are March to December; 10 and 11 are January and February, which belong to the
    // next calendar year.
    m = mp + (mp < 10 ? 3 : -9);
    y = int(yoe + era * 400) + (m <= 2);
}

int daysInMonth(int y, int m)
{
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    // The month indexes the table directly, so callers must have checked that it is 1 to 12.
    return m == 2 && leap ? 29 : days[m - 1];
}

// The decimal number of `count` digits at `at`, or -1.
int digits(QByteArrayView text, qsizetype at, int count)
{
    // Reads without a bounds check; the caller makes sure that `at + count` lies within the text.
    int value = 0;
    for (int i = 0; i < count; ++i) {
        const char c = text[at + i];
        if (c < '0' || c > '9')
            return -1;
        value = value * 10 + (c - '0');
    }
    return value;
}

void putDigits(char *to, int value, int count)
{
    // Filled from the right, which gives leading zeros: 7 in two digits becomes "07".
    for (int i = count - 1; i >= 0; --i) {
        to[i] = char('0' + value % 10);
        value /= 10;
    }
}

} // namespace

QByteArray formatTime(qint64 msUtc)
{
    // Rounds down for times before 1970 too: -1 ms is day -1 with 86399999 ms in it, or
    // 1969-12-31T23:59:59.999Z.
    const qint64 day = (msUtc >= 0 ? msUtc : msUtc - 86399999) / 86400000;
    const int msOfDay = int(msUtc - day * 86400000);
    int y, m, d;
    civilFromDays(day, y, m, d);
    // The separators are already in place; only the digits are overwritten.
    QByteArray out("0000-00-00T00:00:00.000Z");
    char *p = out.data();
    putDigits(p, y, 4);
    putDigits(p + 5, m, 2);
    putDigits(p + 8, d, 2);
    putDigits(p + 11, msOfDay / 3600000, 2);
    putDigits(p + 14, msOfDay / 60000 % 60, 2);
    putDigits(p + 17, msOfDay / 1000 % 60, 2);
    putDigits(p + 20, msOfDay % 1000, 3);
    return out;
}

std::optional<qint64> parseTime(QByteArrayView text)
{
    // Only these two lengths are taken, which also keeps every fixed position below inside the
    // text.
    const bool withMs = text.size() == 24;
    if (text.size() != 20 && !withMs)
        return std::nullopt;
    if (text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':' || text[16] != ':'
        || text.back() != 'Z' || (withMs && text[19] != '.'))
        return std::nullopt;
    const int y = digits(text, 0, 4), mo = digits(text, 5, 2), d = digits(text, 8, 2);
    const int h = digits(text, 11, 2), mi = digits(text, 14, 2), s = digits(text, 17, 2);
    const int ms = withMs ? digits(text, 20, 3) : 0;
    // The lower bounds also catch the -1 of a field that is not all digits. The month is tested
    // before daysInMonth uses it as an index.
    if (y < 0 || mo < 1 || mo > 12 || d < 1 || d > daysInMonth(y, mo) || h < 0 || h > 23 || mi < 0
        || mi > 59 || s < 0 || s > 59 || ms < 0)
        return std::nullopt;
    return ((daysFromCivil(y, mo, d) * 24 + h) * 60 + mi) * 60000 + s * 1000 + ms;
}

namespace {

constexpr int fieldCount = 6;

// Cuts the line at its tabs into exactly six fields.
bool splitFields(QByteArrayView line, QByteArrayView (&fields)[fieldCount])
{
    qsizetype start = 0;
    for (int i = 0; i < fieldCount - 1; ++i) {
        const qsizetype tab = line.indexOf('\t', start);
        if (tab < 0)
            return false;
        fields[i] = line.sliced(start, tab - start);
        start = tab + 1;
    }
    fields[fieldCount - 1] = line.sliced(start);
    // A further tab makes the line invalid rather than part of the last text. Empty fields pass.
    return !fields[fieldCount - 1].contains('\t');
}

std::optional<qint64> parseCount(QByteArrayView text)
{
    // Twelve digits at most keep the value far below the limit of qint64, so the loop needs no
    // overflow check.
    if (text.isEmpty() || text.size() > 12)
        return std::nullopt;
    qint64 value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

} // namespace

// The result's texts are views into `line`, so those bytes must outlive it. The file's header has
// no tabs and is refused like any malformed line.
std::optional<ReviewLine> parseReviewLine(QByteArrayView line)
{
    if (line.endsWith('\r')) // written again with Windows line ends
        line.chop(1);
    QByteArrayView f[fieldCount];
    if (!splitFields(line, f))
        return std::nullopt;
    const std::optional<qint64> time = parseTime(f[0]);
    if (!time)
        return std::nullopt;
    ReviewLine parsed;
    parsed.msUtc = *time;
    if (f[1] == "=") {
        parsed.kind = ReviewLine::Rename;
        parsed.sk = f[2];
        parsed.en = f[3];
        parsed.newSk = f[4];
        parsed.newEn = f[5];
        // Only a rename has new texts, so they are checked here; the other pair is checked for
        // both kinds at the end.
        if (!isEscapedText(f[4]) || !isEscapedText(f[5]))
            return std::nullopt;
    } else {
        if (f[1] == "sk>en")
            parsed.direction = Direction::SkToEn;
        else if (f[1] == "en>sk")
            parsed.direction = Direction::EnToSk;
        else
            return std::nullopt;
        if (f[2].size() != 1 || f[2][0] < '1' || f[2][0] > '4')
            return std::nullopt;
        parsed.grade = f[2][0] - '0';
        // "-1" is the only negative value taken, since parseCount refuses a sign.
        const std::optional<qint64> ms =
                f[3] == "-1" ? std::optional<qint64>(importedAnswerMs) : parseCount(f[3]);
        if (!ms)
            return std::nullopt;
        parsed.answerMs = *ms;
        parsed.sk = f[4];
        parsed.en = f[5];
    }
    if (!isEscapedText(parsed.sk) || !isEscapedText(parsed.en))
        return std::nullopt;
    return parsed;
}

// The grade is written as given; outside 1 to 4 the line would be refused when read back.
QByteArray reviewLine(qint64 msUtc, Direction direction, int grade, qint64 answerMs, QStringView sk,
                      QStringView en)
{
    QByteArray line = formatTime(msUtc);
    line += direction == Direction::SkToEn ? "\tsk>en\t" : "\ten>sk\t";
    const qint64 ms = answerMs == importedAnswerMs ? answerMs : std::max<qint64>(answerMs, 0);
    line += QByteArray::number(grade) + '\t' + QByteArray::number(ms);
    line += '\t' + escapeText(sk) + '\t' + escapeText(en) + '\n';
    return line;
}

void lineKey(const ReviewLine &line, QByteArray &key)
{
    key.clear();
    // The time goes in as its raw bytes in the machine's order, so keys suit comparison in memory,
    // not storage. Its fixed width needs no separator after it.
    key.append(reinterpret_cast<const char *>(&line.msUtc), sizeof line.msUtc);
    // This one character keeps a rename apart from a review, and the two directions from each
    // other.
    if (line.kind == ReviewLine::Rename)
        key.append('=');
    else
        key.append(line.direction == Direction::SkToEn ? '>' : '<');
    key.append(line.sk.data(), line.sk.size());
    key.append('\t');
    key.append(line.en.data(), line.en.size());
    if (line.kind == ReviewLine::Rename) {
        key.append('\t');
        key.append(line.newSk.data(), line.newSk.size());
        key.append('\t');
        key.append(line.newEn.data(), line.newEn.size());
    }
}

QByteArray renameLine(qint64 msUtc, QStringView oldSk, QStringView oldEn, QStringView newSk,
                      QStringView newEn)
{
    // The "=" stands where a review has its direction, which is how parseReviewLine tells the two
    // apart.
    return formatTime(msUtc) + "\t=\t" + escapeText(oldSk) + '\t' + escapeText(oldEn) + '\t'
           + escapeText(newSk) + '\t' + escapeText(newEn) + '\n';
}

namespace {

// What the file needs before new lines: the header when it is empty, a line
// feed when its last line was torn.
QByteArray leadFor(int fd)
{
    struct stat st;
    if (::fstat(fd, &st) != 0 || st.st_size == 0)
        return QByteArray(reviewFileHeader) + '\n';
    // Starting as a line feed means that a failed read adds nothing to the file.
    char last = '\n';
    if (::pread(fd, &last, 1, st.st_size - 1) == 1 && last != '\n')
        return QByteArray(1, '\n');
    return {};
}

// The history file opened with `flags`, never waited on: -1 when it is not a
// regular file (a FIFO, a device, a directory).
int openRegular(const QString &path, int flags)
{
    const QByteArray name = QFile::encodeName(path);
    // O_NONBLOCK keeps the open from waiting for the other end of a FIFO, so the type check below
    // is reached. The mode matters only when O_CREAT makes the file.
    const int fd = ::open(name.constData(), flags | O_NONBLOCK | O_CLOEXEC, 0644);
    struct stat st;
    if (fd >= 0 && (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))) {
        ::close(fd);
        // Set after the close, which may change errno; syncReviewFile tells a missing file from
        // other failures by it.
        errno = EINVAL;
        return -1;
    }
    return fd;
}

} // namespace

bool appendReviewLines(const QString &path, QByteArrayView lines)
{
    // Read access is needed as well, because leadFor looks at the file's last byte.
    const int fd = openRegular(path, O_RDWR | O_APPEND | O_CREAT);
    if (fd < 0)
        return false;
    // One write where it fits, so that a reader sees whole lines.
    const bool ok = wordlist::writeAll(fd, leadFor(fd) + lines.toByteArray());
    // The close comes first in the condition so that it also runs after a failed write; an error
    // from either makes the append fail.
    return ::close(fd) == 0 && ok;
}

bool syncReviewFile(const QString &path)
{
    const int fd = openRegular(path, O_RDONLY);
    // A file that does not exist has nothing to flush and counts as success; any other failure to
    // open does not.
    if (fd < 0)
        return errno == ENOENT;
    // fsync flushes the file's data whichever descriptor wrote it, so a fresh read-only one will
    // do.
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

} // namespace training
