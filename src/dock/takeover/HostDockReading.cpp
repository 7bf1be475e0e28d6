// SPDX-License-Identifier: MIT
#include "dock/takeover/HostDockReading.h"

#include <QVariantList>

namespace brivel {

HostDockReading::HostDockReading(const SystemDockReading &fallback,
                                 std::optional<HostDockLayout> layout)
    : m_fallback(fallback)
    , m_layout(std::move(layout))
{
}

std::optional<bool> HostDockReading::autohide() const
{
    if (m_layout && m_layout->autohide)
        return m_layout->autohide;
    return m_fallback.autohide();
}

std::optional<double> HostDockReading::autohideDelay() const
{
    return m_fallback.autohideDelay();
}

std::optional<double> HostDockReading::tileSize() const
{
    if (m_layout && m_layout->iconSize && *m_layout->iconSize > 0)
        return double(*m_layout->iconSize);
    return m_fallback.tileSize();
}

std::optional<double> HostDockReading::largeSize() const
{
    return m_fallback.largeSize();
}

std::optional<bool> HostDockReading::magnification() const
{
    return m_fallback.magnification();
}

DockOrientation HostDockReading::orientation() const
{
    if (!m_layout || !m_layout->edge)
        return m_fallback.orientation();
    if (*m_layout->edge == QLatin1String("left"))
        return DockOrientation::Left;
    if (*m_layout->edge == QLatin1String("right"))
        return DockOrientation::Right;
    return DockOrientation::Bottom;
}

QVariantMap HostDockReading::persistentApps() const
{
    if (!m_layout)
        return m_fallback.persistentApps();
    QVariantList tiles;
    for (const DesktopEntry &entry : m_layout->launchers) {
        const QVariantMap fileData{{QStringLiteral("_CFURLString"), entry.path},
                                   {QStringLiteral("_CFURLStringType"), 0}};
        const QVariantMap tileData{{QStringLiteral("file-data"), fileData},
                                   {QStringLiteral("file-label"), entry.name},
                                   {QStringLiteral("bundle-identifier"), entry.id}};
        tiles.append(QVariantMap{{QStringLiteral("tile-type"), QStringLiteral("file-tile")},
                                 {QStringLiteral("tile-data"), tileData}});
    }
    return {{QStringLiteral("persistent-apps"), tiles}};
}

} // namespace brivel
