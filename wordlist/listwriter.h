// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

#include "wordlist/encodings.h"

namespace wordlist {

// Writes the bytes of writeWordList row by row, encoding as it goes. A list
// cut into consecutive pieces, each written by a writer of its own, gives
// the whole file when the first piece carries the file's head, the last its
// tail, and the pieces are joined in order.
class WordListWriter
{
public:
    enum class Frame {
        WholeFile, // head, rows, tail
        Head, // the XML declaration, the stylesheet line and the root's start tag, then rows
        RowsOnly,
        Tail, // rows, then the root's end tag
    };

    WordListWriter(const QString &encodingName, const QString &stylesheetBase,
                   qsizetype expectedRows = 0, Frame frame = Frame::WholeFile);

    // The frame of piece `piece` of `pieces`.
    static Frame frameOfPiece(int piece, int pieces);

    // A null pointer is a cell without a value.
    void addRow(const QString *slovak, const QString *english, const QString *slovakSound,
                const QString *englishSound);
    QByteArray finish();

    // The first row added (from 0) that holds a character the encoding cannot
    // represent but XML could hold, such as a letter code page 1250 lacks; -1
    // when no row does. Such a character is written as "?".
    qsizetype firstRowWithLoss() const { return m_firstLoss; }

private:
    enum class Escape { None, Text, Attribute };
    void ensure(qsizetype bytes);
    void appendAscii(const char *text, size_t length);
    template<size_t N>
    void appendAscii(const char (&text)[N])
    {
        appendAscii(text, N - 1);
    }
    void append(QStringView text, Escape escape);
    void appendElement(const char *tag, const QString *text, const QString *sound);

    QByteArray m_out;
    qsizetype m_used = 0;
    Encoding m_encoding;
    bool m_tail = true;
    bool m_lossInRow = false;
    qsizetype m_rows = 0;
    qsizetype m_firstLoss = -1;
};

} // namespace wordlist
