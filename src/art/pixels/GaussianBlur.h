// SPDX-License-Identifier: MIT
#pragma once

#include <QImage>

namespace brivel {

struct RGBABitmap;

/// Gaussian blur of a picture's premultiplied RGBA, for glows, blooms and soft shadows. Pixels
/// outside the picture count as transparent, so paint near an edge fades out there instead of
/// piling up, and the kernel's weights sum to 1 over its whole length (about 3 sigma each side),
/// inside the picture or not. Pure; any thread, several at once.
namespace GaussianBlur {

/// Blurs `bitmap` in place with standard deviation `sigma` pixels. A sigma that is not a
/// positive finite number, or an inconsistent bitmap, leaves it as it is.
void apply(RGBABitmap &bitmap, double sigma);

/// `picture` blurred as `apply` does, in Format_RGBA8888_Premultiplied (sRGB) at its own size;
/// null when the picture is null or has a side below 1.
QImage blurred(const QImage &picture, double sigma);

} // namespace GaussianBlur
} // namespace brivel
