// SPDX-License-Identifier: MIT
#include "recipe/ThemePalette.h"

#include "style/RecipeCoding.h"

#include <QStringList>

#include <array>

namespace brivel {

namespace {

struct PaletteField
{
    const char *key;
    ThemeColor ThemePalette::*member;
    const char *description;
};

// Field order: JSON is written in this order, and decoding reports the first missing key in it.
constexpr std::array kFields{
    PaletteField{"background", &ThemePalette::background,
                 "Dominant wallpaper color; icon labels sit on it."},
    PaletteField{"surface", &ThemePalette::surface, "Widget background."},
    PaletteField{"surfaceSecondary", &ThemePalette::surfaceSecondary,
                 "Secondary panels and the rare zida."},
    PaletteField{"textPrimary", &ThemePalette::textPrimary,
                 "Icon labels and clock. Must contrast with background and surface."},
    PaletteField{"textSecondary", &ThemePalette::textSecondary, "Date and secondary text."},
    PaletteField{"accent", &ThemePalette::accent, "Highlights, neon glow, outlines."},
    PaletteField{"selectionFill", &ThemePalette::selectionFill,
                 "Fill behind selected icons; usually translucent."},
    PaletteField{"selectionStroke", &ThemePalette::selectionStroke, "Outline of selected icons."},
    PaletteField{"shadow", &ThemePalette::shadow,
                 "Text and icon shadow; usually translucent dark."},
};

} // namespace

QJsonObject ThemePalette::toJson() const
{
    QJsonObject json;
    for (const PaletteField &field : kFields)
        json.insert(QLatin1String(field.key), (this->*field.member).toJson());
    return json;
}

ThemePalette ThemePalette::fromJson(const QJsonValue &json, const QString &path)
{
    const QJsonObject object = RecipeJson::object(json, path);
    ThemePalette palette;
    for (const PaletteField &field : kFields) {
        const QString key = QLatin1String(field.key);
        palette.*field.member = ThemeColor::fromJson(RecipeJson::required(object, key, path),
                                                     RecipeJson::joined(path, key));
    }
    return palette;
}

JSONValue ThemePalette::schema()
{
    JSONValue::Object properties;
    QStringList required;
    for (const PaletteField &field : kFields) {
        const QString key = QLatin1String(field.key);
        properties.insert(key, ThemeColor::schema(QString::fromUtf8(field.description)));
        required.append(key);
    }
    return JSONValue::objectSchema(properties, required);
}

size_t qHash(const ThemePalette &palette, size_t seed)
{
    return qHashMulti(seed, palette.background, palette.surface, palette.surfaceSecondary,
                      palette.textPrimary, palette.textSecondary, palette.accent,
                      palette.selectionFill, palette.selectionStroke, palette.shadow);
}

} // namespace brivel
