// SPDX-License-Identifier: MIT
#pragma once

#include "dock/model/DockTile.h"

#include <QHash>
#include <QImage>
#include <QList>
#include <QObject>
#include <QPointF>
#include <QString>

#include <functional>

namespace brivel {

/// What a fan card may ask of the Dock: bring a window back, close it, and whether a global
/// point (Qt's top-left origin) lies over the Dock's Trash tile.
struct MinimizedFanActions
{
    std::function<void(const MinimizedWindow &)> restore;
    std::function<void(const MinimizedWindow &)> close;
    std::function<bool(const QPointF &)> isOverTrash;
};

/// The open fan's state, read by the fan view. Each setter signals only when the value
/// differs: lists element by element, pictures by identity (`QImage::cacheKey`), so handing the
/// same pictures again redraws nothing. Main thread only.
class MinimizedFanModel final : public QObject
{
    Q_OBJECT
public:
    using Pictures = QHash<QString, QImage>; // by window id

    explicit MinimizedFanModel(QList<MinimizedWindow> windows = {}, Pictures previews = {},
                               Pictures seals = {}, QObject *parent = nullptr);

    /// The windows shown, in the Dock's order.
    const QList<MinimizedWindow> &windows() const { return m_windows; }
    /// A captured picture of each window that has one.
    const Pictures &previews() const { return m_previews; }
    /// The emblem each card wears: its app's icon as the Dock shows it.
    const Pictures &seals() const { return m_seals; }
    /// Set when the fan starts to close, so the view fades out.
    bool isClosing() const { return m_isClosing; }

    void setWindows(const QList<MinimizedWindow> &windows);
    void setPreviews(const Pictures &previews);
    void setSeals(const Pictures &seals);
    void setClosing(bool closing);

    /// Removes every window with `id` in one change.
    void removeWindow(const QString &id);
    /// Keeps, in the present order, only the windows whose id is among `ids`.
    void keepOnly(const QList<MinimizedWindow> &windows);

Q_SIGNALS:
    void windowsChanged();
    void previewsChanged();
    void sealsChanged();
    void closingChanged(bool closing);

private:
    QList<MinimizedWindow> m_windows;
    Pictures m_previews;
    Pictures m_seals;
    bool m_isClosing = false;
};

} // namespace brivel
