// SPDX-License-Identifier: MIT
#pragma once

#include <QPainterPath>
#include <QRectF>

namespace brivel {

/// The outline of a scene folder: a rounded front panel, with the folder's tab on its upper
/// left when `showsTab`. Every length is a fraction of the smaller side of the rectangle it is
/// fitted to, measured from that rectangle's top-left corner.
struct FolderSilhouette
{
    bool showsTab = true;

    /// The front panel alone: 0.015 s from the left, 0.97 s wide, from 0.2 s (0.1 s without the
    /// tab) down to 0.93 s.
    QRectF frontPanel(const QRectF &rect) const;
    /// Corner radius of the front panel: 0.045 s.
    static double cornerRadius(const QRectF &rect);
    /// The closed outline (panel united with the tab, non-zero fill); empty for an empty or
    /// non-finite rectangle.
    QPainterPath path(const QRectF &rect) const;

    friend bool operator==(const FolderSilhouette &, const FolderSilhouette &) = default;
};

} // namespace brivel
