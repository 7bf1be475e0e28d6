// SPDX-License-Identifier: MIT
#pragma once

#include <QImage>

#include <vector>

namespace brivel {

struct RGBABitmap;

/// Gaussian blur of a picture's premultiplied RGBA, for glows, blooms and soft shadows. Pixels
/// outside the picture count as transparent, so paint near an edge fades out there instead of
/// piling up, and the kernel's weights sum to 1 over its whole length (about 3 sigma each side),
/// inside the picture or not. Pure; any thread, several at once.
namespace GaussianBlur {

/// One side of the kernel `apply` blurs with: the weights of taps 0 … reach, normalised over
/// the whole kernel (about 3 sigma each side, both sides counted) so that they sum to 1 with
/// the other side's. Taps past `maxReach` only ever meet transparent pixels and are left out.
/// Empty for a sigma that is not a positive finite number.
std::vector<float> weights(double sigma, int maxReach);

/// Blurs `bitmap` in place with standard deviation `sigma` pixels. A sigma that is not a
/// positive finite number, or an inconsistent bitmap, leaves it as it is.
void apply(RGBABitmap &bitmap, double sigma);

/// `picture` blurred as `apply` does, in Format_RGBA8888_Premultiplied (sRGB) at its own size;
/// null when the picture is null or has a side below 1.
QImage blurred(const QImage &picture, double sigma);

} // namespace GaussianBlur
} // namespace brivel
