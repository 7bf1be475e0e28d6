// SPDX-License-Identifier: MIT
#include "dock/model/DockSizeSettings.h"

#include "dock/hostdock/SystemDockReading.h"
#include "foundation/SetIfChanged.h"
#include "foundation/Preferences.h"
#include "platform/json/VariantKinds.h"

#include <algorithm>
#include <utility>

namespace brivel {

namespace {

namespace DockSizeKey {
const QString iconSize = QStringLiteral("brivelDock.iconSize");
const QString magnification = QStringLiteral("brivelDock.magnification");
const QString magnifiedSize = QStringLiteral("brivelDock.magnifiedSize");
const QString width = QStringLiteral("brivelDock.width");
const QString freestanding = QStringLiteral("brivelDock.freestanding");
const QString showcase = QStringLiteral("brivelDock.showcase");
const QString cleanShelf = QStringLiteral("brivelDock.cleanShelf");
const QString minimizedWindows = QStringLiteral("brivelDock.minimizedWindows");
const QString shelfMaterial = QStringLiteral("brivelDock.shelfMaterial");
const QString showsBrivel = QStringLiteral("brivelDock.showsBrivel");
const QString showcaseMagnification = QStringLiteral("brivelDock.showcaseMagnification");
const QString shelfEdge = QStringLiteral("brivelDock.shelfEdge");
const QString badges = QStringLiteral("brivelDock.badges");
const QString badgeHop = QStringLiteral("brivelDock.badgeHop");
} // namespace DockSizeKey

double clampedDockSize(double size)
{
    return std::clamp(size, DockSizeSettings::minimumSize, DockSizeSettings::maximumSize);
}

// A size counts only when stored as a number; a text or a Boolean there reads as missing, so a
// hand-edited "abc" falls back to the system's dock instead of becoming 0 and then 16.
std::optional<double> storedDockSize(const Preferences &defaults, const QString &key)
{
    const QVariant value = defaults.object(key);
    if (!isNumberVariant(value))
        return std::nullopt;
    return clampedDockSize(value.toDouble());
}

// The flags that default to true must not read a stray text or number as false.
std::optional<bool> storedDockFlag(const Preferences &defaults, const QString &key)
{
    const QVariant value = defaults.object(key);
    if (value.typeId() == QMetaType::Bool)
        return value.toBool();
    return std::nullopt;
}

template<typename E>
E storedDockEnum(const Preferences &defaults, const QString &key, E fallback)
{
    if (const std::optional<QString> text = defaults.string(key))
        return enumFromRawValue<E>(*text).value_or(fallback);
    return fallback;
}

} // namespace

DockSizeSettings::DockSizeSettings(Preferences &defaults, const SystemDockReading &system,
                                   QObject *parent)
    : QObject(parent)
    , m_defaults(defaults)
    , m_system(system)
{
    m_values = loadValues(defaults, systemDockValues());
    m_width = storedDockEnum(defaults, DockSizeKey::width, DockWidth::FullWidth);
    m_freestanding = defaults.boolValue(DockSizeKey::freestanding);
    m_showcase = defaults.boolValue(DockSizeKey::showcase);
    m_cleanShelf = storedDockFlag(defaults, DockSizeKey::cleanShelf).value_or(true);
    m_minimizedStyle = storedDockEnum(defaults, DockSizeKey::minimizedWindows,
                                      MinimizedWindowsStyle::Collected);
    m_shelfMaterial = defaults.string(DockSizeKey::shelfMaterial).value_or(QString());
    m_showsBrivel = defaults.boolValue(DockSizeKey::showsBrivel);
    m_showcaseMagnifies = defaults.boolValue(DockSizeKey::showcaseMagnification);
    m_shelfEdge = storedDockEnum(defaults, DockSizeKey::shelfEdge, DockShelfEdgeStyle::Subtle);
    m_showsBadges = storedDockFlag(defaults, DockSizeKey::badges).value_or(true);
    m_badgesHop = storedDockFlag(defaults, DockSizeKey::badgeHop).value_or(true);
}

DockSizeSettings::~DockSizeSettings() = default;

template<typename T, typename U>
bool DockSizeSettings::assign(T &field, U &&value, void (DockSizeSettings::*signal)())
{
    const bool changed = setIfChanged(this, field, std::forward<U>(value), signal);
    m_settingsDirty = m_settingsDirty || changed;
    return changed;
}

void DockSizeSettings::flushSettingsChanged()
{
    if (std::exchange(m_settingsDirty, false))
        Q_EMIT settingsChanged();
}

void DockSizeSettings::setValues(const Values &values)
{
    assign(m_values, values, &DockSizeSettings::valuesChanged);
    flushSettingsChanged();
}

void DockSizeSettings::setShelfMaterial(const QString &name)
{
    assign(m_shelfMaterial, name, &DockSizeSettings::shelfMaterialChanged);
    flushSettingsChanged();
}

void DockSizeSettings::setShelfEdge(DockShelfEdgeStyle edge)
{
    assign(m_shelfEdge, edge, &DockSizeSettings::shelfEdgeChanged);
    flushSettingsChanged();
}

void DockSizeSettings::setShowsBadges(bool shows)
{
    assign(m_showsBadges, shows, &DockSizeSettings::showsBadgesChanged);
    flushSettingsChanged();
}

void DockSizeSettings::setBadgesHop(bool hops)
{
    assign(m_badgesHop, hops, &DockSizeSettings::badgesHopChanged);
    flushSettingsChanged();
}

DockSizeSettings::Values DockSizeSettings::systemDockValues() const
{
    Values values;
    values.iconSize = clampedDockSize(m_system.tileSize().value_or(48));
    values.magnifies = m_system.magnification().value_or(false);
    values.magnifiedSize = clampedDockSize(m_system.largeSize().value_or(128));
    return values;
}

DockSizeSettings::Values DockSizeSettings::loadValues(const Preferences &defaults,
                                                      const Values &fallback)
{
    Values values;
    values.iconSize = storedDockSize(defaults, DockSizeKey::iconSize).value_or(fallback.iconSize);
    values.magnifies =
        storedDockFlag(defaults, DockSizeKey::magnification).value_or(fallback.magnifies);
    values.magnifiedSize =
        storedDockSize(defaults, DockSizeKey::magnifiedSize).value_or(fallback.magnifiedSize);
    return values;
}

void DockSizeSettings::setIconSize(double size)
{
    m_defaults.set(DockSizeKey::iconSize, clampedDockSize(size));
    // Picking a size by hand leaves the showcase layout, which sizes the tiles itself.
    if (m_showcase) {
        m_defaults.set(DockSizeKey::showcase, false);
        assign(m_showcase, false, &DockSizeSettings::showcaseChanged);
        callOnChange();
    }
    reloadValues();
}

void DockSizeSettings::changeMagnifies(bool magnifies)
{
    if (m_showcase) {
        m_defaults.set(DockSizeKey::showcaseMagnification, magnifies);
        assign(m_showcaseMagnifies, magnifies, &DockSizeSettings::showcaseMagnifiesChanged);
        callOnChange();
        return;
    }
    m_defaults.set(DockSizeKey::magnification, magnifies);
    reloadValues();
}

void DockSizeSettings::setWidth(DockWidth width)
{
    if (width == m_width)
        return;
    m_defaults.set(DockSizeKey::width, rawValue(width));
    assign(m_width, width, &DockSizeSettings::widthChanged);
    callOnChange();
}

void DockSizeSettings::turnOnShowcase()
{
    if (m_showcase && m_width == DockWidth::FullWidth)
        return;
    m_defaults.set(DockSizeKey::showcase, true);
    m_defaults.set(DockSizeKey::width, rawValue(DockWidth::FullWidth));
    assign(m_showcase, true, &DockSizeSettings::showcaseChanged);
    assign(m_width, DockWidth::FullWidth, &DockSizeSettings::widthChanged);
    callOnChange();
}

void DockSizeSettings::changeFreestanding(bool freestanding)
{
    if (freestanding == m_freestanding)
        return;
    m_defaults.set(DockSizeKey::freestanding, freestanding);
    assign(m_freestanding, freestanding, &DockSizeSettings::freestandingChanged);
    callOnChange();
}

void DockSizeSettings::useFreestandingDefaults()
{
    m_defaults.set(DockSizeKey::showcase, false);
    m_defaults.set(DockSizeKey::freestanding, true);
    m_defaults.set(DockSizeKey::iconSize, freestandingDefaultSize);
    assign(m_showcase, false, &DockSizeSettings::showcaseChanged);
    assign(m_freestanding, true, &DockSizeSettings::freestandingChanged);
    assign(m_values, loadValues(m_defaults, systemDockValues()), &DockSizeSettings::valuesChanged);
    callOnChange();
}

void DockSizeSettings::changeCleanShelf(bool cleanShelf)
{
    if (cleanShelf == m_cleanShelf)
        return;
    m_defaults.set(DockSizeKey::cleanShelf, cleanShelf);
    assign(m_cleanShelf, cleanShelf, &DockSizeSettings::cleanShelfChanged);
    callOnChange();
}

void DockSizeSettings::changeMinimizedStyle(MinimizedWindowsStyle style)
{
    if (style == m_minimizedStyle)
        return;
    m_defaults.set(DockSizeKey::minimizedWindows, rawValue(style));
    assign(m_minimizedStyle, style, &DockSizeSettings::minimizedStyleChanged);
    callOnChange();
}

void DockSizeSettings::changeShowsBrivel(bool shows)
{
    if (shows == m_showsBrivel)
        return;
    m_defaults.set(DockSizeKey::showsBrivel, shows);
    assign(m_showsBrivel, shows, &DockSizeSettings::showsBrivelChanged);
    callOnChange();
}

// The key is written and the shelf restyled even when the edge is unchanged: a world's own edge
// may have been shown through the plain setter, and picking it again must stick.
void DockSizeSettings::changeShelfEdge(DockShelfEdgeStyle edge)
{
    m_defaults.set(DockSizeKey::shelfEdge, rawValue(edge));
    assign(m_shelfEdge, edge, &DockSizeSettings::shelfEdgeChanged);
    callOnStyleChange();
}

void DockSizeSettings::changeShowsBadges(bool shows)
{
    m_defaults.set(DockSizeKey::badges, shows);
    assign(m_showsBadges, shows, &DockSizeSettings::showsBadgesChanged);
    callOnStyleChange();
}

void DockSizeSettings::changeMagnifiedSize(double size)
{
    m_defaults.set(DockSizeKey::magnifiedSize, std::clamp(size, minimumSize, maximumSize));
    reloadValues();
}

void DockSizeSettings::changeShelfMaterial(const QString &name)
{
    assign(m_shelfMaterial, name, &DockSizeSettings::shelfMaterialChanged);
    m_defaults.set(DockSizeKey::shelfMaterial, name);
    callOnStyleChange();
}

void DockSizeSettings::changeBadgesHop(bool hops)
{
    assign(m_badgesHop, hops, &DockSizeSettings::badgesHopChanged);
    m_defaults.set(DockSizeKey::badgeHop, hops);
    flushSettingsChanged();
}

void DockSizeSettings::reloadValues()
{
    if (assign(m_values, loadValues(m_defaults, systemDockValues()),
               &DockSizeSettings::valuesChanged))
        callOnChange();
    else
        flushSettingsChanged();
}

void DockSizeSettings::resetToSystemDock()
{
    for (const QString &key :
         {DockSizeKey::iconSize, DockSizeKey::magnification, DockSizeKey::magnifiedSize,
          DockSizeKey::freestanding, DockSizeKey::showcase})
        m_defaults.remove(key);
    if (m_freestanding || m_showcase) {
        assign(m_freestanding, false, &DockSizeSettings::freestandingChanged);
        assign(m_showcase, false, &DockSizeSettings::showcaseChanged);
        callOnChange();
    }
    reloadValues();
}

bool DockSizeSettings::effectiveMagnifies() const
{
    return m_showcase ? m_showcaseMagnifies : m_values.magnifies;
}

bool DockSizeSettings::matchesSystemDock() const
{
    return m_values == systemDockValues() && !m_freestanding && !m_showcase;
}

bool DockSizeSettings::usesFreestandingDefaultSize() const
{
    return !m_showcase && m_freestanding && m_values.iconSize == freestandingDefaultSize;
}

// Observers hear of a change before the owner's callback runs, so a relayout reads settled state.
void DockSizeSettings::callOnChange()
{
    flushSettingsChanged();
    if (m_onChange)
        m_onChange();
}

void DockSizeSettings::callOnStyleChange()
{
    flushSettingsChanged();
    if (m_onStyleChange)
        m_onStyleChange();
}

} // namespace brivel
