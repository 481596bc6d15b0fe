// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArrayView>

// The references of a list's text ("&amp;", "&#38;", "&#x26;"), as both fast
// readers decode them.
namespace wordlist {

// The character the reference `name` (what stands between "&" and ";")
// stands for: one of the five predefined entities, or a decimal or
// hexadecimal character reference of at most eight digits to a character
// XML allows. 0 for anything else, which the general reader decides.
char32_t referencedCharacter(QByteArrayView name);

} // namespace wordlist
