// SPDX-License-Identifier: MIT
#pragma once

#include <QImage>
#include <QRectF>

#include <optional>

/// Pixel measurements of a painted light's lit and unlit renderings: whether a picture already
/// looks lit, whether two renderings line up, how much the lit one brightens, and the emission,
/// bloom and source rectangle derived from them. Pictures come from outside: a null, too small
/// or mismatched picture gives the empty result, never a read past its pixels. Every function is
/// pure and may run on any thread, several at once.
namespace brivel::LightStrength {

/// Shares of bright pixels among the solid (alpha ≥ 0.9) and the soft (alpha 0.06…0.6) pixels.
struct Share
{
    double solid = 0;
    double soft = 0;
    friend bool operator==(const Share &, const Share &) = default;
};

/// The overlap of two renderings' opaque pixels unshifted, and the whole-pixel shift of the
/// second that would fit clearly better ((0, 0) when none does).
struct Comparison
{
    double overlap = 0;
    double shiftX = 0;
    double shiftY = 0;
    friend bool operator==(const Comparison &, const Comparison &) = default;
};

/// Mean luma of the most brightened samples, in the lit and in the unlit rendering.
struct Means
{
    double lit = 0;
    double unlit = 0;
    friend bool operator==(const Means &, const Means &) = default;
};

/// What the light adds (premultiplied, transparent where it adds nothing) and the noise floor
/// subtracted from every channel first.
struct Emission
{
    QImage picture;
    double floor = 0;
};

/// Bright shares of `picture`: solid pixels that are bright (max channel ≥ 0.9) and saturated
/// (≥ 0.35), soft pixels with max channel ≥ 0.45. (0, 0) for a null picture or no such pixels.
Share brightShare(const QImage &picture);

/// How the opaque pixels (alpha ≥ 230) of two renderings of one object overlap, on every second
/// column and row, and the shift within ±8 pixels that beats the unshifted overlap by more than
/// 0.01. None when the sizes differ or a picture is null.
std::optional<Comparison> compareRenderings(const QImage &first, const QImage &second);

/// Mean luma of the lit and unlit pixels at the samples (every second column and row, alpha ≥
/// 229 in both) that brighten most: the top 8 %, at least 24 (all when fewer). None when the
/// sizes differ, a picture is null or no sample is opaque in both.
std::optional<Means> measure(const QImage &lit, const QImage &unlit);

/// The light's emission: per channel, how much the lit rendering is brighter than the unlit
/// one above the painting noise (floor at least 0.04), rescaled to 0…1. None when the sizes
/// differ or a picture is null.
std::optional<Emission> differenceImage(const QImage &lit, const QImage &unlit);

/// `base` with `emission` (stretched over it) added channel by channel, at the base's size.
/// Null when either picture is null.
QImage addingEmission(const QImage &emission, const QImage &base);

/// The emission's brightest parts (luma ≥ 0.6 × the peak) softly blurred, at the emission's
/// size. Null for a null or all-black emission.
QImage bloomImage(const QImage &emission);

/// Where the light comes from: the box of the emission's pixels with luma ≥ 0.5 × the peak, in
/// fractions of the picture (top-left origin). None for a null or all-black emission.
std::optional<QRectF> sourceRect(const QImage &emission);

} // namespace brivel::LightStrength
