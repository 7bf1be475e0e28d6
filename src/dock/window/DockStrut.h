// SPDX-License-Identifier: MIT
#pragma once

#include "platform/screens/EdgeInsets.h"
#include "platform/x11/X11Strut.h"

#include <QList>
#include <QRectF>

namespace brivel {

/// The strut that reserves `insets` (points) at the edges of `display` (points, Qt global
/// coordinates), measured from the edges of the root window that spans all `displays`, in
/// device pixels (points × `ratio`, at least 1), each running along the display's edge only. An
/// edge that another display lies beyond reserves nothing: a strut there would cut into that
/// display. Pure.
X11Strut dockStrutFor(const EdgeInsets &insets, const QRectF &display,
                      const QList<QRectF> &displays, double ratio);

/// `frame` less the space other clients reserve at its edges (their struts, `reservedAreas`,
/// points): what the Dock may measure the free band against without reading back its own strut.
QRectF frameLessReservedAreas(const QRectF &frame, const QList<QRectF> &reservedAreas);

} // namespace brivel
