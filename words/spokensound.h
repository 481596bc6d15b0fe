// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QString>

// The names and the mark of the sounds trenivo-words speak makes.
//
// A sound is named after its text: a readable stem (the text, with what a
// file name or the list's encoding cannot hold made "_"), then "_en.wav" or
// "_sk.wav". When another text already has that name, a short hash of the
// exact text goes before the ending: "<stem>_<8 hex digits>_en.wav".
//
// Each made sound carries its mark inside the WAV file: a LIST/INFO chunk
// whose software entry is "trenivo-words speak" and whose name entry is the
// exact text spoken. That is how speak tells its own sounds from those the
// user attached (which it never replaces) and which text a sound says.
namespace words {

QString spokenSoundName(const QString &text, bool english, const QString &encodingName);
QString hashedSoundName(const QString &text, bool english, const QString &encodingName);

// Whether speak can say anything for the text: it holds a letter or a digit.
bool canBeSpoken(const QString &text);

// The LIST/INFO chunk that marks a sound made for `text`.
QByteArray speakMarkChunk(const QString &text);

// Whether the WAV file at `path` carries speak's mark; its text in `text`.
bool readSpeakMark(const QString &path, QString &text);

} // namespace words
