// SPDX-License-Identifier: MIT
#pragma once

#include "look/DockStyle.h"

#include <cstdint>

namespace brivel {

class ShelfCanvas;
class SplitMix64;

/// Paints the surface of the Dock's shelf for a style's `shelf` material, coloured from its
/// `shelfColor`, `trimColor` and `accentColor`, into the rectangle (0, 0, length, thickness) of a
/// canvas: x along the shelf, y across it, the top edge at y = 0 (turn the canvas first for a
/// vertical Dock). Textured materials (wood, stone, parchment, paper) take their variety from a
/// generator restarted from one fixed seed, so the same style and size always give the same
/// picture; glass, metal, neon, pixel and bevel draw nothing at random. Wood grain and knots and
/// stone speckles may reach a few points past the rectangle: callers clip to the shelf's shape.
/// A length or thickness that is NaN, infinite or negative draws nothing. A plain value; keeps
/// nothing between calls.
class DockShelfPainter
{
public:
    /// The generator's seed: the ASCII bytes "DockDein" read as a little-endian integer.
    static constexpr std::uint64_t kSeed = 0x6E6965446B636F44ULL;

    DockShelfPainter(const DockStyle &style, double length, double thickness);

    /// Paints `style.shelf`'s surface with a generator of its own.
    void paint(ShelfCanvas &canvas) const;
    /// Paints `style.shelf`'s surface; the textured materials restart `generator` from kSeed and
    /// draw from it, the others leave it untouched.
    void paint(ShelfCanvas &canvas, SplitMix64 &generator) const;

    void paintGlass(ShelfCanvas &canvas) const;
    /// The textured materials: each restarts `generator` from kSeed, then draws from it.
    void paintWood(ShelfCanvas &canvas, SplitMix64 &generator) const;
    void paintStone(ShelfCanvas &canvas, SplitMix64 &generator) const;
    void paintParchment(ShelfCanvas &canvas, SplitMix64 &generator) const;
    void paintPaper(ShelfCanvas &canvas, SplitMix64 &generator) const;
    void paintMetal(ShelfCanvas &canvas) const;
    void paintNeon(ShelfCanvas &canvas) const;
    void paintPixel(ShelfCanvas &canvas) const;
    void paintBevel(ShelfCanvas &canvas) const;
    /// The ledge shared by wood and stone: a shaded lower band under a light line at 0.76 of the
    /// thickness, and a dark line along the bottom edge, derived from `color`.
    void paintLedgeLip(ShelfCanvas &canvas, const ThemeColor &color) const;

    /// The pixel surface's block size for a thickness: thickness / 22 rounded (halves away from
    /// zero), at least 2.
    static double pixelStep(double thickness);

    const DockStyle &style() const { return m_style; }
    double length() const { return m_length; }
    double thickness() const { return m_thickness; }

private:
    bool drawable() const;
    /// Fills the whole surface with `shelfColor` at alpha 1 and returns that colour.
    ThemeColor paintOpaqueBase(ShelfCanvas &canvas) const;

    DockStyle m_style;
    double m_length;
    double m_thickness;
};

} // namespace brivel
