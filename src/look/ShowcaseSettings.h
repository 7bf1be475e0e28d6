// SPDX-License-Identifier: MIT
#pragma once

#include <QMap>
#include <QObject>
#include <QPointer>
#include <QString>

namespace brivel {

class Preferences;

/// The user's Showcase choices: whether new worlds start in Showcase ("showcase.newWorlds",
/// true unless stored as a Boolean) and a per-world override keyed by the engine's world key
/// ("showcase.designedLanes", read at start; empty unless every value is a Boolean). Main
/// thread; the defaults must outlive it.
class ShowcaseSettings final : public QObject
{
    Q_OBJECT
public:
    static constexpr const char *newWorldsKey = "showcase.newWorlds";
    static constexpr const char *lanesKey = "showcase.designedLanes";

    /// Without defaults: applies to new worlds, no lanes.
    explicit ShowcaseSettings(Preferences *defaults = nullptr, QObject *parent = nullptr);

    bool appliesToNewWorlds() const { return m_appliesToNewWorlds; }
    const QMap<QString, bool> &lanes() const { return m_lanes; }

    /// Notify only on a change; neither writes the defaults.
    void setAppliesToNewWorlds(bool applies);
    void setLanes(const QMap<QString, bool> &lanes);
    /// The settings switch: sets the flag (notifying on a change) and stores it under
    /// `newWorldsKey` every time, so a value of another type there is replaced.
    void chooseAppliesToNewWorlds(bool applies);

Q_SIGNALS:
    void appliesToNewWorldsChanged(bool applies);
    void lanesChanged(const QMap<QString, bool> &lanes);

private:
    QPointer<Preferences> m_defaults;
    bool m_appliesToNewWorlds = true;
    QMap<QString, bool> m_lanes;
};

} // namespace brivel
