// SPDX-License-Identifier: MIT
#pragma once

#include "desktop/items/DesktopGridLayout.h"
#include "desktop/layer/DesktopLayerContext.h"
#include "desktop/layer/DesktopLayerDisplays.h"
#include "platform/screens/ScreenGeometry.h"

#include <QObject>

#include <map>
#include <memory>
#include <optional>

class QKeyEvent;

namespace brivel {

class DesktopWindow;
class DesktopWindowModel;
class ScreenSource;

/// Exactly one desktop window and window model per display of `screens`, keyed by display
/// number; the first screen is the primary display, the only one that handles desktop keys.
/// Windows follow the screens once observed (screen changes and wakes) and are shown or hidden
/// all at once, those made later included. `screens` and the context's collaborators must
/// outlive it. Main thread only.
class DesktopDisplays final
    : public QObject
    , public DesktopLayerDisplays
{
    Q_OBJECT
public:
    DesktopDisplays(ScreenSource &screens, DesktopLayerContext context, QObject *parent = nullptr);
    ~DesktopDisplays() override;

    bool isObserving() const override;
    void observe() override;
    /// Drops the windows of displays that are gone (logging each), updates the others (logging
    /// changed geometry and primary flags) and adds windows for new displays, in screen order.
    void reconcile() override;
    void prepareToShow() override;
    void setVisible(bool visible) override;
    void teardown() override;
    /// Stores the value and moves every window under the file manager's icons (or back) when it
    /// changed, logging it.
    void setFileManagerDrawsIcons(bool draws) override;

    bool isVisible() const { return m_isVisible; }
    bool fileManagerDrawsIcons() const { return m_fileManagerDrawsIcons; }
    /// What every window of the coordinator is made with.
    const DesktopLayerContext &context() const { return m_context; }
    /// The window and model of `displayID`; null when it has none.
    DesktopWindow *window(quint32 displayID) const;
    DesktopWindowModel *model(quint32 displayID) const;
    /// The display numbers that have a window, ascending.
    QList<quint32> displays() const;
    /// The grid of the first primary model's scene layout, with its fitted current style; none
    /// without a primary display.
    std::optional<DesktopGridLayout> primaryGridLayout() const;

    /// The window's key handler: on the primary display's window, runs the desktop command the
    /// key stands for through the item actions and answers true; false otherwise.
    bool handleKey(const DesktopWindowModel &model, const QKeyEvent &event) const;

private:
    struct Display
    {
        std::unique_ptr<DesktopWindowModel> model;
        std::unique_ptr<DesktopWindow> window; // declared last: goes first, before its model
    };

    void addWindow(const ScreenGeometry &geometry, bool primary);
    void updateWindow(Display &display, const ScreenGeometry &geometry, bool primary);
    void removeWindow(quint32 displayID);

    ScreenSource &m_screens;
    DesktopLayerContext m_context;
    std::map<quint32, Display> m_displays;
    QMetaObject::Connection m_observer;
    bool m_isVisible = false;
    bool m_isDebugOverlayVisible = false;
    bool m_fileManagerDrawsIcons = false;
};

} // namespace brivel
