// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/crand.h"

#include <cstdint>

namespace CRand {

namespace {
// Only bits 16..30 reach the result, so 32-bit wrap-around gives the same
// values as a wider unsigned long would.
std::uint32_t state = 1;
} // namespace

int next()
{
    state = state * 1103515245u + 12345u;
    return static_cast<int>((state / 65536u) % 32768u);
}

void reset()
{
    state = 1;
}

} // namespace CRand
