// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

namespace brivel {

class Preferences;

/// The user's remembered choices about the desktop layer, kept in the user defaults:
/// "desktopLayer.userHiddenForWorld" (the world the user hid the layer for; empty when no world
/// was on screen; absent when not hidden) and "desktopLayer.macRestored" (true after "Restore
/// This Computer…" hid the layer). The defaults must outlive it.
class DesktopLayerChoices
{
public:
    static const QString HiddenForWorldKey; // "desktopLayer.userHiddenForWorld"
    static const QString SystemRestoredKey; // "desktopLayer.macRestored"

    explicit DesktopLayerChoices(Preferences &defaults)
        : m_defaults(&defaults)
    {
    }

    /// False while a hidden-for-world mark is stored (an empty one too); else true unless "Restore
    /// This Computer…" hid the layer.
    bool showsOnLaunch() const;
    /// True without a mark and false for the marked world; another world removes the mark (the
    /// user's hiding ends with the world it was for) and answers true.
    bool showsForWorld(const QString &worldID) const;

    bool isSystemRestored() const;
    void setSystemRestored(bool restored);
    void setHiddenForWorld(const QString &worldID);
    void removeHiddenForWorld();

private:
    Preferences *m_defaults;
};

} // namespace brivel
