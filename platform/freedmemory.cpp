// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/freedmemory.h"

#include <cstdlib> // defines __GLIBC__ where it applies

#if defined(__GLIBC__)
#include <malloc.h>
#endif

void releaseFreedMemory()
{
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

void prepareAllocator()
{
#if defined(__GLIBC__)
    // Large enough for the whole of a worker's pool (64 MiB on 64-bit
    // systems); also what the main pool grows by at a time.
    mallopt(M_TOP_PAD, 64 * 1024 * 1024);
#endif
}
