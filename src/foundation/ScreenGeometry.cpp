// SPDX-License-Identifier: MIT
#include "foundation/ScreenGeometry.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>

namespace brivel {

std::optional<ScreenGeometry> ScreenGeometry::fromScreen(const QScreen *screen)
{
    if (!screen)
        return std::nullopt;
    // Virtual screens (offscreen, some VNC setups) have no output name: number them by position.
    const QString name = screen->name().isEmpty()
        ? QStringLiteral("screen-%1").arg(QGuiApplication::screens().indexOf(const_cast<QScreen *>(screen)))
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
    ScreenGeometry result = *this;
    result.visibleFrame = QRectF(visibleFrame.left() + insets.leading, visibleFrame.top() + insets.top,
                                 std::max(0.0, visibleFrame.width() - insets.leading - insets.trailing),
                                 std::max(0.0, visibleFrame.height() - insets.top - insets.bottom));
    return result;
}

} // namespace brivel
