// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>

namespace brivel {

class Preferences;

/// Whether a library piece replaces part of the world only after the user agreed. The flag lives
/// in the user defaults under "LibraryAsksBeforeReplacing"; anything but a stored Boolean reads
/// as true. Observed: `asksBeforeReplacing` (`asksBeforeReplacingChanged`, only on change). Main
/// thread.
class LibraryReplaceSettings final : public QObject
{
    Q_OBJECT
public:
    static constexpr const char *asksKey = "LibraryAsksBeforeReplacing";

    /// Reads the flag from `defaults`, which must outlive the settings.
    explicit LibraryReplaceSettings(Preferences &defaults, QObject *parent = nullptr);

    bool asksBeforeReplacing() const { return m_asksBeforeReplacing; }
    /// Sets the flag and stores it, also when it did not change (a value of another type under
    /// the key is then replaced); notifies only on change.
    void setAsksBeforeReplacing(bool asks);

Q_SIGNALS:
    void asksBeforeReplacingChanged();

private:
    Preferences *m_defaults;
    bool m_asksBeforeReplacing = true;
};

} // namespace brivel
