// SPDX-License-Identifier: MIT
#pragma once

#include "dock/services/DockWindowEvent.h"
#include "foundation/PaintedImage.h"

#include <QHash>
#include <QObject>
#include <QStringList>

namespace brivel {

class WindowThumbnailCapturing;
class WindowThumbnailSettings;

/// The last captured picture of each window shown in the Dock, at most 48, the least recently
/// stored going first. A window leaving view is captured while thumbnails are on and allowed; a
/// closed one is forgotten. Main thread; the settings and the capturer must outlive it.
class WindowThumbnails : public QObject
{
    Q_OBJECT
public:
    static constexpr int maximumCount = 48;

    WindowThumbnails(WindowThumbnailSettings &settings, WindowThumbnailCapturing &capturer,
                     QObject *parent = nullptr);

    /// Whether thumbnails are on and allowed.
    const WindowThumbnailSettings &settings() const { return m_settings; }
    /// Takes a window event: a window leaving view is captured, a closed one forgotten.
    virtual void handle(const DockWindowEvent &event);
    /// Keeps `bitmap` under `windowID` at 160 points on its longer side (the pixels unchanged),
    /// replacing an earlier one and making it the most recent.
    void store(const QImage &bitmap, const QString &windowID);
    /// The stored thumbnail; the null image when there is none.
    PaintedImage image(const QString &windowID) const { return m_images.value(windowID); }
    /// Window ids from least to most recently stored.
    const QStringList &order() const { return m_order; }

Q_SIGNALS:
    /// A thumbnail was stored or dropped.
    void imagesChanged();

private:
    WindowThumbnailSettings &m_settings;
    WindowThumbnailCapturing &m_capturer;
    QHash<QString, PaintedImage> m_images;
    QStringList m_order;
};

} // namespace brivel
