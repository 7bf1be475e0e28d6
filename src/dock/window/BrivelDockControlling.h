// SPDX-License-Identifier: MIT
#pragma once

#include "dock/model/DockVisibility.h"

#include <QObject>

namespace brivel {

class DockAccessibilityGuide;
class DockSizeSettings;
class GlobalHotKey;
class WindowThumbnailSettings;

/// What menus and settings drive of the Brivel Dock; BrivelDockController is the real one.
/// Observable: each signal fires only on a real change. Main thread.
class BrivelDockControlling : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    ~BrivelDockControlling() override = default;

    virtual bool isEnabled() const = 0;
    virtual DockVisibilityMode visibilityMode() const = 0;
    /// The user's own on or off (remembered against the world on screen when turned off).
    virtual void setEnabledByUser(bool on) = 0;
    virtual void setVisibilityMode(DockVisibilityMode mode) = 0;
    /// The Dock's width and size choices; may be null.
    virtual DockSizeSettings *sizeSettings() const = 0;
    /// The shortcut that turns the Dock on and off; may be null.
    virtual GlobalHotKey *hotKey() const { return nullptr; }
    /// The Accessibility guide of the minimized-windows rows; may be null.
    virtual DockAccessibilityGuide *accessibility() const { return nullptr; }
    /// Window thumbnails of minimized windows; may be null.
    virtual WindowThumbnailSettings *thumbnailSettings() const { return nullptr; }

Q_SIGNALS:
    void isEnabledChanged(bool enabled);
    void visibilityModeChanged(brivel::DockVisibilityMode mode);
};

} // namespace brivel
