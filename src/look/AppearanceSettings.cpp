// SPDX-License-Identifier: MIT
#include "look/AppearanceSettings.h"

#include "foundation/AppFolders.h"
#include "foundation/Logging.h"
#include "foundation/SetIfChanged.h"

#include <QDir>
#include <QJsonArray>

namespace brivel {

namespace {

QJsonArray appearanceTableToJson(const AppearanceOptionTable &table)
{
    QJsonArray pairs;
    for (auto it = table.cbegin(); it != table.cend(); ++it) {
        pairs.append(rawValue(it.key()));
        pairs.append(it.value());
    }
    return pairs;
}

// The table is a flat list of name, value pairs. Names that are no option belong to another
// build and are skipped; anything that is not such a list of texts fails the whole file.
std::optional<AppearanceOptionTable> appearanceTableFromJson(const QJsonValue &json)
{
    if (!json.isArray())
        return std::nullopt;
    const QJsonArray pairs = json.toArray();
    if (pairs.size() % 2 != 0)
        return std::nullopt;
    AppearanceOptionTable table;
    for (qsizetype i = 0; i < pairs.size(); i += 2) {
        if (!pairs.at(i).isString() || !pairs.at(i + 1).isString())
            return std::nullopt;
        if (const std::optional<AppearanceOption> option = enumFromRawValue<AppearanceOption>(
                pairs.at(i).toString()))
            table.insert(*option, pairs.at(i + 1).toString());
    }
    return table;
}

// A member that is missing or null reads as an empty object, as the file's writers never
// omit one but hand-edited files may.
std::optional<QJsonObject> appearanceMemberObject(const QJsonObject &json, const QString &key)
{
    const QJsonValue member = json.value(key);
    if (member.isUndefined() || member.isNull())
        return QJsonObject();
    if (!member.isObject())
        return std::nullopt;
    return member.toObject();
}

// The options that take a global value, in declaration order. Worked out once: every reader
// of every option gathers the layers first, so this runs thousands of times a second.
const QList<AppearanceOption> &optionsWithGlobalValue()
{
    static const QList<AppearanceOption> options = [] {
        QList<AppearanceOption> found;
        for (const auto &[option, raw] : EnumRawValues<AppearanceOption>::values) {
            if (allowedLayers(option).contains(AppearanceOptionLayer::Global))
                found.append(option);
        }
        return found;
    }();
    return options;
}

} // namespace

QJsonObject AppearanceSettings::Overrides::toJson() const
{
    QJsonObject worldsJson;
    for (auto it = worlds.cbegin(); it != worlds.cend(); ++it)
        worldsJson.insert(it.key(), appearanceTableToJson(it.value()));
    QJsonObject itemsJson;
    for (auto world = items.cbegin(); world != items.cend(); ++world) {
        QJsonObject keys;
        for (auto item = world->cbegin(); item != world->cend(); ++item)
            keys.insert(item.key(), appearanceTableToJson(item.value()));
        itemsJson.insert(world.key(), keys);
    }
    return QJsonObject{{QStringLiteral("worlds"), worldsJson},
                       {QStringLiteral("items"), itemsJson}};
}

std::optional<AppearanceSettings::Overrides>
AppearanceSettings::Overrides::fromJson(const QJsonObject &json)
{
    const std::optional<QJsonObject> worldsJson = appearanceMemberObject(json,
                                                                         QStringLiteral("worlds"));
    const std::optional<QJsonObject> itemsJson = appearanceMemberObject(json,
                                                                        QStringLiteral("items"));
    if (!worldsJson || !itemsJson)
        return std::nullopt;
    Overrides overrides;
    for (auto it = worldsJson->constBegin(); it != worldsJson->constEnd(); ++it) {
        std::optional<AppearanceOptionTable> table = appearanceTableFromJson(it.value());
        if (!table)
            return std::nullopt;
        overrides.worlds.insert(it.key(), std::move(*table));
    }
    for (auto world = itemsJson->constBegin(); world != itemsJson->constEnd(); ++world) {
        if (!world.value().isObject())
            return std::nullopt;
        const QJsonObject keys = world.value().toObject();
        QMap<QString, AppearanceOptionTable> tables;
        for (auto item = keys.constBegin(); item != keys.constEnd(); ++item) {
            std::optional<AppearanceOptionTable> table = appearanceTableFromJson(item.value());
            if (!table)
                return std::nullopt;
            tables.insert(item.key(), std::move(*table));
        }
        overrides.items.insert(world.key(), std::move(tables));
    }
    return overrides;
}

QString AppearanceSettings::defaultFilePath()
{
    return QDir(appSupportFolder()).filePath(QStringLiteral("appearance.json"));
}

AppearanceSettings::AppearanceSettings(QObject *parent)
    : AppearanceSettings(defaultFilePath(), {}, parent)
{
}

AppearanceSettings::AppearanceSettings(const QString &filePath, JsonFileStoreOptions fileOptions,
                                       QObject *parent)
    : QObject(parent)
    , m_file(filePath, [&fileOptions] {
        fileOptions.compact = true;
        return fileOptions;
    }())
{
    load();
}

void AppearanceSettings::load()
{
    JsonFileStore::Load<Overrides> loaded = m_file.load<Overrides>(
        [](const QJsonObject &json) { return Overrides::fromJson(json); }, Overrides());
    switch (loaded.outcome) {
    case JsonFileStore::LoadOutcome::Loaded:
        m_overrides = std::move(loaded.value);
        break;
    case JsonFileStore::LoadOutcome::SetAside:
        // Moved aside, the values are safe and the next save may start a fresh file; still in
        // place, that save would delete every other world's and item's values with it.
        if (!loaded.setAsidePath)
            m_fileKeptBecause = QStringLiteral("the file holds values that could not be read and "
                                               "could not be moved aside (%1)")
                                    .arg(loaded.problem);
        break;
    case JsonFileStore::LoadOutcome::Unreadable:
    case JsonFileStore::LoadOutcome::NewerVersion:
    case JsonFileStore::LoadOutcome::UnsupportedVersion:
        m_fileKeptBecause = QStringLiteral("the file could not be read and is kept as it is (%1)")
                                .arg(loaded.problem);
        break;
    case JsonFileStore::LoadOutcome::Missing:
        break;
    }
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
    save();
}

void AppearanceSettings::removeOverride(AppearanceOption option, const QString &worldID,
                                        const std::optional<QString> &itemKey)
{
    Overrides next = m_overrides;
    // An item with no values left goes, but the world's entries stay even when empty: the file
    // keeps "w1": [] and "w1": {} so a reader tells "customised, then cleared" from "never".
    if (itemKey) {
        if (auto world = next.items.find(worldID); world != next.items.end()) {
            if (auto item = world->find(*itemKey); item != world->end()) {
                item->remove(option);
                if (item->isEmpty())
                    world->erase(item);
            }
        }
    } else if (auto world = next.worlds.find(worldID); world != next.worlds.end()) {
        world->remove(option);
    }
    setOverrides(next);
    save();
}

void AppearanceSettings::resetOverrides(const QString &worldID,
                                        const std::optional<QString> &itemKey)
{
    Overrides next = m_overrides;
    if (itemKey) {
        if (auto world = next.items.find(worldID); world != next.items.end())
            world->remove(*itemKey);
    } else {
        next.worlds.remove(worldID);
    }
    setOverrides(next);
    save();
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
    save();
}

void AppearanceSettings::save()
{
    QString error;
    if (m_fileKeptBecause)
        error = *m_fileKeptBecause;
    else if (!m_file.save(m_overrides.toJson(), &error) && error.isEmpty())
        error = QStringLiteral("the file could not be written");
    // The change stays in memory either way, so the look follows it for this run; the next save
    // that succeeds writes it too.
    if (!error.isEmpty())
        qCCritical(lcThemeEngine, "Could not save appearance overrides: %s", qUtf8Printable(error));
    if (m_onChange)
        m_onChange();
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
    if (m_global) {
        for (const AppearanceOption option : optionsWithGlobalValue()) {
            if (std::optional<QString> value = m_global(option))
                layers.global.insert(option, std::move(*value));
        }
    }
    if (!worldID)
        return layers;
    layers.world = m_overrides.worlds.value(*worldID);
    if (itemKey)
        layers.item = m_overrides.items.value(*worldID).value(*itemKey);
    return layers;
}

} // namespace brivel
