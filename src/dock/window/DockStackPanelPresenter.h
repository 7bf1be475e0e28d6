// SPDX-License-Identifier: MIT
#pragma once

#include "look/DesktopStyle.h"
#include "dock/view/DockStackPresenting.h"

#include <QObject>
#include <QPointer>

#include <functional>

namespace brivel {

class DockIconProvider;
class DockPanel;
class GlobalMouseMonitor;

/// Shows folder stacks in a `DockPanel` beside their tile: a new panel per stack, sized to the
/// stack view, clamped to the tile's screen, dropped when hidden. While one shows, a press of a
/// mouse button in any of this app's windows other than a `DockPanel`, or (through `mouse`)
/// anywhere on the screen outside the stack and the Dock's panels, reports `onClickOutside`
/// once; the press still goes on. The style, icon provider and monitor must outlive it. Main
/// thread.
class DockStackPanelPresenter
    : public QObject
    , public DockStackPresenting
{
    Q_OBJECT
public:
    /// `style` gives the current desktop style; a shown stack keeps the one it was built with.
    /// `mouse` is started while a stack shows; without one, presses in other apps' windows
    /// leave the stack open.
    DockStackPanelPresenter(std::function<const DesktopStyle &()> style, DockIconProvider &icons,
                            GlobalMouseMonitor *mouse = nullptr, QObject *parent = nullptr);
    ~DockStackPanelPresenter() override;

    /// Told with an item's URL, or the folder's for "Open in Files", when one is clicked.
    std::function<void(const QUrl &)> onOpen;
    /// Told when a mouse button goes down outside the stack and the Dock's panels.
    std::function<void()> onClickOutside;

    void show(const DockStackRequest &request) override;
    void hide() override;

    /// The shown panel; null when none shows.
    DockPanel *panel() const { return m_panel; }
    /// What the shown stack was built from; meaningful only while `panel` is set.
    const DockStackRequest &request() const { return m_request; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    /// A press anywhere on the screen, from the global monitor.
    void screenPressed(const QPoint &globalPosition);
    /// Reports `onClickOutside` once for all the reports of one press, after it went on.
    void reportOutside();

    std::function<const DesktopStyle &()> m_style;
    DockIconProvider &m_icons;
    GlobalMouseMonitor *m_mouse = nullptr;
    QMetaObject::Connection m_mouseConnection;
    DesktopStyle m_shownStyle; // what the shown stack was built with
    DockStackRequest m_request;
    QPointer<DockPanel> m_panel;
    bool m_outsidePending = false;
};

} // namespace brivel
