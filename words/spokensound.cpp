// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "words/spokensound.h"

#include <QCryptographicHash>
#include <QFile>
#include <QtEndian>

#include <algorithm>

#include "wordlist/durability.h"
#include "words/liststore.h"

namespace words {

namespace {

// Names the sound made from a text and marks its file so that it can be recognised later. A name
// is a cleaned stem, a hash if asked for, and a language ending. The mark is a LIST chunk holding
// this program name and the spoken text; speakMarkChunk() builds it and readSpeakMark() finds it
// again. Both sides must agree on this string, on the entry ids and on the padding of odd sizes.
constexpr char software[] = "trenivo-words speak";

QString stem(const QString &text, const QString &encodingName)
{
    QString base;
    const QString simplified = text.simplified();
    const QString notEncodable = unencodable(simplified, encodingName);
    for (const QChar c : simplified) {
        // A character outside the basic plane is two surrogates and so becomes two underscores. As
        // no pair is left, the cut at 60 below cannot split one.
        if (c.isSurrogate() || c.category() == QChar::Other_Control
            || QStringLiteral("/\\:*?\"<>|").contains(c) || notEncodable.contains(c))
            base += u'_';
        else
            base += c;
    }
    // Runs at most once, since the underscore it puts first ends it: "..a" becomes "_.a".
    while (base.startsWith(u'.'))
        base[0] = u'_';
    if (base.size() > 60)
        base.truncate(60);
    if (base.isEmpty())
        base = QStringLiteral("word");
    return base;
}

QString ending(bool english)
{
    return english ? QStringLiteral("_en.wav") : QStringLiteral("_sk.wav");
}

void putChunk(QByteArray &out, const char *id, const QByteArray &data)
{
    char size[4];
    qToLittleEndian(quint32(data.size()), size);
    out.append(id, 4);
    out.append(size, 4);
    out.append(data);
    // Chunks start at even offsets, so odd data gets one zero byte that the size does not count.
    // "cats" with its closing zero is 5 bytes: the size says 5, and 6 are written.
    if (data.size() % 2)
        out.append('\0');
}

quint32 le32(const QByteArray &bytes, qsizetype at)
{
    return qFromLittleEndian<quint32>(bytes.constData() + at);
}

// The entry `id` of an INFO list, without its closing zero bytes.
QByteArray infoEntry(const QByteArray &list, const char *id)
{
    // Starts at 4, behind the word "INFO". An entry that claims more bytes than are left ends the
    // search, and the step at the bottom skips the padding byte of an odd size.
    for (qsizetype at = 4; at + 8 <= list.size();) {
        const quint32 size = le32(list, at + 4);
        if (size > quint32(list.size() - at - 8))
            break;
        if (list.mid(at, 4) == id) {
            QByteArray value = list.mid(at + 8, qsizetype(size));
            while (value.endsWith('\0'))
                value.chop(1);
            return value;
        }
        at += 8 + qsizetype(size) + qsizetype(size % 2);
    }
    return QByteArray();
}

} // namespace

QString spokenSoundName(const QString &text, bool english, const QString &encodingName)
{
    return stem(text, encodingName) + ending(english);
}

QString hashedSoundName(const QString &text, bool english, const QString &encodingName)
{
    // The hash is of the text as given, not of the cleaned stem, so texts that clean to the same
    // stem can still get different names.
    const QByteArray hash =
            QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha256).toHex().left(8);
    return stem(text, encodingName) + u'_' + QString::fromLatin1(hash) + ending(english);
}

bool canBeSpoken(const QString &text)
{
    const QList<uint> codePoints = text.toUcs4();
    // Works on whole code points, so a letter outside the basic plane counts as a letter and not
    // as two surrogates.
    return std::any_of(codePoints.cbegin(), codePoints.cend(),
                       [](uint c) { return QChar::isLetterOrNumber(char32_t(c)); });
}

QByteArray speakMarkChunk(const QString &text)
{
    QByteArray list("INFO");
    putChunk(list, "ISFT", QByteArray(software) + '\0');
    putChunk(list, "INAM", text.toUtf8() + '\0');
    QByteArray chunk;
    putChunk(chunk, "LIST", list);
    return chunk;
}

bool readSpeakMark(const QString &path, QString &text)
{
    QFile file(path);
    // The mark comes before the samples, within the first few kilobytes.
    if (!wordlist::openRegularFile(file, QIODevice::ReadOnly))
        return false;
    // Only the first 65536 bytes are searched, so a mark must lie wholly within them.
    const QByteArray head = file.read(1 << 16);
    if (head.size() < 12 || !head.startsWith("RIFF") || head.mid(8, 4) != "WAVE")
        return false;
    for (qsizetype at = 12; at + 8 <= head.size();) {
        const quint32 size = le32(head, at + 4);
        const QByteArray id = head.mid(at, 4);
        // Reaching the samples ends the search, as does a chunk that runs past what was read; no
        // mark is found then.
        if (id == "data" || size > quint32(head.size() - at - 8))
            return false;
        const QByteArray body = head.mid(at + 8, qsizetype(size));
        if (id == "LIST" && body.startsWith("INFO") && infoEntry(body, "ISFT") == software) {
            // `text` is set only when the mark is found; on false the caller's string keeps its
            // value.
            text = QString::fromUtf8(infoEntry(body, "INAM"));
            return true;
        }
        at += 8 + qsizetype(size) + qsizetype(size % 2);
    }
    return false;
}

} // namespace words
