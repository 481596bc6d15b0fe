// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Random texts and cells for the tests that hold two implementations against
// each other over many generated inputs. The same generator state gives the
// same texts, so a failing round can be run again.

#include <QRandomGenerator>
#include <QString>
#include <QStringList>

#include <optional>

namespace TestSupport {

// Up to `maxPieces` pieces, each drawn from `pieces`.
QString randomText(QRandomGenerator &rng, const QStringList &pieces, int maxPieces);

// A cell of a list row: none once in `noneOneIn` draws (never with 0),
// otherwise a random text as above.
std::optional<QString> randomCell(QRandomGenerator &rng, const QStringList &pieces, int maxPieces,
                                  int noneOneIn);

// Markup, quotes, white space, the letters of the three list encodings and a
// few beyond them (one outside the Basic Multilingual Plane), one character a
// piece.
QStringList listLetters();

// Characters that make the XML rules matter: markup, references, white space
// of every kind, quotes, letters of the three encodings, letters outside them;
// one character a piece.
QStringList markupLetters();

// Each character of `letters` as a piece; a surrogate pair is one piece, and
// its low half an empty one, so that drawing by position stays as likely as
// in the string.
QStringList piecesOf(const QString &letters);

} // namespace TestSupport
