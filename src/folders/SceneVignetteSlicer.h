// SPDX-License-Identifier: MIT
#pragma once

#include "style/RecipeCoding.h"

#include <QImage>
#include <QList>
#include <QMap>
#include <QRect>

#include <array>
#include <optional>
#include <utility>
#include <variant>

namespace brivel {

/// Cuts a sheet of painted scenes into its cells and decides which cells hold a usable painting:
/// each painting must sit inside a bright, even off-white border of its own cell, be neither flat
/// nor empty, and not repeat a painting already taken. Every measurement is made on small
/// resampled copies (128², 32², 16², 9 × 8). Pure functions: nothing throws or logs, any thread.
namespace SceneVignetteSlicer {

/// Why a cell was rejected. Raw values "blank", "duplicate", "bleeds".
enum class CellIssue {
    Blank,
    Duplicate,
    Bleeds
};

/// A colour sample, each channel in 0…1.
struct RGB
{
    double red = 0;
    double green = 0;
    double blue = 0;

    friend bool operator==(const RGB &, const RGB &) = default;
};

/// A picture's difference hash and its 16 × 16 luminance layout (row-major, 256 values).
struct Fingerprint
{
    quint64 hash = 0;
    QList<double> layout;

    friend bool operator==(const Fingerprint &, const Fingerprint &) = default;
};

/// The accepted pictures (384 pixels square, in cell order), the cell index of each
/// (row × columns + column), the rejected cells and the accepted pictures' fingerprints.
struct SliceResult
{
    QList<QImage> images;
    QList<int> cells;
    QMap<int, CellIssue> issues;
    QList<Fingerprint> prints;
};

/// An accepted cell: the painted square and its fingerprint.
struct CellPicture
{
    QImage picture;
    Fingerprint print;
};

/// Side in pixels at which accepted pictures are stored.
inline constexpr int storedPixels = 384;

/// Cuts `sheet` into columns × rows cells (integer cell sizes; the remainder at the right and
/// bottom belongs to no cell) and checks each against `known` and the cells accepted before it.
/// Zero columns or rows give an empty result; an unusable sheet lists every cell as blank.
SliceResult slice(const QImage &sheet, int columns, int rows, const QList<Fingerprint> &known);
/// The painted square inside the off-white border of `image`, in its pixel coordinates, and the
/// number of sides (0–4) on which a border was found; none when no square is left.
std::optional<std::pair<QRect, int>> innerSquare(const QImage &image);
/// `image` drawn into side × side pixels (aspect not kept); none when that cannot be made.
std::optional<QImage> resized(const QImage &image, int side);
/// The cell's picture and fingerprint, or why the cell is rejected.
std::variant<CellPicture, CellIssue> checkCell(const QRect &cell, const QImage &sheet,
                                               const QList<Fingerprint> &prints);
/// True when two fingerprints show the same painting: hashes differing in fewer than 11 bits, or
/// layouts of the same non-zero length correlating above 0.92.
bool alike(const Fingerprint &a, const Fingerprint &b);
/// The picture's fingerprint; none when it cannot be made.
std::optional<Fingerprint> fingerprint(const QImage &image);
/// 64-bit difference hash of the 9 × 8 luminance map; first comparison in the top bit.
std::optional<quint64> differenceHash(const QImage &image);
/// Contrast (95th minus 5th luminance percentile) and coverage (share of samples farther than
/// 0.1 from the median colour) of the 32 × 32 samples.
std::optional<std::pair<double, double>> contentMeasures(const QImage &image);
/// width × height luminances (0.2126 R + 0.7152 G + 0.0722 B), row-major.
std::optional<QList<double>> luminance(const QImage &image, int width, int height);
/// The image scaled to width × height, each pixel's premultiplied channels in 0…1, row-major.
std::optional<QList<RGB>> rgbSamples(const QImage &image, int width, int height);
/// Pearson correlation; 0 for lists of different or zero length or without spread.
double correlation(const QList<double> &a, const QList<double> &b);
/// Population standard deviation; 0 for an empty list.
double standardDeviation(const QList<double> &values);

} // namespace SceneVignetteSlicer

template<>
struct EnumRawValues<SceneVignetteSlicer::CellIssue>
{
    static constexpr std::array values{
        std::pair{SceneVignetteSlicer::CellIssue::Blank, "blank"},
        std::pair{SceneVignetteSlicer::CellIssue::Duplicate, "duplicate"},
        std::pair{SceneVignetteSlicer::CellIssue::Bleeds, "bleeds"}};
};

} // namespace brivel
