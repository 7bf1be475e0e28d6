// SPDX-License-Identifier: MIT
#include "settings/AppearanceSettings.h"

#include "foundation/SetIfChanged.h"

namespace brivel {

AppearanceSettings::AppearanceSettings(QObject *parent)
    : QObject(parent)
{
}

void AppearanceSettings::setOverrides(const Overrides &overrides)
{
    setIfChanged(this, m_overrides, overrides, &AppearanceSettings::overridesChanged);
}

void AppearanceSettings::setOverride(AppearanceOption option, const QString &value,
                                     const QString &worldID, const std::optional<QString> &itemKey)
{
    const AppearanceOptionLayer layer = itemKey ? AppearanceOptionLayer::Item
                                                : AppearanceOptionLayer::World;
    if (!allowedLayers(option).contains(layer))
        return;
    Overrides next = m_overrides;
    if (itemKey)
        next.items[worldID][*itemKey].insert(option, value);
    else
        next.worlds[worldID].insert(option, value);
    setOverrides(next);
}

void AppearanceSettings::removeOverride(AppearanceOption option, const QString &worldID,
                                        const std::optional<QString> &itemKey)
{
    Overrides next = m_overrides;
    // Empty tables are dropped so that a world or item with no values left reads exactly like
    // one that never had any.
    if (itemKey) {
        auto world = next.items.find(worldID);
        if (world == next.items.end())
            return;
        auto item = world->find(*itemKey);
        if (item == world->end())
            return;
        item->remove(option);
        if (item->isEmpty())
            world->erase(item);
        if (world->isEmpty())
            next.items.erase(world);
    } else {
        auto world = next.worlds.find(worldID);
        if (world == next.worlds.end())
            return;
        world->remove(option);
        if (world->isEmpty())
            next.worlds.erase(world);
    }
    setOverrides(next);
}

void AppearanceSettings::replaceWorldItems(
    const std::optional<QMap<QString, AppearanceOptionTable>> &items, const QString &worldID)
{
    Overrides next = m_overrides;
    if (items)
        next.items.insert(worldID, *items);
    else
        next.items.remove(worldID);
    setOverrides(next);
}

std::optional<QString> AppearanceSettings::global(AppearanceOption option) const
{
    return m_global ? m_global(option) : std::nullopt;
}

AppearanceSettings::Layers AppearanceSettings::layers(const std::optional<QString> &worldID,
                                                      const std::optional<QString> &itemKey) const
{
    Layers layers;
    // Asked afresh each time: the global values live in other components' settings and are
    // not mirrored here.
    for (const auto &[option, raw] : EnumRawValues<AppearanceOption>::values) {
        if (!allowedLayers(option).contains(AppearanceOptionLayer::Global))
            continue;
        if (std::optional<QString> value = global(option))
            layers.global.insert(option, std::move(*value));
    }
    if (!worldID)
        return layers;
    layers.world = m_overrides.worlds.value(*worldID);
    if (itemKey)
        layers.item = m_overrides.items.value(*worldID).value(*itemKey);
    return layers;
}

} // namespace brivel
