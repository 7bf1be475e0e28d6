// SPDX-License-Identifier: MIT
#pragma once

namespace brivel {

/// Has the allocator serve picture-sized buffers (up to 32 MiB) from its heap and keep up to
/// 64 MiB of freed heap for reuse, instead of mapping fresh pages for every decoded picture and
/// handing them back when it is freed, and every thread share one heap, so that a later
/// `returnFreedPictureMemory` reaches all of it. Call once at start, before threads allocate.
void keepFreedPictureMemoryForReuse();

/// Hands the heap memory freed since (beyond what the allocator must keep) back to the system, from a worker thread: the call returns at once. For a moment when
/// the screen has settled: it costs a walk of the heaps, and the next decode pays the page
/// faults again.
void returnFreedPictureMemory();

} // namespace brivel
