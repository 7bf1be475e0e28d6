// SPDX-License-Identifier: MIT
#pragma once

#include <QWidget>

#include <functional>

class QKeyEvent;

namespace brivel {

/// One display's desktop window: frameless, at the display's frame, under every app window
/// (`_NET_WM_WINDOW_TYPE_DESKTOP` on X11, on every desktop, out of task bars and pagers), shown
/// without taking the focus. A key press that no text field takes goes to `keyHandler` first.
/// Made only by the display coordinator. Main thread only.
class DesktopWindow final : public QWidget
{
    Q_OBJECT
public:
    /// The window level of the desktop icons, and the one under them for while the file manager
    /// draws its own icons. Kept as numbers only: X11 stacks desktop windows by their type.
    static constexpr int desktopIconLevel = -2147483603;
    static constexpr int underFileManagerIconsLevel = desktopIconLevel - 1;

    using KeyHandler = std::function<bool(const QKeyEvent &)>;

    DesktopWindow(const QRect &frame, int level);
    ~DesktopWindow() override;

    int level() const { return m_level; }
    void setLevel(int level) { m_level = level; }
    void setKeyHandler(KeyHandler handler) { m_keyHandler = std::move(handler); }
    /// Puts `content` (taking ownership) over the whole window.
    void setContent(QWidget *content);

    /// Shows the window at its place in the stack without activating it, asking for the desktop
    /// role again first (window managers forget it on every unmap). Hiding is `hide()`, which
    /// unmaps it.
    void orderFront();
    /// Makes the native window and its pixel memory now, for a showing a moment later.
    void prepareToShow();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    KeyHandler m_keyHandler;
    int m_level;
};

} // namespace brivel
