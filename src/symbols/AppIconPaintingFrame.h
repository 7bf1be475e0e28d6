// SPDX-License-Identifier: MIT
#pragma once

#include "recipe/ThemeColor.h"
#include "symbols/ThemedIcon.h"

#include <QRectF>

#include <functional>

class QPainter;

namespace brivel {

/// The frame around an icon's content while that icon is being painted (its `painting`
/// activity), in the accent colour. For now it draws the content alone: the frame itself comes
/// with the app symbols. A painter value.
struct AppIconPaintingFrame
{
    using Content = std::function<void(QPainter &painter, const QRectF &rect)>;

    ThemedIcon icon;
    ThemeColor accent;
    Content content; // unset: nothing inside

    void paint(QPainter &painter, const QRectF &rect) const;
};

} // namespace brivel
