// SPDX-License-Identifier: MIT
#include "look/FolderFrameMaterial.h"

#include "style/RecipeCoding.h"

namespace brivel {

namespace {

struct PresetRow
{
    FolderFramePreset preset;
    const char *name;
    const char *light;
    const char *body;
    const char *dark;
};

constexpr std::array<PresetRow, 7> kPresets{{
    {FolderFramePreset::GildedBronze, "gilded bronze", "#F2D58A", "#B8873A", "#6B4A1C"},
    {FolderFramePreset::LacqueredWalnut, "lacquered walnut", "#B98A5E", "#6E4527", "#3A2312"},
    {FolderFramePreset::CarvedStone, "carved stone", "#E9E1D2", "#B9AE9B", "#7E7464"},
    {FolderFramePreset::RedLacquer, "red lacquer", "#E0574A", "#A3241C", "#5C0F0B"},
    {FolderFramePreset::ParchmentAndWood, "parchment and wood", "#F4E8CC", "#D9C49A", "#8A6A3E"},
    {FolderFramePreset::Glass, "glass", "#F4F7FA", "#C9D3DC", "#8C98A4"},
    {FolderFramePreset::None, "none", nullptr, nullptr, nullptr},
}};

const PresetRow &row(FolderFramePreset preset)
{
    return kPresets[size_t(preset)];
}

} // namespace

QJsonObject FolderFrameMaterial::toJson() const
{
    return {{QStringLiteral("name"), name},
            {QStringLiteral("light"), light.toJson()},
            {QStringLiteral("body"), body.toJson()},
            {QStringLiteral("dark"), dark.toJson()}};
}

FolderFrameMaterial FolderFrameMaterial::fromJson(const QJsonValue &json, const QString &path)
{
    const QJsonObject object = RecipeJson::object(json, path);
    const auto color = [&](const QString &key) {
        return ThemeColor::fromJson(RecipeJson::required(object, key, path),
                                    RecipeJson::joined(path, key));
    };
    FolderFrameMaterial material;
    material.name = RecipeJson::stringAt(object, QStringLiteral("name"), path);
    material.light = color(QStringLiteral("light"));
    material.body = color(QStringLiteral("body"));
    material.dark = color(QStringLiteral("dark"));
    return material;
}

const QSet<QString> &FolderFrameMaterial::metalWords()
{
    static const QSet<QString> words{
        QStringLiteral("chrome"),   QStringLiteral("steel"),     QStringLiteral("silver"),
        QStringLiteral("aluminum"), QStringLiteral("aluminium"), QStringLiteral("titanium"),
        QStringLiteral("platinum"), QStringLiteral("pewter"),    QStringLiteral("futuristic"),
        QStringLiteral("neon"),     QStringLiteral("glass")};
    return words;
}

bool FolderFrameMaterial::isMetallicOrGlassy() const
{
    QString word;
    const QString lower = name.toLower();
    for (qsizetype i = 0; i <= lower.size(); ++i) {
        if (i < lower.size() && lower.at(i).isLetter()) {
            word += lower.at(i);
            continue;
        }
        if (metalWords().contains(word))
            return true;
        word.clear();
    }
    return false;
}

namespace FolderFramePresets {

const std::array<FolderFramePreset, 7> &all()
{
    static const std::array<FolderFramePreset, 7> presets{FolderFramePreset::GildedBronze,
                                                          FolderFramePreset::LacqueredWalnut,
                                                          FolderFramePreset::CarvedStone,
                                                          FolderFramePreset::RedLacquer,
                                                          FolderFramePreset::ParchmentAndWood,
                                                          FolderFramePreset::Glass,
                                                          FolderFramePreset::None};
    return presets;
}

QString name(FolderFramePreset preset)
{
    return QString::fromLatin1(row(preset).name);
}

std::optional<FolderFramePreset> named(const QString &text)
{
    for (const PresetRow &preset : kPresets) {
        if (text == QLatin1String(preset.name))
            return preset.preset;
    }
    return std::nullopt;
}

std::optional<FolderFrameMaterial> material(FolderFramePreset preset)
{
    const PresetRow &r = row(preset);
    if (!r.light)
        return std::nullopt;
    const auto light = ThemeColor::initHex(QLatin1String(r.light));
    const auto body = ThemeColor::initHex(QLatin1String(r.body));
    const auto dark = ThemeColor::initHex(QLatin1String(r.dark));
    if (!light || !body || !dark)
        return std::nullopt;
    return FolderFrameMaterial{name(preset), *light, *body, *dark};
}

} // namespace FolderFramePresets
} // namespace brivel
