// SPDX-License-Identifier: MIT
#pragma once

#include <QRectF>
#include <QString>

#include <variant>

namespace brivel {

/// A window as the minimized-windows tracker describes it. Equal when all four fields are equal.
struct VisibleWindow
{
    QString id; // the same identifier as the minimized window's
    qint32 processIdentifier = 0;
    QString title;
    QRectF frame; // global screen coordinates, top-left origin

    friend bool operator==(const VisibleWindow &, const VisibleWindow &) = default;
};

/// An event of a window shown in the Dock: it is leaving the user's view, or it closed.
struct DockWindowEvent
{
    struct LeavingView
    {
        VisibleWindow window;
        friend bool operator==(const LeavingView &, const LeavingView &) = default;
    };
    struct Closed
    {
        QString windowID;
        friend bool operator==(const Closed &, const Closed &) = default;
    };

    std::variant<LeavingView, Closed> event;

    friend bool operator==(const DockWindowEvent &, const DockWindowEvent &) = default;
};

} // namespace brivel
