// SPDX-License-Identifier: MIT
#include "foundation/PictureMemory.h"

#include <QThreadPool>

#include <malloc.h>

namespace brivel {

// A world switch frees one world's objects (two dozen 768-pixel bitmaps, ~57 MB) and decodes
// the next world's straight after. With the allocator's defaults each bitmap is a fresh mapping
// whose first touch faults every page in, and that, not the PNG inflate, dominated the load.
// Keeping the freed buffers lets the next world's decode write into memory that is already there.
//
// Every thread that allocates gets a heap of its own from glibc, and a trim hands back the free
// pages inside a thread's heap but never the free stretch at its end, which that heap gives
// back only when it exceeds the trim threshold above: never, as its heaps are 64 MB at most.
// Each wish's decodes and cuts on the workers left such stretches behind, and the app grew by
// 20 to 40 MB a wish. One heap for all threads lets the trim reach every freed byte; the threads
// contend little for it, as their work is pixels, not allocations.
void keepFreedPictureMemoryForReuse()
{
#if defined(__GLIBC__)
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 64 * 1024 * 1024);
    mallopt(M_ARENA_MAX, 1);
#endif
}

// Decoding and scaling run on worker threads, and the heap keeps their freed pages whatever the
// trim threshold says; only a trim walks it. At 3840 × 2160 a shown
// world leaves about 90 MB freed but resident this way. The walk hands the pages back one
// stretch at a time and takes a tenth of a second or more after a busy spell: it runs on a
// worker, so that the screen goes on answering meanwhile. Under AddressSanitizer the heaps are
// the sanitizer's, which glibc's trim cannot walk from a worker (it faults), and there is
// nothing of glibc's to hand back.
void returnFreedPictureMemory()
{
#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__)
    QThreadPool::globalInstance()->start([] { malloc_trim(0); });
#endif
}

} // namespace brivel
