// SPDX-License-Identifier: MIT
#pragma once

#include <QList>
#include <QRectF>
#include <QVariantMap>

#include <optional>

namespace brivel {

/// One look at the other apps' windows on screen.
struct WindowListReading
{
    /// The mapped windows of other clients, bottom to top. Each is a map as
    /// `WindowListOcclusion::covers` reads it: "layer" (0 for normal, dialog and utility
    /// windows; 1 for anything else: docks, panels, desktops, menus...), "alpha" (0…1, only
    /// when the window declares an opacity) and "bounds" ("X", "Y", "Width", "Height": the
    /// window's frame in points, Qt's global coordinates).
    QList<QVariantMap> windows;
    /// The space other clients reserve along the screen edges (their struts), as rectangles in
    /// points, Qt's global coordinates. Never our own windows' struts.
    QList<QRectF> reservedAreas;

    /// A window entry of `layer` at `bounds` (points), with "alpha" when given.
    static QVariantMap windowEntry(const QRectF &bounds, int layer,
                                   std::optional<double> alpha = std::nullopt);

    friend bool operator==(const WindowListReading &, const WindowListReading &) = default;
};

/// Where the Dock reads the window list. Main thread.
class WindowListSource
{
public:
    virtual ~WindowListSource() = default;

    /// The other apps' windows now; empty when the window system does not say.
    virtual WindowListReading read() = 0;
};

} // namespace brivel
