// SPDX-License-Identifier: MIT
#include "ui/DockPanel.h"

#include "platform/x11/X11WindowType.h"
#include "ui/WindowTranslucency.h"

#include <QApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QWindow>

#include <algorithm>

namespace brivel {

DockPanel::DockPanel(QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus
                          | Qt::NoDropShadowWindowHint)
{
    // Bypassing the window manager would keep it from reserving the panel's strut and from
    // stacking it among the docks; the dock type gets the placement as asked instead.
    setAttribute(Qt::WA_X11NetWmWindowTypeDock);
    // Untitled, it would carry the app's name, "Brivel", and pass for the main window in window
    // lists and to tools that find windows by name.
    setWindowTitle(QStringLiteral("Brivel Dock"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    // See-through where a compositing manager blends it; else an opaque window shaped to what
    // it draws, whose few edge pixels that are partly clear blend with black, as a window with
    // an alpha channel shows them there.
    WindowTranslucency::follow(*this,
                               [this](bool composited) { Q_EMIT compositingChanged(composited); });
    setAttribute(Qt::WA_QuitOnClose, false);
    setFocusPolicy(Qt::NoFocus);
}

DockPanel::~DockPanel() = default;

void DockPanel::setLevel(DockWindowLevel level)
{
    if (m_level == level)
        return;
    m_level = level;
    if (isVisible() && windowHandle())
        X11WindowType::setAbove(*windowHandle(), m_level == DockWindowLevel::AboveDock);
}

void DockPanel::setStrut(const X11Strut &strut)
{
    if (m_strut == strut)
        return;
    m_strut = strut;
    if (testAttribute(Qt::WA_WState_Created) && windowHandle())
        X11WindowType::setStrut(*windowHandle(), m_strut);
}

void DockPanel::setVisible(bool visible)
{
    // The window manager reads the type when the window maps and forgets the states when it
    // unmaps, so the role goes on before every show.
    if (visible && isWindow())
        applyRole();
    QWidget::setVisible(visible);
}

void DockPanel::setShape(const QRegion &shape)
{
    // Only the part on the window counts. A shape wholly past its edges (the Dock's first frame,
    // painted before its slide in has moved) would leave nothing of the window to show or paint:
    // Qt paints a widget only within its mask, so no later frame would ever bring it back.
    const QRegion onWindow = shape & rect();
    if (onWindow.isEmpty() || onWindow == mask())
        return;
    const QRegion added = onWindow - mask();
    setMask(onWindow);
    if (!added.isEmpty())
        update(added);
}

void DockPanel::paintEvent(QPaintEvent *event)
{
    // Opaque, the panel lays black under its content: its children paint no background.
    if (!testAttribute(Qt::WA_TranslucentBackground))
        QPainter(this).fillRect(event->rect(), Qt::black);
}

bool DockPanel::isShownAt(const QPoint &globalPosition)
{
    const QWidgetList windows = QApplication::topLevelWidgets();
    return std::any_of(windows.cbegin(), windows.cend(), [&](const QWidget *window) {
        return window->isVisible() && qobject_cast<const DockPanel *>(window)
               && window->frameGeometry().contains(globalPosition);
    });
}

void DockPanel::applyRole()
{
    (void)winId(); // the native window, so that its properties can be written
    QWindow *window = windowHandle();
    if (!window)
        return;
    X11WindowType::setDock(*window, m_level == DockWindowLevel::AboveDock);
    X11WindowType::setStrut(*window, m_strut);
}

} // namespace brivel
