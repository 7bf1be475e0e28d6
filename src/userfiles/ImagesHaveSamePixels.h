// SPDX-License-Identifier: MIT
#pragma once

class QImage;

namespace brivel {

/// True when `a` and `b` have the same size and the same pixels once each is drawn into an
/// sRGB bitmap at its own size (so formats may differ). False for different sizes, even when one
/// is a scaled copy of the other, and when either is null. Any thread.
bool imagesHaveSamePixels(const QImage &a, const QImage &b);

} // namespace brivel
