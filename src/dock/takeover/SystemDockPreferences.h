// SPDX-License-Identifier: MIT
#pragma once

#include "dock/model/DockOrientation.h"

#include <QString>
#include <QVariantMap>

#include <optional>

namespace brivel {

class PreferenceDomains;

/// The system dock's auto-hide settings as the controller that hides it needs them: the two
/// reads and the two verified writes. Main thread.
class SystemDockPreferencesAccessing
{
public:
    virtual ~SystemDockPreferencesAccessing() = default;

    /// "autohide": a stored number's or text's Boolean value; none when missing or of another type.
    virtual std::optional<bool> autohide() const = 0;
    /// "autohide-delay" in seconds: a stored number, or a text that is wholly a decimal number.
    virtual std::optional<double> autohideDelay() const = 0;
    /// Writes (none removes the key), synchronises and reads back. True when the value now read
    /// equals the one asked for (absent equals absent); false when synchronising fails or it
    /// differs.
    virtual bool setAutohide(std::optional<bool> value) = 0;
    /// As setAutohide; the read-back must be exactly the asked number.
    virtual bool setAutohideDelay(std::optional<double> value) = 0;
};

/// The system dock's settings as the Brivel Dock reads them to match it. Reads never fail. Main
/// thread.
class SystemDockReading
{
public:
    virtual ~SystemDockReading() = default;

    virtual std::optional<bool> autohide() const = 0;
    virtual std::optional<double> autohideDelay() const = 0;
    /// "tilesize" / "largesize" in points: stored numbers only, a text never counts.
    virtual std::optional<double> tileSize() const = 0;
    virtual std::optional<double> largeSize() const = 0;
    /// "magnification", read as "autohide" is.
    virtual std::optional<bool> magnification() const = 0;
    /// "orientation"; Bottom when missing or not exactly "bottom", "left" or "right".
    virtual DockOrientation orientation() const = 0;
    /// "persistent-apps" and "persistent-others" as stored, each key only when present.
    virtual QVariantMap persistentApps() const = 0;
};

/// Both seams over the "com.apple.dock" preference domain. Holds no state of its own: every read
/// goes to `domains`, which must outlive it.
class SystemDockPreferences final
    : public SystemDockPreferencesAccessing
    , public SystemDockReading
{
public:
    static QString domain() { return QStringLiteral("com.apple.dock"); }

    explicit SystemDockPreferences(PreferenceDomains &domains);

    std::optional<bool> autohide() const override;
    std::optional<double> autohideDelay() const override;
    bool setAutohide(std::optional<bool> value) override;
    bool setAutohideDelay(std::optional<double> value) override;

    std::optional<double> tileSize() const override;
    std::optional<double> largeSize() const override;
    std::optional<bool> magnification() const override;
    DockOrientation orientation() const override;
    QVariantMap persistentApps() const override;

private:
    QVariant value(const QString &key) const;

    PreferenceDomains *m_domains;
};

} // namespace brivel
