// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "wordlist/references.h"

namespace wordlist {

namespace {

// Matches a name against the predefined entities, else adds up its digits and lets the number
// through only if XML allows that character.
bool xmlCharacter(char32_t c)
{
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF)
           || (c >= 0xE000 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0x10FFFF);
}

int digitValue(char d, bool hex)
{
    if (d >= '0' && d <= '9')
        return d - '0';
    if (hex && d >= 'a' && d <= 'f')
        return d - 'a' + 10;
    if (hex && d >= 'A' && d <= 'F')
        return d - 'A' + 10;
    return -1;
}

} // namespace

char32_t referencedCharacter(QByteArrayView name)
{
    if (name == "lt")
        return '<';
    if (name == "gt")
        return '>';
    if (name == "amp")
        return '&';
    if (name == "quot")
        return '"';
    if (name == "apos")
        return '\'';
    if (name.size() < 2 || name[0] != '#')
        return 0;
    // Only a small "x" means hexadecimal: "#X26" is read as decimal and fails at the "X".
    const bool hex = name[1] == 'x';
    const QByteArrayView digits = name.sliced(hex ? 2 : 1);
    // Eight digits cannot overflow: "FFFFFFFF" just fills 32 bits, while a ninth could wrap round
    // to an allowed character.
    if (digits.isEmpty() || digits.size() > 8)
        return 0;
    char32_t value = 0;
    for (const char d : digits) {
        const int v = digitValue(d, hex);
        if (v < 0)
            return 0;
        value = value * (hex ? 16 : 10) + char32_t(v);
    }
    // "#0" fails here too, so 0 never stands for a character.
    return xmlCharacter(value) ? value : 0;
}

} // namespace wordlist
