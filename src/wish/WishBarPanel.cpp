// SPDX-License-Identifier: MIT
#include "wish/WishBarPanel.h"

#include "foundation/HotKeyShortcut.h"

#include "foundation/DrawnShape.h"
#include "platform/x11/X11FloatingPanel.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QWindow>

#include <cmath>

namespace brivel {

namespace {

// The X Lock bit: Qt reports Caps Lock only in the native modifiers.
constexpr quint32 kCapsLockBit = 0x2;

} // namespace

WishBarPanel::WishBarPanel(QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setAttribute(Qt::WA_TranslucentBackground);
    // Untitled, it would carry the app's name and pass for the main window in window lists.
    setWindowTitle(QStringLiteral("Make a Wish"));
    resize(width, height);
    // The focused field would otherwise see Escape, ⌘Z and the arrows first (a line edit undoes
    // its own text on Ctrl+Z); the panel's keys must win wherever the focus sits inside it.
    qApp->installEventFilter(this);
}

WishBarPanel::~WishBarPanel() = default;

void WishBarPanel::setContent(QWidget *content)
{
    delete m_content;
    m_content = content;
    if (m_content) {
        m_content->setParent(this);
        m_content->setGeometry(rect());
        m_content->show();
    }
}

QRect WishBarPanel::placement(const ScreenGeometry &screen, const EdgeInsets &reserved)
{
    const QRectF area = screen.insetBy(reserved).visibleFrame;
    const double x = area.center().x() - width / 2.0;
    const double y = area.top() + area.height() - liftAboveBottom - height;
    return QRect(int(std::lround(x)), int(std::lround(y)), width, height);
}

void WishBarPanel::present(quint32 xTimestamp)
{
    winId();
    if (QWindow *handle = windowHandle())
        X11FloatingPanel::keepOnAllDesktopsOutOfTaskbar(*handle);
    // Without a compositor the translucent corners would show black: cut them off instead.
    // Asked at every show, as a compositor may have started or ended meanwhile.
    if (X11FloatingPanel::lacksCompositor())
        setMask(drawnShape());
    else
        clearMask();
    show();
    raise();
    QWindow *handle = windowHandle();
    if (!(xTimestamp && handle && X11FloatingPanel::activate(*handle, xTimestamp)))
        activateWindow();
}

QRegion WishBarPanel::drawnShape()
{
    return DrawnShape::ofPainting(QRect(0, 0, width, height), paintPanel);
}

WishBarPanel::KeyRole WishBarPanel::roleOf(const QKeyEvent &event) const
{
    const int key = event.key();
    if (isRecordingShortcut && isRecordingShortcut()) {
        if (key == Qt::Key_Escape)
            return KeyRole::RecordingCancel;
        // A modifier pressed on its way to a combination is not yet a shortcut.
        return HotKeyShortcut::isModifierKey(key) ? KeyRole::RecordingModifier : KeyRole::Record;
    }
    const Qt::KeyboardModifiers modifiers = event.modifiers();
    switch (key) {
    case Qt::Key_Z:
        // ⌘Z alone: with Shift it is a redo elsewhere, with Caps Lock it is not the shortcut.
        if (modifiers == Qt::ControlModifier && !(event.nativeModifiers() & kCapsLockBit))
            return KeyRole::Undo;
        return KeyRole::None;
    case Qt::Key_Escape:
        return KeyRole::Cancel;
    case Qt::Key_Up:
    case Qt::Key_Down:
        // With a modifier the field keeps the arrow (Shift+↑ selects).
        if (modifiers
            & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
            return KeyRole::None;
        return key == Qt::Key_Up ? KeyRole::RecallUp : KeyRole::RecallDown;
    default:
        return KeyRole::None;
    }
}

bool WishBarPanel::takesKey(const QKeyEvent &event) const
{
    return roleOf(event) != KeyRole::None;
}

bool WishBarPanel::handleKey(const QKeyEvent &event)
{
    switch (roleOf(event)) {
    case KeyRole::None:
        return false;
    case KeyRole::RecordingCancel:
        if (onCancelRecording)
            onCancelRecording();
        return true;
    case KeyRole::Record:
        if (onRecordShortcut)
            onRecordShortcut(event);
        return true;
    case KeyRole::RecordingModifier:
        return true;
    case KeyRole::Undo:
        if (onUndo)
            onUndo();
        return true;
    case KeyRole::Cancel:
        if (onCancel)
            onCancel();
        return true;
    case KeyRole::RecallUp:
    case KeyRole::RecallDown:
        if (onRecall)
            onRecall(roleOf(event) == KeyRole::RecallUp);
        return true;
    }
    return false;
}

bool WishBarPanel::takeKeyEvent(QEvent *event)
{
    if (event->type() == QEvent::ShortcutOverride) {
        // Accepting the override keeps any shortcut from taking the key, so the key press that
        // follows reaches handleKey.
        if (!takesKey(*static_cast<QKeyEvent *>(event)))
            return false;
        event->accept();
        return true;
    }
    return event->type() == QEvent::KeyPress && handleKey(*static_cast<QKeyEvent *>(event));
}

bool WishBarPanel::event(QEvent *event)
{
    if (takeKeyEvent(event))
        return true;
    if (event->type() == QEvent::WindowDeactivate) {
        const bool handled = QWidget::event(event);
        if (onResignKey)
            onResignKey();
        return handled;
    }
    return QWidget::event(event);
}

bool WishBarPanel::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if ((type == QEvent::KeyPress || type == QEvent::ShortcutOverride) && watched != this
        && watched->isWidgetType() && static_cast<QWidget *>(watched)->window() == this
        && takeKeyEvent(event))
        return true;
    return QWidget::eventFilter(watched, event);
}

void WishBarPanel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillRect(rect(), Qt::transparent);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    paintPanel(painter);
}

void WishBarPanel::paintPanel(QPainter &painter)
{
    // A dark, nearly opaque fill stands in for the blurred backdrop (no blur behind windows on
    // X11); the faint rim keeps the edge visible over a dark wallpaper.
    const QRectF panelRect = QRectF(0, 0, width, height).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(QPen(QColor(255, 255, 255, 38), 1));
    painter.setBrush(QColor(30, 30, 32, 238));
    painter.drawRoundedRect(panelRect, cornerRadius, cornerRadius);
}

void WishBarPanel::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (m_content)
        m_content->setGeometry(rect());
}

} // namespace brivel
