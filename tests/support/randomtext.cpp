// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "randomtext.h"

namespace TestSupport {

// Builds random strings from lists of pieces and supplies such lists. randomCell() first decides
// whether there is a cell at all and then hands on to randomText(). Both advance the caller's
// generator, so the order of calls is part of what makes a round repeatable.
QString randomText(QRandomGenerator &rng, const QStringList &pieces, int maxPieces)
{
    QString s;
    // The upper bound is exclusive, hence the + 1: a maximum of 3 gives 0 to 3 pieces. A draw of 0
    // returns a null QString.
    const int n = rng.bounded(maxPieces + 1);
    for (int i = 0; i < n; ++i)
        s += pieces[rng.bounded(int(pieces.size()))];
    return s;
}

std::optional<QString> randomCell(QRandomGenerator &rng, const QStringList &pieces, int maxPieces,
                                  int noneOneIn)
{
    // With 0 no number is drawn here, so the generator's later values shift compared with a
    // positive setting; with 1 the result is always none.
    if (noneOneIn > 0 && rng.bounded(noneOneIn) == 0)
        return std::nullopt;
    return randomText(rng, pieces, maxPieces);
}

QStringList listLetters()
{
    static const QStringList letters = piecesOf(
            QString::fromUtf8("ab Z0&<>]\"'\t\n\r;#xľščťžýáíéúäôňĽŠČŤŽ€中\U0001F600\u00a0"));
    return letters;
}

QStringList markupLetters()
{
    static const QStringList letters = {
            QStringLiteral("a"),      QStringLiteral("Z"),      QStringLiteral(" "),
            QStringLiteral("\t"),     QStringLiteral("\n"),     QStringLiteral("\r"),
            QStringLiteral("<"),      QStringLiteral(">"),      QStringLiteral("&"),
            QStringLiteral("]"),      QStringLiteral("\""),     QStringLiteral("'"),
            QStringLiteral(";"),      QStringLiteral("#"),      QStringLiteral("č"),
            QStringLiteral("Ľ"),      QStringLiteral("ô"),      QStringLiteral("ä"),
            QStringLiteral("\u00A0"), QStringLiteral("\u2028"), QStringLiteral("\u0085"),
            QStringLiteral("€"),      QStringLiteral("\u0081"), QStringLiteral("ß"),
            QStringLiteral("ж"),      QStringLiteral("😀"),      QStringLiteral("\uFFFD"),
            QStringLiteral("\u3000"),
    };
    return letters;
}

QStringList piecesOf(const QString &letters)
{
    QStringList pieces;
    for (qsizetype i = 0; i < letters.size(); ++i) {
        // "a😀" has three code units and gives "a", "😀" and an empty piece. A high surrogate at the
        // very end has no partner and becomes a piece of its own.
        if (letters[i].isHighSurrogate() && i + 1 < letters.size())
            pieces << letters.mid(i, 2);
        else if (letters[i].isLowSurrogate())
            pieces << QString();
        else
            pieces << QString(letters[i]);
    }
    return pieces;
}

} // namespace TestSupport
