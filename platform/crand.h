// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The small 15-bit generator that the C standard gives as its example for
// rand(). glibc's rand() has 31 bits, so the drill's random order would differ
// between platforms; this one gives the same sequence everywhere. The state
// starts at 1 as if never seeded.
namespace CRand {

constexpr int maxValue = 32767;

// The next value, 0..32767.
int next();

// Back to the unseeded state (for tests).
void reset();

} // namespace CRand
