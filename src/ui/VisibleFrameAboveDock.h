// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>
#include <QRectF>

#include <optional>

class QScreen;
class QWidget;

namespace brivel {

/// The first screen, in the screen list's order, whose frame holds the pointer (left and top
/// edges in, right and bottom edges out); the primary screen when none does.
QScreen *pointerScreen();

/// The part of `screen`'s visible frame (the pointer's screen when none) that the app's visible
/// `DockPanel`s leave free (`dockFreeRect`); none only when there is no screen at all. Windows
/// place themselves in it so that they open clear of the Dock. Main thread.
std::optional<QRectF> visibleFrameAboveDock(QScreen *screen = nullptr);

/// Gives `window` the frame `frame` (title bar and borders included, as `frameGeometry`),
/// rounded outwards to whole points.
void setWindowFrame(QWidget &window, const QRectF &frame);

/// Fits a window into `visibleFrameAboveDock` of its screen with `clampedWindowFrame` each time
/// it is shown, after its own placement (on the next turn of the event loop), and once more when
/// the window manager has framed it; later moves of the Dock do not refit it. Made a child of
/// the window it watches. Main thread.
class KeepsAboveDock final : public QObject
{
    Q_OBJECT
public:
    explicit KeepsAboveDock(QWidget *window);

    /// Fits `window` now; nothing when it already lies inside or there is no screen.
    static void fit(QWidget *window);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool m_awaitsFrame = false; // shown, and not yet fitted with the window manager's frame
};

} // namespace brivel
