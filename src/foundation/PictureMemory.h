// SPDX-License-Identifier: MIT
#pragma once

namespace brivel {

/// Has the allocator serve picture-sized buffers (up to 32 MiB) from its heap and keep up to
/// 64 MiB of freed heap for reuse, instead of mapping fresh pages for every decoded picture and
/// handing them back when it is freed. Call once at start, before pictures are decoded.
void keepFreedPictureMemoryForReuse();

} // namespace brivel
