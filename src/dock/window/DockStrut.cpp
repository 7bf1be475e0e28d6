// SPDX-License-Identifier: MIT
#include "dock/window/DockStrut.h"

#include <algorithm>
#include <cmath>

namespace brivel {

namespace {

enum class StrutEdge {
    Top,
    Left,
    Bottom,
    Right
};

bool strutEdgeIsShared(StrutEdge edge, const QRectF &display, const QList<QRectF> &displays)
{
    return std::any_of(displays.cbegin(), displays.cend(), [&](const QRectF &other) {
        if (other == display)
            return false;
        const bool acrossX = other.left() < display.right() && other.right() > display.left();
        const bool acrossY = other.top() < display.bottom() && other.bottom() > display.top();
        switch (edge) {
        case StrutEdge::Top:
            return acrossX && other.bottom() <= display.top();
        case StrutEdge::Bottom:
            return acrossX && other.top() >= display.bottom();
        case StrutEdge::Left:
            return acrossY && other.right() <= display.left();
        case StrutEdge::Right:
            return acrossY && other.left() >= display.right();
        }
        return false;
    });
}

quint32 strutPixels(double points, double ratio)
{
    return points > 0 ? quint32(std::ceil(points * ratio - 1e-9)) : 0;
}

} // namespace

X11Strut dockStrutFor(const EdgeInsets &insets, const QRectF &display,
                      const QList<QRectF> &displays, double ratio)
{
    const double r = ratio > 1 ? ratio : 1.0;
    QRectF root = display;
    for (const QRectF &other : displays)
        root = root.united(other);
    // The root window's origin is the top-left of all displays.
    const double left = (display.left() - root.left()) * r;
    const double top = (display.top() - root.top()) * r;
    const double right = (root.right() - display.right()) * r;
    const double bottom = (root.bottom() - display.bottom()) * r;
    const quint32 firstX = quint32(std::lround(left));
    const quint32 lastX = quint32(std::lround(left + display.width() * r)) - 1;
    const quint32 firstY = quint32(std::lround(top));
    const quint32 lastY = quint32(std::lround(top + display.height() * r)) - 1;

    X11Strut strut;
    if (insets.top > 0 && !strutEdgeIsShared(StrutEdge::Top, display, displays)) {
        strut.top = quint32(std::lround(top)) + strutPixels(insets.top, r);
        strut.topStartX = firstX;
        strut.topEndX = lastX;
    }
    if (insets.bottom > 0 && !strutEdgeIsShared(StrutEdge::Bottom, display, displays)) {
        strut.bottom = quint32(std::lround(bottom)) + strutPixels(insets.bottom, r);
        strut.bottomStartX = firstX;
        strut.bottomEndX = lastX;
    }
    if (insets.leading > 0 && !strutEdgeIsShared(StrutEdge::Left, display, displays)) {
        strut.left = quint32(std::lround(left)) + strutPixels(insets.leading, r);
        strut.leftStartY = firstY;
        strut.leftEndY = lastY;
    }
    if (insets.trailing > 0 && !strutEdgeIsShared(StrutEdge::Right, display, displays)) {
        strut.right = quint32(std::lround(right)) + strutPixels(insets.trailing, r);
        strut.rightStartY = firstY;
        strut.rightEndY = lastY;
    }
    return strut;
}

QRectF frameLessReservedAreas(const QRectF &frame, const QList<QRectF> &reservedAreas)
{
    double top = frame.top();
    double left = frame.left();
    double bottom = frame.bottom();
    double right = frame.right();
    for (const QRectF &area : reservedAreas) {
        const QRectF part = area.intersected(frame);
        if (part.isEmpty())
            continue;
        // A strut runs along one edge: the longer side lies on it.
        const bool alongX = part.width() >= part.height();
        if (alongX && part.bottom() >= frame.bottom())
            bottom = std::min(bottom, part.top());
        else if (alongX && part.top() <= frame.top())
            top = std::max(top, part.bottom());
        else if (!alongX && part.left() <= frame.left())
            left = std::max(left, part.right());
        else if (!alongX && part.right() >= frame.right())
            right = std::min(right, part.left());
    }
    return QRectF(QPointF(left, top), QPointF(std::max(left, right), std::max(top, bottom)));
}

} // namespace brivel
