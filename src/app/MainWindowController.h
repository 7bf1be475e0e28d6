// SPDX-License-Identifier: MIT
#pragma once

#include "platform/screens/ScreenGeometry.h"

#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QSize>
#include <QRectF>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class QTimer;
class QWidget;

namespace brivel {

class AppNotifications;
class DesktopRevealController;
class DockReservation;
class MainWindowZoom;
class ScreenSource;
class ScrollingWindowContent;
class Preferences;
class WindowFrameAutosave;

/// Keeps the main window ("Brivel"): an ordinary window whose content, the home view, scrolls
/// when the window is shorter than it. The window stays inside its screen's usable area (the
/// visible frame less what the Brivel Dock reserves there): it is moved back in once a move or
/// resize by the user has come to rest, when it is shown, when the screens change and when the
/// Dock's reservation changes, never while it is full screen. Its maximise fills that area. Its
/// frame is saved under "BrivelMainWindow" (`WindowFrameAutosave`) and restored, then moved
/// inside, when the controller is made; without a saved frame the window is fitted to its content
/// and centred. Sign-in requests bring it forward. Closing only hides it. Main thread.
class MainWindowController final : public QObject
{
    Q_OBJECT
public:
    /// The user-defaults key of the window's frame.
    static const QString frameKey;
    /// The content's default and minimum size.
    static constexpr int kMinimumContentWidth = 560;
    static constexpr int kMinimumContentHeight = 420;

    struct Parts
    {
        /// The window's content (the `HomeView`); owned by the window from now on.
        QWidget *content = nullptr;
        DockReservation *reservation = nullptr;
        ScreenSource *screens = nullptr;
        Preferences *defaults = nullptr;
        AppNotifications *notifications = nullptr;
        /// Whether the content shows the first-wish screen. Only its changes matter: see
        /// `firstWishMayHaveChanged`. Unset: never.
        std::function<bool()> isFirstWish;
        /// The desktop's reveal (Show Desktop), under which the window manager keeps the window
        /// hidden however often it is asked forward; left before the window shows. May be null.
        DesktopRevealController *reveal = nullptr;
    };

    /// Every part but `isFirstWish` is required; all but the content must outlive the controller.
    explicit MainWindowController(Parts parts, QObject *parent = nullptr);
    ~MainWindowController() override;

    QWidget *window() const { return m_window.get(); }
    ScrollingWindowContent *scrollingContent() const { return m_scrolling; }

    /// Leaves a revealed desktop, moves the window into the usable area, shows it (un-minimised)
    /// and brings it to the front with the keyboard focus.
    void show();
    /// The part of the window's screen (the primary screen when the screen source does not know
    /// it) left by the panels and by the Dock's reservation for that display, in global
    /// coordinates; none without screens.
    std::optional<QRectF> usableArea() const;
    /// Sizes the window to its content's size hint: at least 560 × 420, at most the usable area
    /// less the title bar; then keeps it inside. Nothing without a usable area.
    void fitToContent();
    /// Moves and shrinks the window's frame into the usable area (it never grows here). Nothing
    /// while full screen or without a usable area.
    void clampIntoArea();
    /// Call when what `isFirstWish` reads may have changed (the account's phase, the first-run
    /// record): the window is fitted to its content when the answer changed, unless full screen.
    void firstWishMayHaveChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void keepMinimumWithin(const QRectF &area);
    std::optional<ScreenGeometry> windowScreen() const;
    void centre();
    void startSettling(bool centres);
    void fitWhileSettling();
    void followSettlingContent();

    DockReservation &m_reservation;
    ScreenSource &m_screens;
    std::function<bool()> m_isFirstWish;
    DesktopRevealController *m_reveal = nullptr;
    bool m_showsFirstWish = false;
    bool m_isPlacing = false;
    bool m_fitsWhenFirstShown = false;
    static constexpr std::chrono::milliseconds kSettlingStep{40};
    static constexpr std::chrono::milliseconds kSettlingTime{1500};
    /// How soon after its showing a size the window was never given is taken for the user's.
    static constexpr std::chrono::milliseconds kNoUserResizeYet{400};
    QTimer *m_settleTimer = nullptr;
    QElapsedTimer m_settling;
    QSize m_settledHint;
    /// Every size the window was given while settling, the latest last: the window system may
    /// still answer with an earlier one, which is no resize of the user's.
    QList<QSize> m_settledSizes;
    bool m_centresWhileSettling = true;
    std::unique_ptr<QWidget> m_window;
    ScrollingWindowContent *m_scrolling = nullptr;
    MainWindowZoom *m_zoom = nullptr;
    std::unique_ptr<WindowFrameAutosave> m_frameAutosave;
};

} // namespace brivel
