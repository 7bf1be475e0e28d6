// SPDX-License-Identifier: MIT
#pragma once

#include "desktop/items/DesktopGridLayout.h"
#include "desktop/widgets/WidgetPlacement.h"

#include <QHash>
#include <QRectF>
#include <QString>
#include <QUuid>

#include <optional>

namespace brivel {

/// Where things go on one display's desktop, in the window's coordinates (origin top-left): the
/// icon grid, the widgets' area and frames, the room kept for the Rare Zida, the key under which
/// widget positions are stored, and the band of columns the icons fill.
struct DesktopSceneLayout
{
    DesktopGridLayout grid;
    WidgetPlacement placement;
    QHash<QUuid, QRectF> widgetFrames;
    std::optional<QRectF> pillFrame;
    QString display;
    std::optional<QRectF> iconColumn;
};

} // namespace brivel
