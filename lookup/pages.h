// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QUrl>

// What the lookup cuts out of the two sites' pages. Pure functions from page
// bytes to results; the transport is elsewhere.
namespace Pages {

// The patterns as they are kept (the translation table pattern is the first
// part, the lower-cased word, then the last part).
extern const QString TranslationTableFirst;
extern const QString TranslationTableLast;
extern const QString TranslationRow;
extern const QString WavAddress;
extern const QString Suggestions;
extern const QString SuggestedLink;

// Compiles a kept pattern so that it matches the way the lookup expects: `.`
// also matches line breaks, `\d` and `\w` are Unicode classes and `\w` takes
// combining marks as well.
QRegularExpression compile(const QString &pattern);

// Every leftmost match from offset 0 on, each search going on after the
// previous match; `group` of each.
QStringList collect(const QRegularExpression &re, const QString &text, int group);

struct Translations
{
    bool tableFound = false;
    QStringList texts; // trimmed, in page order
};

// The translation page, read as UTF-8, for the word as it was looked up.
Translations findTranslations(const QByteArray &page, const QString &word);

// The search page as text: Latin-1, ending at its first zero byte.
QString searchPageText(const QByteArray &page);

// The first WAV address on the search page, or empty.
QString findWavAddress(const QByteArray &page);

// The first link of the page's "Did You Mean" list (its path without the
// leading "/"), or empty.
QString findSuggestedWord(const QByteArray &page);

// The text after the last "/" of the address's path.
QString fileNameOf(const QUrl &url);

} // namespace Pages
