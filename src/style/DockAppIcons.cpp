// SPDX-License-Identifier: MIT
#include "style/DockAppIcons.h"

#include <QHashFunctions>

namespace brivel {

namespace {
const QString kStyle = QStringLiteral("style");
const QString kTint = QStringLiteral("tint");
const QString kTintStrength = QStringLiteral("tintStrength");
} // namespace

QJsonObject DockAppIcons::toJson() const
{
    return QJsonObject{
        {kStyle, rawValue(style)}, {kTint, rawValue(tint)}, {kTintStrength, tintStrength}};
}

DockAppIcons DockAppIcons::fromJson(const QJsonValue &json, const QString &path)
{
    const QJsonObject object = RecipeJson::object(json, path);
    DockAppIcons icons;
    icons.style = RecipeJson::enumAt<DockAppIconStyle>(object, kStyle, path);
    icons.tint = RecipeJson::enumAt<DockTintEffect>(object, kTint, path);
    // Out-of-range strengths are kept: bringing them into range is the sanitiser's job.
    icons.tintStrength = RecipeJson::numberAt(object, kTintStrength, path);
    return icons;
}

JSONValue DockAppIcons::toolSchema()
{
    const JSONValue strength = JSONValue::Object{
        {QStringLiteral("type"), QStringLiteral("number")},
        {QStringLiteral("description"), QStringLiteral("Tint strength, ") + schemaNumberText(0.2)
                                            + QStringLiteral(" to ") + schemaNumberText(0.8)
                                            + QStringLiteral("; used when style is tinted.")}};
    const JSONValue::Object properties{
        {kStyle,
         enumSchema<DockAppIconStyle>(QStringLiteral(
             "painted = an original painted object per app, from the world's motifs (the user's "
             "usual default); tinted = the real icons recolored to match the world (still "
             "recognizable); framed = the real app icons in themed frames."))},
        {kTint,
         enumSchema<DockTintEffect>(QStringLiteral(
             "gold = gilded; sepia = aged photo; duotone = the palette's two tones; pixelate = "
             "chunky pixels; glow = neon bloom."))},
        {kTintStrength, strength}};
    return JSONValue::objectSchema(
        properties, {kStyle, kTint, kTintStrength},
        QStringLiteral("How the user's app icons look. Only when the wish explicitly asks (\"keep "
                       "my normal app icons\", \"real icons\", \"tinted icons\", \"painted "
                       "icons\"); otherwise leave it out and the user's default applies."));
}

size_t qHash(const DockAppIcons &icons, size_t seed)
{
    // -0.0 == 0.0, so both must hash alike.
    const double strength = icons.tintStrength == 0.0 ? 0.0 : icons.tintStrength;
    return qHashMulti(seed, rawValue(icons.style), rawValue(icons.tint), strength);
}

} // namespace brivel
