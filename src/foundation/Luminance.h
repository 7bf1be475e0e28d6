// SPDX-License-Identifier: MIT
#pragma once

namespace brivel {

/// WCAG 2 relative luminance of sRGB-encoded red, green and blue: each channel linearised
/// (c / 12.92 up to 0.04045, else ((c + 0.055) / 1.055)^2.4), then weighted 0.2126, 0.7152 and
/// 0.0722. Inputs are not clamped. White is 1, black 0.
double relativeLuminance(double red, double green, double blue);

/// WCAG 2 contrast ratio of two luminances, in either order: (lighter + 0.05) / (darker + 0.05),
/// from 1 (equal) to 21 (white on black).
double contrastRatio(double luminance, double otherLuminance);

/// The least contrast ratio at which text reads (WCAG AA, body text).
inline constexpr double readableContrast = 4.5;

} // namespace brivel
