// SPDX-License-Identifier: MIT
#include "dock/hostdock/HostDockReading.h"

#include <QVariantList>

namespace brivel {

HostDockReading::HostDockReading(std::optional<HostDockLayout> layout)
    : m_layout(std::move(layout))
{
}

std::optional<bool> HostDockReading::autohide() const
{
    return m_layout ? m_layout->autohide : std::nullopt;
}

std::optional<double> HostDockReading::autohideDelay() const
{
    return std::nullopt;
}

std::optional<double> HostDockReading::tileSize() const
{
    if (m_layout && m_layout->iconSize && *m_layout->iconSize > 0)
        return double(*m_layout->iconSize);
    return std::nullopt;
}

std::optional<double> HostDockReading::largeSize() const
{
    return std::nullopt;
}

std::optional<bool> HostDockReading::magnification() const
{
    return std::nullopt;
}

DockOrientation HostDockReading::orientation() const
{
    const QString edge = m_layout ? m_layout->edge.value_or(QString()) : QString();
    if (edge == QLatin1String("left"))
        return DockOrientation::Left;
    if (edge == QLatin1String("right"))
        return DockOrientation::Right;
    return DockOrientation::Bottom;
}

QVariantMap HostDockReading::persistentApps() const
{
    if (!m_layout)
        return {};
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
