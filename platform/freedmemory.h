// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Gives the memory the program has freed back to the system. The C library
// keeps freed blocks for later use, each in the pool of the thread that made
// it; after a large list is dropped, the blocks its worker threads made are
// not used again for the next one, which the main thread and new workers
// make elsewhere, and the program would hold both lists' memory. A no-op
// where the C library has no such call.
void releaseFreedMemory();

// Sets the C library's allocator up for lists of many rows, made by several
// threads at once and dropped whole: small blocks that are freed merge with
// their free neighbours at once, so that a worker thread's pool whose blocks
// are all freed can shrink again. Called once, before the first worker
// thread starts.
void prepareAllocator();

// While one lives, every worker thread's pool that is made is reserved whole
// (memory is still only used when touched) and none shrinks. Otherwise a
// pool grows one page at a time, each time through a system call that every
// other thread's page faults wait for, which stalls the threads that make a
// large list's rows. Made by the window's thread around a load.
class LargeAllocations
{
public:
    LargeAllocations();
    ~LargeAllocations();
    LargeAllocations(const LargeAllocations &) = delete;
    LargeAllocations &operator=(const LargeAllocations &) = delete;
};
