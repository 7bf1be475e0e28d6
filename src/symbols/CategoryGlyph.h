// SPDX-License-Identifier: MIT
#pragma once

#include "recipe/ThemePalette.h"
#include "style/AppSymbolCategory.h"

#include <QImage>

namespace brivel {

/// The drawn fallback picture of `category` in a world of `palette`, 256 × 256 pixels: a disc of
/// the palette's surface (opaque), a ring of its accent inside the disc's edge, and the category's
/// symbol (resources/glyphs/{categoryGlyphName}.svg) 107.52 pixels high, centred, in the accent
/// moved to a contrast of at least 4.5:1 against the disc. A symbol that cannot be drawn leaves
/// disc and ring. The null image only when no bitmap can be made. Any thread.
QImage drawCategoryGlyph(AppSymbolCategory category, const ThemePalette &palette);

} // namespace brivel
