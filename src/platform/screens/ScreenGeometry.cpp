// SPDX-License-Identifier: MIT
#include "platform/screens/ScreenGeometry.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>

namespace brivel {

std::optional<ScreenGeometry> ScreenGeometry::fromScreen(const QScreen *screen)
{
    if (!screen)
        return std::nullopt;
    // Virtual screens (offscreen, some VNC setups) have no output name: number them by position.
    const QString name = screen->name().isEmpty() ? QStringLiteral("screen-%1")
                                                        .arg(QGuiApplication::screens().indexOf(
                                                            const_cast<QScreen *>(screen)))
                                                  : screen->name();
    return ScreenGeometry{displayIDForName(name), QRectF(screen->geometry()),
                          QRectF(screen->availableGeometry())};
}

quint32 ScreenGeometry::displayIDForName(const QString &screenName)
{
    // X11 outputs have no persistent number; their names ("HDMI-1", "eDP-1") are stable, so a
    // hash of the name (32-bit FNV-1a) serves as one.
    quint32 hash = 2166136261u;
    const QByteArray bytes = screenName.toUtf8();
    for (const char byte : bytes) {
        hash ^= quint8(byte);
        hash *= 16777619u;
    }
    return hash;
}

QRectF ScreenGeometry::usableRect(const EdgeInsets &insets) const
{
    const double topMargin = std::max(0.0, visibleFrame.top() - frame.top());
    const double leftMargin = std::max(0.0, visibleFrame.left() - frame.left());
    const double bottomMargin = std::max(0.0, frame.bottom() - visibleFrame.bottom());
    const double rightMargin = std::max(0.0, frame.right() - visibleFrame.right());
    const double x = insets.leading + leftMargin;
    const double y = insets.top + topMargin;
    const double width = std::max(0.0, frame.width() - x - rightMargin - insets.trailing);
    const double height = std::max(0.0, frame.height() - y - bottomMargin - insets.bottom);
    return QRectF(x, y, width, height);
}

ScreenGeometry ScreenGeometry::insetBy(const EdgeInsets &insets) const
{
    if (insets.isZero())
        return *this;
    // The insets count from the display's edges. The window manager's work area already leaves
    // out the strut our own Dock publishes, so an edge it keeps clear is not taken twice: each
    // edge of the visible frame moves in only as far as its inset reaches past it.
    const double left = std::max(visibleFrame.left(), frame.left() + insets.leading);
    const double top = std::max(visibleFrame.top(), frame.top() + insets.top);
    const double right = std::min(visibleFrame.left() + visibleFrame.width(),
                                  frame.left() + frame.width() - insets.trailing);
    const double bottom = std::min(visibleFrame.top() + visibleFrame.height(),
                                   frame.top() + frame.height() - insets.bottom);
    ScreenGeometry result = *this;
    result.visibleFrame = QRectF(left, top, std::max(0.0, right - left),
                                 std::max(0.0, bottom - top));
    return result;
}

} // namespace brivel
