// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "words/textinput.h"

#include "wordlist/encodings.h"

namespace words {

namespace {

// Turns the bytes of a text file into QString pieces and, when a byte does not fit the encoding,
// names the line and the encodings that would fit. open() reads the first bytes, settles the
// encoding from them and keeps them for the first read(). Each read() passes its bytes to
// decodePiece() and counts line breaks for the messages. On a fault badLineMessage() tries the
// other encodings through readsAs(), which runs a quiet TextInput over the same file.
const struct
{
    const char *name;
    InputEncoding encoding;
} encodingNames[] = {
        {"utf-8", InputEncoding::Utf8},           {"utf8", InputEncoding::Utf8},
        {"utf-16", InputEncoding::Utf16},         {"utf16", InputEncoding::Utf16},
        {"utf-16le", InputEncoding::Utf16LE},     {"utf-16be", InputEncoding::Utf16BE},
        {"windows-1250", InputEncoding::Cp1250},  {"cp1250", InputEncoding::Cp1250},
        {"iso-8859-2", InputEncoding::Iso8859_2}, {"iso8859-2", InputEncoding::Iso8859_2},
        {"latin2", InputEncoding::Iso8859_2},
};

// A byte the single-byte encoding does not use for text: code page 1250
// leaves five unassigned; in ISO 8859-2, 0x80 to 0x9F are control codes no
// text holds (they are where code page 1250 has š, ť, ž, ...).
bool unusedByte(unsigned char b, InputEncoding encoding)
{
    // Meant for the two single-byte encodings only: whatever is not Cp1250 is judged by the ISO
    // 8859-2 rule.
    if (encoding == InputEncoding::Cp1250)
        return b == 0x81 || b == 0x83 || b == 0x88 || b == 0x90 || b == 0x98;
    return b >= 0x80 && b <= 0x9F;
}

// Little-endian unless the zero bytes of the first characters sit first.
InputEncoding utf16Order(const QByteArray &head)
{
    qsizetype even = 0;
    qsizetype odd = 0;
    for (qsizetype i = 0; i + 1 < head.size(); i += 2) {
        // The high byte of a Latin letter is zero and comes first in big-endian text: "ab" as 00
        // 61 00 62 gives even 2, odd 0.
        even += head[i] == 0;
        odd += head[i + 1] == 0;
    }
    // A tie, as in an empty file, counts as little-endian.
    return even > odd ? InputEncoding::Utf16BE : InputEncoding::Utf16LE;
}

// In UTF-16 text of Latin letters every other byte is zero, the others are
// not.
bool looksLikeUtf16(const QByteArray &head)
{
    qsizetype zeros[2] = {0, 0};
    // An odd last byte belongs to no pair and is left out.
    const qsizetype pairs = head.size() / 2;
    for (qsizetype i = 0; i < pairs * 2; ++i)
        zeros[i % 2] += head[i] == 0;
    const qsizetype most = qMax(zeros[0], zeros[1]);
    const qsizetype least = qMin(zeros[0], zeros[1]);
    // One side must be zero in at least half of the pairs and the other in fewer than a tenth.
    // "abcd" in UTF-16LE has 4 pairs with zeros 0 and 4, so it passes; a run of nothing but zero
    // bytes fails the second test.
    return pairs > 0 && most * 2 >= pairs && least * 10 < pairs;
}

} // namespace

std::optional<InputEncoding> inputEncodingFor(const QString &name)
{
    for (const auto &n : encodingNames) {
        if (name.compare(QLatin1String(n.name), Qt::CaseInsensitive) == 0)
            return n.encoding;
    }
    return std::nullopt;
}

QString inputEncodingName(InputEncoding encoding)
{
    switch (encoding) {
    case InputEncoding::Utf8:
        return QStringLiteral("utf-8");
    // The three UTF-16 values share one name, and badLineMessage() relies on this to avoid
    // offering UTF-16 for a file that was just read as UTF-16.
    case InputEncoding::Utf16:
    case InputEncoding::Utf16LE:
    case InputEncoding::Utf16BE:
        return QStringLiteral("utf-16");
    case InputEncoding::Cp1250:
        return QStringLiteral("windows-1250");
    case InputEncoding::Iso8859_2:
        break;
    }
    return QStringLiteral("iso-8859-2");
}

QString inputEncodingNames()
{
    // Written out by hand, so this list has to be kept in step with inputEncodingName() and
    // `encodingNames`.
    return QStringLiteral("utf-8, utf-16, windows-1250 or iso-8859-2");
}

bool TextInput::open(const QString &path, InputEncoding encoding, QString &error)
{
    // A TextInput serves one file: the line count, the decoder and the fault flag are not reset
    // here.
    m_path = path;
    m_file.setFileName(path);
    if (!m_file.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("cannot read %1: %2").arg(path, m_file.errorString());
        return false;
    }
    m_pending = m_file.read(4096);
    m_encoding = encoding;
    // A mark wins over the encoding asked for, and is cut off so that it does not show up in the
    // text.
    if (m_pending.startsWith("\xEF\xBB\xBF")) {
        m_encoding = InputEncoding::Utf8;
        m_pending.remove(0, 3);
    } else if (m_pending.startsWith("\xFF\xFE") || m_pending.startsWith("\xFE\xFF")) {
        m_encoding = m_pending[0] == '\xFF' ? InputEncoding::Utf16LE : InputEncoding::Utf16BE;
        m_pending.remove(0, 2);
    } else if (m_encoding == InputEncoding::Utf16) {
        // From here on `m_encoding` holds the byte order found, which is also what encoding()
        // returns.
        m_encoding = utf16Order(m_pending);
    } else if (looksLikeUtf16(m_pending)) {
        // Read as one byte a character, its zero bytes would be in every row.
        m_faultAtStart = true;
    }
    // The single-byte encodings get no decoder, and decodePiece() tells them by that. One decoder
    // serves the whole file because it keeps the start of a character cut between two pieces.
    if (m_encoding == InputEncoding::Utf8)
        m_decoder.emplace(QStringDecoder::Utf8, QStringDecoder::Flag::Default);
    else if (m_encoding == InputEncoding::Utf16LE)
        m_decoder.emplace(QStringDecoder::Utf16LE, QStringDecoder::Flag::Default);
    else if (m_encoding == InputEncoding::Utf16BE)
        m_decoder.emplace(QStringDecoder::Utf16BE, QStringDecoder::Flag::Default);
    return true;
}

bool TextInput::read(QString &piece, QString &error)
{
    // The first piece is what open() read ahead, at most 4096 bytes; later ones come straight from
    // the file.
    QByteArray bytes = m_pending.isEmpty() ? m_file.read(pieceSize) : std::move(m_pending);
    m_pending.clear();
    piece.clear();
    // open() only noted this fault; it is reported with the first read, before any text is handed
    // out.
    if (m_faultAtStart) {
        error = badLineMessage(1);
        return false;
    }
    if (bytes.isEmpty()) {
        if (m_decoder && m_decoder->hasError()) {
            error = badLineMessage(m_lines + 1);
            return false;
        }
        return true;
    }
    if (!decodePiece(bytes, piece)) {
        error = badLineMessage(m_lines + 1 + piece.count(u'\n'));
        return false;
    }
    m_lines += piece.count(u'\n');
    return true;
}

// False when the piece holds a fault, with `piece` the text before it.
bool TextInput::decodePiece(const QByteArray &bytes, QString &piece)
{
    if (!m_decoder) {
        const wordlist::Encoding table = m_encoding == InputEncoding::Cp1250
                                                 ? wordlist::Encoding::Cp1250
                                                 : wordlist::Encoding::Iso8859_2;
        for (qsizetype i = 0; i < bytes.size(); ++i) {
            // The bytes are checked before the table is used, and only those before the bad one
            // are decoded, so that read() can count their lines.
            if (unusedByte(static_cast<unsigned char>(bytes[i]), m_encoding)) {
                piece = wordlist::decode(QByteArrayView(bytes).first(i), table);
                return false;
            }
        }
        piece = wordlist::decode(bytes, table);
        return true;
    }
    piece = m_decoder->decode(bytes);
    // The error flag decides, not U+FFFD in the text, since a valid file may hold that character
    // itself.
    if (!m_decoder->hasError())
        return true;
    // The decoder marks what it cannot read with U+FFFD.
    const qsizetype at = piece.indexOf(QChar(0xFFFD));
    piece.truncate(at < 0 ? piece.size() : at);
    return false;
}

QString TextInput::badLineMessage(qsizetype line) const
{
    // This also ends the recursion: readsAs() below reads with a quiet TextInput, whose own
    // failure must not start another round of trials.
    if (m_quiet)
        return QString();
    QStringList others;
    // The order matters, because the message recommends the first encoding that fits. A file that
    // reads as both single-byte encodings gets "windows-1250 or iso-8859-2" and the advice to give
    // windows-1250.
    for (const InputEncoding e : {InputEncoding::Utf8, InputEncoding::Utf16, InputEncoding::Cp1250,
                                  InputEncoding::Iso8859_2}) {
        if (inputEncodingName(e) != inputEncodingName(m_encoding) && readsAs(m_path, e))
            others << inputEncodingName(e);
    }
    QString message = QStringLiteral("%1 line %2: not %3 text")
                              .arg(m_path)
                              .arg(line)
                              .arg(inputEncodingName(m_encoding));
    if (others.isEmpty())
        return message
               + QStringLiteral("; nothing was read (--input-encoding takes %1)")
                         .arg(inputEncodingNames());
    return message
           + QStringLiteral("; it reads as %1 (give --input-encoding %2)")
                     .arg(others.join(QStringLiteral(" or ")), others.first());
}

bool readsAs(const QString &path, InputEncoding encoding, qsizetype limit)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray head = file.peek(4096);
    const bool bom = head.startsWith("\xFF\xFE") || head.startsWith("\xFE\xFF");
    // Almost any bytes decode as UTF-16 without an error, so a file with no mark must also show
    // the pattern of zero bytes.
    if (encoding == InputEncoding::Utf16 && !bom && !looksLikeUtf16(head))
        return false;
    // open() would follow the mark and read UTF-16, and its success would say nothing about
    // `encoding`.
    if (encoding != InputEncoding::Utf16 && bom)
        return false;
    file.close();
    TextInput input;
    // Set before the first read, so that a fault yields just false and no message.
    input.m_quiet = true;
    QString error;
    QString piece;
    if (!input.open(path, encoding, error))
        return false;
    // A file read this far reads as a whole: a cut inside a character is no
    // fault.
    for (qsizetype done = 0; done < limit;) {
        if (!input.read(piece, error))
            return false;
        if (piece.isEmpty())
            return true;
        // `done` counts decoded UTF-16 units and is compared between pieces, so the last piece may
        // run past `limit`.
        done += piece.size();
    }
    return true;
}

} // namespace words
