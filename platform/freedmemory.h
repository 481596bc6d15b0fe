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
// threads at once. Each worker thread's pool of memory otherwise grows one
// page at a time, each time through a system call that every other thread's
// page faults wait for; reserving a pool's whole address range when it is
// made (memory is still only used when touched) leaves the threads free to
// run. Called once, before the first worker thread starts.
void prepareAllocator();
