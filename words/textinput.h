// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QFile>
#include <QString>
#include <QStringDecoder>
#include <QStringList>

#include <optional>

// Text files in the encodings spreadsheets and editors write, read in pieces
// so that a file of any size costs little memory.
namespace words {

enum class InputEncoding { Utf8, Utf16, Utf16LE, Utf16BE, Cp1250, Iso8859_2 };

// "utf-8", "utf-16", "windows-1250", "iso-8859-2" and their usual spellings
// ("utf8", "cp1250", "iso8859-2", ...), any case; none for another name.
class TextInput;
// Whether the whole file reads without a fault in `encoding` (at most its
// first `limit` bytes are looked at).
bool readsAs(const QString &path, InputEncoding encoding, qsizetype limit = 64 << 20);

std::optional<InputEncoding> inputEncodingFor(const QString &name);
QString inputEncodingName(InputEncoding encoding);
// The names --input-encoding takes, for messages and help.
QString inputEncodingNames();

// Reads a text file piece by piece. A byte-order mark (UTF-8, UTF-16 LE or
// BE) decides the encoding by itself; otherwise the one given is used, and
// UTF-16 without a mark is little- or big-endian as its zero bytes say.
class TextInput
{
public:
    // False with a message when the file cannot be opened.
    bool open(const QString &path, InputEncoding encoding, QString &error);
    // The next piece of text, empty at the end of the file. False with a
    // message naming the first line that the encoding cannot read, and the
    // encodings that would read the file.
    bool read(QString &piece, QString &error);
    InputEncoding encoding() const { return m_encoding; }

    // The bytes read at a time.
    static constexpr qsizetype pieceSize = 1 << 20;

private:
    bool decodePiece(const QByteArray &bytes, QString &piece);
    QString badLineMessage(qsizetype line) const;

    QFile m_file;
    QString m_path;
    InputEncoding m_encoding = InputEncoding::Utf8;
    std::optional<QStringDecoder> m_decoder; // UTF-8 and UTF-16
    QByteArray m_pending; // the bytes read ahead to tell the encoding
    qsizetype m_lines = 0; // the line breaks before the current piece
    bool m_faultAtStart = false; // UTF-16 text taken for another encoding
    bool m_quiet = false; // no message: only whether the file reads
    friend bool readsAs(const QString &path, InputEncoding encoding, qsizetype limit);
};

} // namespace words
