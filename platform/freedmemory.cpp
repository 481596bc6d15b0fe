// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/freedmemory.h"

#include <cstdlib> // defines __GLIBC__ where it applies

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {

#if defined(__GLIBC__)
// What the C library keeps above the end of a pool when it grows or shrinks
// one: its own default, and the whole of a worker's pool (64 MiB on 64-bit
// systems).
constexpr int usualTopPad = 128 * 1024;
constexpr int wholePoolTopPad = 64 * 1024 * 1024;
#endif

} // namespace

void releaseFreedMemory()
{
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

void prepareAllocator()
{
#if defined(__GLIBC__)
    // No blocks kept aside unmerged (the per-thread caches in front stay).
    mallopt(M_MXFAST, 0);
    // Setting the pad also keeps the size from which a block gets a mapping
    // of its own, given back whole when freed, at 128 KiB.
    mallopt(M_TOP_PAD, usualTopPad);
#endif
}

LargeAllocations::LargeAllocations()
{
#if defined(__GLIBC__)
    mallopt(M_TOP_PAD, wholePoolTopPad);
#endif
}

LargeAllocations::~LargeAllocations()
{
#if defined(__GLIBC__)
    mallopt(M_TOP_PAD, usualTopPad);
#endif
}
