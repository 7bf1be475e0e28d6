// SPDX-License-Identifier: MIT
#include "dock/model/DockSizeSettings.h"

#include "app/takeover/SystemDockPreferences.h"
#include "foundation/SetIfChanged.h"
#include "foundation/UserDefaults.h"

#include <algorithm>
#include <utility>

namespace brivel {

namespace {

const QString kIconSizeKey = QStringLiteral("brivelDock.iconSize");
const QString kMagnificationKey = QStringLiteral("brivelDock.magnification");
const QString kMagnifiedSizeKey = QStringLiteral("brivelDock.magnifiedSize");
const QString kWidthKey = QStringLiteral("brivelDock.width");
const QString kFreestandingKey = QStringLiteral("brivelDock.freestanding");
const QString kShowcaseKey = QStringLiteral("brivelDock.showcase");
const QString kCleanShelfKey = QStringLiteral("brivelDock.cleanShelf");
const QString kMinimizedWindowsKey = QStringLiteral("brivelDock.minimizedWindows");
const QString kShelfMaterialKey = QStringLiteral("brivelDock.shelfMaterial");
const QString kShowsBrivelKey = QStringLiteral("brivelDock.showsBrivel");
const QString kShowcaseMagnificationKey = QStringLiteral("brivelDock.showcaseMagnification");
const QString kShelfEdgeKey = QStringLiteral("brivelDock.shelfEdge");
const QString kBadgesKey = QStringLiteral("brivelDock.badges");
const QString kBadgeHopKey = QStringLiteral("brivelDock.badgeHop");

double clampedDockSize(double size)
{
    return std::clamp(size, DockSizeSettings::minimumSize, DockSizeSettings::maximumSize);
}

// A size counts only when stored as a number; a text or a Boolean there reads as missing, so a
// hand-edited "abc" falls back to Apple's Dock instead of becoming 0 and then 16.
std::optional<double> storedDockSize(const UserDefaults &defaults, const QString &key)
{
    const QVariant value = defaults.object(key);
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
        return clampedDockSize(value.toDouble());
    default:
        return std::nullopt;
    }
}

// The flags that default to true must not read a stray text or number as false.
std::optional<bool> storedDockFlag(const UserDefaults &defaults, const QString &key)
{
    const QVariant value = defaults.object(key);
    if (value.typeId() == QMetaType::Bool)
        return value.toBool();
    return std::nullopt;
}

template<typename E>
E storedDockEnum(const UserDefaults &defaults, const QString &key, E fallback)
{
    if (const std::optional<QString> text = defaults.string(key))
        return enumFromRawValue<E>(*text).value_or(fallback);
    return fallback;
}

} // namespace

DockSizeSettings::DockSizeSettings(UserDefaults &defaults, const SystemDockReading &system,
                                   QObject *parent)
    : QObject(parent)
    , m_defaults(defaults)
    , m_system(system)
{
    m_values = loadValues(defaults, systemDockValues());
    m_width = storedDockEnum(defaults, kWidthKey, DockWidth::FullWidth);
    m_freestanding = defaults.boolValue(kFreestandingKey);
    m_showcase = defaults.boolValue(kShowcaseKey);
    m_cleanShelf = storedDockFlag(defaults, kCleanShelfKey).value_or(true);
    m_minimizedStyle = storedDockEnum(defaults, kMinimizedWindowsKey,
                                      MinimizedWindowsStyle::Collected);
    m_shelfMaterial = defaults.string(kShelfMaterialKey).value_or(QString());
    m_showsBrivel = defaults.boolValue(kShowsBrivelKey);
    m_showcaseMagnifies = defaults.boolValue(kShowcaseMagnificationKey);
    m_shelfEdge = storedDockEnum(defaults, kShelfEdgeKey, DockShelfEdgeStyle::Subtle);
    m_showsBadges = storedDockFlag(defaults, kBadgesKey).value_or(true);
    m_badgesHop = storedDockFlag(defaults, kBadgeHopKey).value_or(true);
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

DockSizeSettings::Values DockSizeSettings::loadValues(const UserDefaults &defaults,
                                                      const Values &fallback)
{
    Values values;
    values.iconSize = storedDockSize(defaults, kIconSizeKey).value_or(fallback.iconSize);
    values.magnifies = storedDockFlag(defaults, kMagnificationKey).value_or(fallback.magnifies);
    values.magnifiedSize = storedDockSize(defaults, kMagnifiedSizeKey)
                               .value_or(fallback.magnifiedSize);
    return values;
}

void DockSizeSettings::setIconSize(double size)
{
    m_defaults.set(kIconSizeKey, clampedDockSize(size));
    // Picking a size by hand leaves the showcase layout, which sizes the tiles itself.
    if (m_showcase) {
        m_defaults.set(kShowcaseKey, false);
        assign(m_showcase, false, &DockSizeSettings::showcaseChanged);
        callOnChange();
    }
    reloadValues();
}

void DockSizeSettings::changeMagnifies(bool magnifies)
{
    if (m_showcase) {
        m_defaults.set(kShowcaseMagnificationKey, magnifies);
        assign(m_showcaseMagnifies, magnifies, &DockSizeSettings::showcaseMagnifiesChanged);
        callOnChange();
        return;
    }
    m_defaults.set(kMagnificationKey, magnifies);
    reloadValues();
}

void DockSizeSettings::setWidth(DockWidth width)
{
    if (width == m_width)
        return;
    m_defaults.set(kWidthKey, rawValue(width));
    assign(m_width, width, &DockSizeSettings::widthChanged);
    callOnChange();
}

void DockSizeSettings::turnOnShowcase()
{
    if (m_showcase && m_width == DockWidth::FullWidth)
        return;
    m_defaults.set(kShowcaseKey, true);
    m_defaults.set(kWidthKey, rawValue(DockWidth::FullWidth));
    assign(m_showcase, true, &DockSizeSettings::showcaseChanged);
    assign(m_width, DockWidth::FullWidth, &DockSizeSettings::widthChanged);
    callOnChange();
}

void DockSizeSettings::changeFreestanding(bool freestanding)
{
    if (freestanding == m_freestanding)
        return;
    m_defaults.set(kFreestandingKey, freestanding);
    assign(m_freestanding, freestanding, &DockSizeSettings::freestandingChanged);
    callOnChange();
}

void DockSizeSettings::useFreestandingDefaults()
{
    m_defaults.set(kShowcaseKey, false);
    m_defaults.set(kFreestandingKey, true);
    m_defaults.set(kIconSizeKey, freestandingDefaultSize);
    assign(m_showcase, false, &DockSizeSettings::showcaseChanged);
    assign(m_freestanding, true, &DockSizeSettings::freestandingChanged);
    assign(m_values, loadValues(m_defaults, systemDockValues()), &DockSizeSettings::valuesChanged);
    callOnChange();
}

void DockSizeSettings::changeCleanShelf(bool cleanShelf)
{
    if (cleanShelf == m_cleanShelf)
        return;
    m_defaults.set(kCleanShelfKey, cleanShelf);
    assign(m_cleanShelf, cleanShelf, &DockSizeSettings::cleanShelfChanged);
    callOnChange();
}

void DockSizeSettings::changeMinimizedStyle(MinimizedWindowsStyle style)
{
    if (style == m_minimizedStyle)
        return;
    m_defaults.set(kMinimizedWindowsKey, rawValue(style));
    assign(m_minimizedStyle, style, &DockSizeSettings::minimizedStyleChanged);
    callOnChange();
}

void DockSizeSettings::changeShowsBrivel(bool shows)
{
    if (shows == m_showsBrivel)
        return;
    m_defaults.set(kShowsBrivelKey, shows);
    assign(m_showsBrivel, shows, &DockSizeSettings::showsBrivelChanged);
    callOnChange();
}

// The key is written and the shelf restyled even when the edge is unchanged: a world's own edge
// may have been shown through the plain setter, and picking it again must stick.
void DockSizeSettings::changeShelfEdge(DockShelfEdgeStyle edge)
{
    m_defaults.set(kShelfEdgeKey, rawValue(edge));
    assign(m_shelfEdge, edge, &DockSizeSettings::shelfEdgeChanged);
    callOnStyleChange();
}

void DockSizeSettings::changeShowsBadges(bool shows)
{
    m_defaults.set(kBadgesKey, shows);
    assign(m_showsBadges, shows, &DockSizeSettings::showsBadgesChanged);
    callOnStyleChange();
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
         {kIconSizeKey, kMagnificationKey, kMagnifiedSizeKey, kFreestandingKey, kShowcaseKey})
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
