// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "wordlist/encodings.h"

#include <QRegularExpression>

#include <array>

namespace wordlist {

namespace {

// Code points of the bytes 0x80..0xFF. Bytes that code page 1250 leaves
// undefined (0x81, 0x83, 0x88, 0x90, 0x98) stand for the C1 control of the same
// value, as the platform's decoders have it, so that every byte decodes and a
// loaded list saves back unchanged.
constexpr char16_t cp1250High[128] = {
        0x20AC, 0x0081, 0x201A, 0x0083, 0x201E, 0x2026, 0x2020, 0x2021, 0x0088, 0x2030, 0x0160,
        0x2039, 0x015A, 0x0164, 0x017D, 0x0179, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
        0x2013, 0x2014, 0x0098, 0x2122, 0x0161, 0x203A, 0x015B, 0x0165, 0x017E, 0x017A, 0x00A0,
        0x02C7, 0x02D8, 0x0141, 0x00A4, 0x0104, 0x00A6, 0x00A7, 0x00A8, 0x00A9, 0x015E, 0x00AB,
        0x00AC, 0x00AD, 0x00AE, 0x017B, 0x00B0, 0x00B1, 0x02DB, 0x0142, 0x00B4, 0x00B5, 0x00B6,
        0x00B7, 0x00B8, 0x0105, 0x015F, 0x00BB, 0x013D, 0x02DD, 0x013E, 0x017C, 0x0154, 0x00C1,
        0x00C2, 0x0102, 0x00C4, 0x0139, 0x0106, 0x00C7, 0x010C, 0x00C9, 0x0118, 0x00CB, 0x011A,
        0x00CD, 0x00CE, 0x010E, 0x0110, 0x0143, 0x0147, 0x00D3, 0x00D4, 0x0150, 0x00D6, 0x00D7,
        0x0158, 0x016E, 0x00DA, 0x0170, 0x00DC, 0x00DD, 0x0162, 0x00DF, 0x0155, 0x00E1, 0x00E2,
        0x0103, 0x00E4, 0x013A, 0x0107, 0x00E7, 0x010D, 0x00E9, 0x0119, 0x00EB, 0x011B, 0x00ED,
        0x00EE, 0x010F, 0x0111, 0x0144, 0x0148, 0x00F3, 0x00F4, 0x0151, 0x00F6, 0x00F7, 0x0159,
        0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x02D9,
};

// The index is the byte less 0x80, as in the table above: byte 0xA1 is entry 0x21, U+0104. The
// first 32 entries map to themselves.
constexpr char16_t iso8859_2High[128] = {
        0x0080, 0x0081, 0x0082, 0x0083, 0x0084, 0x0085, 0x0086, 0x0087, 0x0088, 0x0089, 0x008A,
        0x008B, 0x008C, 0x008D, 0x008E, 0x008F, 0x0090, 0x0091, 0x0092, 0x0093, 0x0094, 0x0095,
        0x0096, 0x0097, 0x0098, 0x0099, 0x009A, 0x009B, 0x009C, 0x009D, 0x009E, 0x009F, 0x00A0,
        0x0104, 0x02D8, 0x0141, 0x00A4, 0x013D, 0x015A, 0x00A7, 0x00A8, 0x0160, 0x015E, 0x0164,
        0x0179, 0x00AD, 0x017D, 0x017B, 0x00B0, 0x0105, 0x02DB, 0x0142, 0x00B4, 0x013E, 0x015B,
        0x02C7, 0x00B8, 0x0161, 0x015F, 0x0165, 0x017A, 0x02DD, 0x017E, 0x017C, 0x0154, 0x00C1,
        0x00C2, 0x0102, 0x00C4, 0x0139, 0x0106, 0x00C7, 0x010C, 0x00C9, 0x0118, 0x00CB, 0x011A,
        0x00CD, 0x00CE, 0x010E, 0x0110, 0x0143, 0x0147, 0x00D3, 0x00D4, 0x0150, 0x00D6, 0x00D7,
        0x0158, 0x016E, 0x00DA, 0x0170, 0x00DC, 0x00DD, 0x0162, 0x00DF, 0x0155, 0x00E1, 0x00E2,
        0x0103, 0x00E4, 0x013A, 0x0107, 0x00E7, 0x010D, 0x00E9, 0x0119, 0x00EB, 0x011B, 0x00ED,
        0x00EE, 0x010F, 0x0111, 0x0144, 0x0148, 0x00F3, 0x00F4, 0x0151, 0x00F6, 0x00F7, 0x0159,
        0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x02D9,
};

// The highest code point either table holds (U+2122 in code page 1250).
constexpr int reverseSize = 0x2123;

// Indexed by code point. 0 is free to mean "none" because the bytes stored are all 0x80 or higher.
struct Reverse
{
    std::array<unsigned char, reverseSize> bytes{}; // 0 = not representable
};

// Turns a table around: entry 0 of code page 1250 is U+20AC, so bytes[0x20AC] becomes 0x80. Each
// code point in `high` must be below `reverseSize`, or the write lands outside the array.
Reverse makeReverse(const char16_t (&high)[128])
{
    Reverse r;
    for (int i = 0; i < 128; ++i)
        r.bytes[high[i]] = static_cast<unsigned char>(0x80 + i);
    return r;
}

// Anything but Cp1250 gets the ISO 8859-2 table, so Utf8 has to be dealt with before the call, as
// `decode` does.
const char16_t *highTable(Encoding encoding)
{
    return encoding == Encoding::Cp1250 ? cp1250High : iso8859_2High;
}

// Both tables are built on the first call and shared afterwards; the language makes the
// initialisation of local statics thread-safe.
const Reverse &reverseTable(Encoding encoding)
{
    static const Reverse cp1250 = makeReverse(cp1250High);
    static const Reverse iso8859_2 = makeReverse(iso8859_2High);
    return encoding == Encoding::Cp1250 ? cp1250 : iso8859_2;
}

char encodeWith(const Reverse &reverse, char16_t c)
{
    // The reverse tables hold only the upper half, so ASCII has to pass before the lookup;
    // otherwise "A" would find 0 and become a question mark.
    if (c < 0x80)
        return char(c);
    // The range test comes first and guards the index. U+0160 gives 0x8A in code page 1250 and
    // 0xA9 in ISO 8859-2; U+2026 exists only in the former and gives "?" in the latter.
    return c < reverseSize && reverse.bytes[c] ? char(reverse.bytes[c]) : '?';
}

QByteArray encodeSingleByte(QStringView text, Encoding encoding)
{
    const Reverse &reverse = reverseTable(encoding);
    QByteArray out;
    // One byte per UTF-16 unit is the most that can be needed. A surrogate pair needs only one for
    // its two units, so "a", a pair and "b" fill 3 of 4 bytes and the rest is cut off at the end.
    out.resize(text.size());
    char *dst = out.data();
    const char16_t *src = text.utf16();
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        // One question mark per character, also for a surrogate pair.
        if (QChar::isHighSurrogate(src[i]) && i + 1 < n && QChar::isLowSurrogate(src[i + 1])) {
            // Steps over the low half. A lone surrogate goes to `encodeWith` instead, where it
            // lies beyond the table and gives "?" as well.
            ++i;
            *dst++ = '?';
        } else {
            *dst++ = encodeWith(reverse, src[i]);
        }
    }
    out.truncate(dst - out.constData());
    return out;
}

} // namespace

// For single-byte encodings only: with Utf8 the lookup would use the ISO 8859-2 table.
char encodeSingleByte(char16_t c, Encoding encoding)
{
    return encodeWith(reverseTable(encoding), c);
}

// The whole name has to match apart from case; nothing is trimmed, so a name with a space around
// it is unknown.
std::optional<Encoding> encodingForName(QStringView name)
{
    if (name.compare(u"utf8", Qt::CaseInsensitive) == 0
        || name.compare(u"utf-8", Qt::CaseInsensitive) == 0)
        return Encoding::Utf8;
    if (name.compare(u"windows-1250", Qt::CaseInsensitive) == 0
        || name.compare(u"cp1250", Qt::CaseInsensitive) == 0)
        return Encoding::Cp1250;
    if (name.compare(u"iso8859-2", Qt::CaseInsensitive) == 0
        || name.compare(u"iso-8859-2", Qt::CaseInsensitive) == 0)
        return Encoding::Iso8859_2;
    return std::nullopt;
}

// Each name returned here is one that `encodingForName` turns back into the same encoding.
QString encodingName(Encoding encoding)
{
    switch (encoding) {
    case Encoding::Cp1250:
        return QStringLiteral("windows-1250");
    case Encoding::Iso8859_2:
        return QStringLiteral("iso8859-2");
    case Encoding::Utf8:
        break;
    }
    return QStringLiteral("utf8");
}

QString declaredEncodingName(QByteArrayView bytes)
{
    // The declaration must be the very first thing in the file, [^>] keeps the search inside it,
    // and \1 demands the same quote at both ends. From <?xml version="1.0" encoding="cp1250"?> the
    // second group takes "cp1250", which comes out as "windows-1250".
    static const QRegularExpression declaration(
            QStringLiteral("^<\\?xml\\s[^>]*?\\sencoding\\s*=\\s*(['\"])([A-Za-z0-9._-]+)\\1"));
    // Latin-1 turns every byte into one character, so the search works whatever the file's real
    // encoding is. Only the first 1024 bytes are looked at.
    const QRegularExpressionMatch m = declaration.match(
            QString::fromLatin1(bytes.first(qMin<qsizetype>(bytes.size(), 1024))));
    const std::optional<Encoding> encoding =
            m.hasMatch() ? encodingForName(m.capturedView(2)) : std::nullopt;
    return encodingName(encoding.value_or(Encoding::Utf8));
}

QByteArray encode(QStringView text, Encoding encoding)
{
    if (encoding != Encoding::Utf8)
        return encodeSingleByte(text, encoding);
    // Valid text, the usual case, is converted without the detour through a mended copy.
    if (text.isValidUtf16())
        return text.toUtf8();
    // A lone surrogate is no character at all; it goes out as a question mark.
    QString mended;
    mended.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // A complete pair is copied whole, and the index moves past its low half so that this is
        // not taken for a lone one. The length test keeps a high half at the end from reading
        // beyond the text.
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            mended += c;
            mended += text[++i];
        } else if (c.isSurrogate()) {
            // A high surrogate followed by "a" becomes "?a": only the half itself is replaced.
            mended += QLatin1Char('?');
        } else {
            mended += c;
        }
    }
    return mended.toUtf8();
}

QString decode(QByteArrayView bytes, Encoding encoding)
{
    // Malformed UTF-8 turns into replacement characters here, so such bytes do not come back from
    // `encode`, unlike those of the single-byte encodings.
    if (encoding == Encoding::Utf8)
        return QString::fromUtf8(bytes);
    const char16_t *high = highTable(encoding);
    // Each byte gives exactly one UTF-16 unit, so the loop fills the whole uninitialised string.
    QString out(bytes.size(), Qt::Uninitialized);
    char16_t *dst = reinterpret_cast<char16_t *>(out.data());
    for (const char b : bytes) {
        // char may be signed; without the cast byte 0x8A could be negative, pass for ASCII and
        // miss the table, where entry 10 of code page 1250 gives U+0160.
        const auto u = static_cast<unsigned char>(b);
        *dst++ = u < 0x80 ? char16_t(u) : high[u - 0x80];
    }
    return out;
}

} // namespace wordlist
