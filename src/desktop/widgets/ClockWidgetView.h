// SPDX-License-Identifier: MIT
#pragma once

#include "look/DesktopStyle.h"

#include <QWidget>

namespace brivel {

class ClockWidgetContent;
class ThemedWidgetSurface;
class Timeline;

/// The clock face on a themed surface of its own, the body `widgetSize` of the style and the
/// widget as large as body and shadow. Main thread.
class ClockWidgetView final : public QWidget
{
    Q_OBJECT
public:
    /// `timeline` as for ClockWidgetContent.
    explicit ClockWidgetView(Timeline *timeline, QWidget *parent = nullptr);

    /// Hands the style to surface and face and sizes the body to its `widgetSize`.
    void setStyle(const DesktopStyle &style);
    const DesktopStyle &style() const;
    /// Places the view so that the surface's body covers `body` (parent coordinates); the body
    /// keeps the style's `widgetSize`, centred on `body` when the two differ.
    void placeBody(const QRectF &body);

    ThemedWidgetSurface *surface() const { return m_surface; }
    ClockWidgetContent *content() const { return m_content; }

private:
    ClockWidgetContent *m_content = nullptr;
    ThemedWidgetSurface *m_surface = nullptr;
};

} // namespace brivel
