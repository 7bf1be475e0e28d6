// SPDX-License-Identifier: MIT
#pragma once

#include "userfiles/DesktopItem.h"
#include "foundation/PaintedImage.h"
#include "look/ThemedIcon.h"

#include <QList>
#include <QRectF>

#include <functional>
#include <optional>
#include <utility>

class QPainter;

namespace brivel {

struct DesktopStyle;

/// Draws one item's icon artwork into `frame` in `style`'s world.
using DesktopIconArtworkPainter =
    std::function<void(QPainter &, const DesktopItem &, const ThemedIcon &, const QRectF &frame,
                       const DesktopStyle &style)>;

/// The image that follows the pointer while desktop icons are dragged: the first three items'
/// artwork stacked (the first on top at the top left, each further one 0.08 × `iconSize` right
/// and down at 85 % opacity), and for more than one item a capsule in the top-right corner
/// counting all of them, filled with the Dock's accent colour (opaque) and lettered white or,
/// on a light accent, dark. The image is `extent` = `iconSize` + the offsets square, rendered at
/// `scale` (its device pixel ratio; the primary screen's, else 1). None for no items.
/// `artwork` draws each icon; unset, the icon's own image is drawn fitted into its frame.
/// Main thread.
std::optional<PaintedImage>
desktopDragPreviewImage(const QList<std::pair<DesktopItem, ThemedIcon>> &items,
                        const DesktopStyle &style, qreal scale,
                        const DesktopIconArtworkPainter &artwork = {});

/// The badge text colour of the drag image for a given accent: white made readable on it.
QColor desktopDragBadgeTextColor(const DesktopStyle &style);

} // namespace brivel
