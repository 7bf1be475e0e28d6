// SPDX-License-Identifier: MIT
#pragma once

#include "dock/view/DockDragDestination.h"

#include <QWidget>

namespace brivel {

class Clock;
class DockPresentation;
class DockRootView;
class Sleeper;

/// The Dock panel's content view and its drag-and-drop destination: takes file drags and this
/// app's library pieces (see `DockDragDestination`) and shows the Dock's canvas (`DockRootView`)
/// over its whole area, which reports the shelf's frame to the presentation (in the window's
/// content coordinates, top-left origin). `clock` and `sleeper` time the canvas's animations and
/// must outlive the view. Main thread.
class DockHostingView final : public QWidget
{
    Q_OBJECT
public:
    DockHostingView(DockModel &model, DockPresentation &presentation, Clock &clock,
                    Sleeper &sleeper, QWidget *parent = nullptr);
    ~DockHostingView() override;

    /// Told true when a drag enters, false when it leaves and after every drop.
    void setOnDragActive(std::function<void(bool)> onDragActive);
    /// The operation last answered for the current drag; `Qt::IgnoreAction` when none.
    Qt::DropAction operation() const { return m_drops.operation(); }
    /// The canvas that draws the Dock; a child filling this view.
    DockRootView *rootView() const { return m_root; }
    /// Fits the canvas to this view's current size and lays the Dock out now, also while the
    /// panel is hidden.
    void layoutContent();

protected:
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    DockDragDestination m_drops;
    DockRootView *m_root = nullptr;
};

} // namespace brivel
