// SPDX-License-Identifier: MIT
#pragma once

#include "desktop/layer/DesktopLayerContext.h"
#include "desktop/layer/DesktopSceneLayout.h"
#include "look/DesktopStyle.h"
#include "platform/screens/ScreenGeometry.h"
#include "living/LivingLayout.h"

#include <QObject>
#include <QString>

namespace brivel {

/// The state of one display's desktop window: its geometry, whether it is the primary display
/// (the only one with icons, widgets and the Rare Zida) and the shared collaborators. Computes
/// the display's scene layout, the style fitted to the number of Desktop items and the living
/// wallpapers' layout; each is computed afresh from the collaborators' current values. Made and
/// dropped with its window by the display coordinator. Main thread only.
class DesktopWindowModel final : public QObject
{
    Q_OBJECT
public:
    DesktopWindowModel(const ScreenGeometry &geometry, bool isPrimary, bool isDebugOverlayVisible,
                       int windowLevel, DesktopLayerContext context, QObject *parent = nullptr);

    const ScreenGeometry &geometry() const { return m_geometry; }
    /// Notifies only when display number, frame or visible frame differ.
    void setGeometry(const ScreenGeometry &geometry);
    bool isPrimary() const { return m_isPrimary; }
    void setPrimary(bool primary);
    bool isDebugOverlayVisible() const { return m_isDebugOverlayVisible; }
    void setDebugOverlayVisible(bool visible);
    /// The window's level when it was made.
    int windowLevel() const { return m_windowLevel; }
    const DesktopLayerContext &context() const { return m_context; }

    /// The number of Desktop items the primary display shows: 0 while the file manager draws its
    /// own icons.
    qsizetype itemCount() const;
    /// `style` unchanged unless this is the primary display and its grid has fewer free slots
    /// than items: then icon, cell and gap shrink by steps of 0.9 until the grid holds them all,
    /// never below 0.9¹⁰ of the icon size (that last step is taken untested).
    DesktopStyle fittedStyle(const DesktopStyle &style) const;
    DesktopSceneLayout sceneLayout(const DesktopStyle &style) const;
    LivingLayout livingLayout(const DesktopStyle &style) const;

    /// How far below the top of its cell an icon reaches with its name, floating or below it
    /// (the lines the style allows and the name's shadow): the grid keeps that much of its last
    /// row above the Dock.
    static double iconReach(const DesktopStyle &style);

    /// The key widget positions of `displayID` are stored under: a name-based UUID of the
    /// display's EDID manufacturer, model and serial number when Qt knows all three, else the
    /// display number in decimal.
    static QString displayKey(quint32 displayID);

Q_SIGNALS:
    void geometryChanged();
    void isPrimaryChanged(bool primary);
    void isDebugOverlayVisibleChanged(bool visible);

private:
    EdgeInsets dockInsets() const;
    /// The icon grid of `style` over the usable area, before widgets and the pill reserve any of it.
    DesktopGridLayout bareGrid(const DesktopStyle &style) const;

    ScreenGeometry m_geometry;
    bool m_isPrimary;
    bool m_isDebugOverlayVisible;
    int m_windowLevel;
    DesktopLayerContext m_context;
};

} // namespace brivel
