// SPDX-License-Identifier: MIT
#pragma once

#include "recipe/ThemeDock.h"

#include <QString>

namespace brivel {

/// The material family of a shelf surface as its edge treatment sees it, in this order.
enum class DockShelfSurface {
    Glass,
    Wood,
    Metal,
    Stone,
    Plain
};

/// The family a free-text material description names ("Brushed Steel with oak trim" → metal,
/// "oak/steel" → wood). The text is lower-cased and split into words at every character that is
/// not a Unicode letter or mark; the first word found in the glass, metal, stone or wood word
/// list (tested in that order) decides. Whole words only ("goldleaf" is no gold): `Plain` when no
/// word matches, the empty text included. Pure; any thread.
DockShelfSurface shelfSurfaceForMaterial(const QString &material);

/// The family of a shelf material: glass and neon are glass, wood wood, stone stone, metal and
/// bevel metal, parchment, paper and pixel plain.
DockShelfSurface shelfSurfaceForShelf(DockShelf shelf);

} // namespace brivel
