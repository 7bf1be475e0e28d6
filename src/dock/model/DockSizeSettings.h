// SPDX-License-Identifier: MIT
#pragma once

#include "dock/model/DockWidth.h"
#include "dock/services/MinimizedWindowsStyle.h"
#include "look/DockShelfEdgeStyle.h"

#include <QObject>
#include <QString>

#include <functional>

namespace brivel {

class SystemDockReading;
class Preferences;

/// The user's size and style options of the Brivel Dock, each stored under a "brivelDock." key
/// of the user defaults; missing size keys follow the system's dock (through `SystemDockReading`).
/// Every field notifies only when an assignment changes it; a plain setter writes nothing and
/// calls no callback. `onChange` runs after a change of the Dock's size, layout or tiles,
/// `onStyleChange` after one of the shelf's look or the badges. Main thread; the defaults and the
/// reader must outlive it.
class DockSizeSettings final : public QObject
{
    Q_OBJECT
public:
    /// Tile size and magnification. Equal when all three are equal.
    struct Values
    {
        double iconSize = 48; // points, 16…128
        bool magnifies = false;
        double magnifiedSize = 128; // points, 16…128
        friend bool operator==(const Values &, const Values &) = default;
    };

    static constexpr double minimumSize = 16;
    static constexpr double maximumSize = 128;
    static constexpr double freestandingDefaultSize = 80;

    /// Reads every key ("brivelDock.iconSize" … "brivelDock.badgeHop"); callbacks unset.
    DockSizeSettings(Preferences &defaults, const SystemDockReading &system,
                     QObject *parent = nullptr);
    ~DockSizeSettings() override;

    const Values &values() const { return m_values; }
    DockWidth width() const { return m_width; }
    bool freestanding() const { return m_freestanding; } // "Large Objects"
    bool showcase() const { return m_showcase; }         // "Gallery scale"
    bool cleanShelf() const { return m_cleanShelf; }
    MinimizedWindowsStyle minimizedStyle() const { return m_minimizedStyle; }
    const QString &shelfMaterial() const { return m_shelfMaterial; }
    bool showsBrivel() const { return m_showsBrivel; }
    bool showcaseMagnifies() const { return m_showcaseMagnifies; }
    DockShelfEdgeStyle shelfEdge() const { return m_shelfEdge; }
    bool showsBadges() const { return m_showsBadges; }
    bool badgesHop() const { return m_badgesHop; }

    // Plain setters: assign and notify on a change only.
    void setValues(const Values &values);
    void setShelfMaterial(const QString &name);
    void setShelfEdge(DockShelfEdgeStyle edge);
    void setShowsBadges(bool shows);
    void setBadgesHop(bool hops);

    void setOnChange(std::function<void()> callback) { m_onChange = std::move(callback); }
    void setOnStyleChange(std::function<void()> callback) { m_onStyleChange = std::move(callback); }

    /// The system dock's icon size (48 when unset), magnification (false) and large size (128), the
    /// sizes clamped to 16…128.
    Values systemDockValues() const;
    /// The three size keys when stored with the right type (sizes clamped), else `fallback`'s.
    static Values loadValues(const Preferences &defaults, const Values &fallback);

    // Operations that store and notify.
    void setIconSize(double size);
    void changeMagnifies(bool magnifies);
    void setWidth(DockWidth width);
    void turnOnShowcase();
    void changeFreestanding(bool freestanding);
    void useFreestandingDefaults();
    void changeCleanShelf(bool cleanShelf);
    void changeMinimizedStyle(MinimizedWindowsStyle style);
    void changeShowsBrivel(bool shows);
    void changeShelfEdge(DockShelfEdgeStyle edge);
    void changeShowsBadges(bool shows);
    /// The settings' "Magnified size": clamps to 16…128, stores it, then reloads the values.
    void changeMagnifiedSize(double size);
    /// The settings' "Shelf" picker: assigns, stores the name (empty = the frame material) and
    /// restyles the shelf, also when the name is unchanged.
    void changeShelfMaterial(const QString &name);
    /// The settings' "Hop for attention": assigns and always stores; no restyle.
    void changeBadgesHop(bool hops);
    void reloadValues();
    void resetToSystemDock();

    // Derived predicates.
    bool effectiveMagnifies() const;
    bool matchesSystemDock() const;
    bool usesFreestandingDefaultSize() const;

Q_SIGNALS:
    void valuesChanged();
    void widthChanged();
    void freestandingChanged();
    void showcaseChanged();
    void cleanShelfChanged();
    void minimizedStyleChanged();
    void shelfMaterialChanged();
    void showsBrivelChanged();
    void showcaseMagnifiesChanged();
    void shelfEdgeChanged();
    void showsBadgesChanged();
    void badgesHopChanged();
    /// After any of the signals above: one place for observers that read several fields.
    void settingsChanged();

private:
    /// Assigns and emits `signal` on a change; marks `settingsChanged` as due.
    template<typename T, typename U>
    bool assign(T &field, U &&value, void (DockSizeSettings::*signal)());
    void flushSettingsChanged();
    void callOnChange();      // after flushing the notifications
    void callOnStyleChange(); // likewise

    Preferences &m_defaults;
    const SystemDockReading &m_system;
    std::function<void()> m_onChange;
    std::function<void()> m_onStyleChange;
    Values m_values;
    DockWidth m_width = DockWidth::FullWidth;
    bool m_freestanding = false;
    bool m_showcase = false;
    bool m_cleanShelf = true;
    MinimizedWindowsStyle m_minimizedStyle = MinimizedWindowsStyle::Collected;
    QString m_shelfMaterial;
    bool m_showsBrivel = false;
    bool m_showcaseMagnifies = false;
    DockShelfEdgeStyle m_shelfEdge = DockShelfEdgeStyle::Subtle;
    bool m_showsBadges = true;
    bool m_badgesHop = true;
    bool m_settingsDirty = false;
};

} // namespace brivel
