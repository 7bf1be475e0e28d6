// SPDX-License-Identifier: MIT
#include "settings/AppearanceChoices.h"

#include "look/WeatherEffectSettings.h"

#include <QStringList>

namespace brivel {

namespace {

using Choices = QList<AppearanceChoice>;

// "parchment and wood" → "Parchment And Wood": every word, not only the first.
QString everyWordCapitalised(const QString &text)
{
    QStringList words = text.split(QLatin1Char(' '));
    for (QString &word : words) {
        if (!word.isEmpty())
            word[0] = word[0].toUpper();
    }
    return words.join(QLatin1Char(' '));
}

Choices capitalisedChoices(std::initializer_list<const char *> values)
{
    Choices choices;
    for (const char *value : values) {
        const QString text = QString::fromUtf8(value);
        choices.append({text, everyWordCapitalised(text)});
    }
    return choices;
}

Choices onOffChoices(const char *onTitle, const char *offTitle)
{
    return {{QStringLiteral("true"), QString::fromUtf8(onTitle)},
            {QStringLiteral("false"), QString::fromUtf8(offTitle)}};
}

Choices shelfMaterialChoices()
{
    Choices choices{{QString(), QStringLiteral("Frame material (matches folders)")}};
    choices.append(capitalisedChoices(
        {"glass", "wood", "stone", "parchment", "paper", "metal", "neon", "pixel", "bevel"}));
    return choices;
}

Choices weatherChoices(AmbientEffect suggested)
{
    Choices choices;
    for (const WeatherEffectSettings::Option &option : WeatherEffectSettings::options(suggested))
        choices.append({option.value, option.label});
    return choices;
}

} // namespace

const QList<AppearanceChoice> &frameMaterialChoices()
{
    static const Choices choices = [] {
        Choices built{{QString(), QStringLiteral("The world's own")}};
        built.append(capitalisedChoices({"gilded bronze", "lacquered walnut", "carved stone",
                                         "red lacquer", "parchment and wood", "glass", "none"}));
        return built;
    }();
    return choices;
}

QList<AppearanceChoice> appearanceChoices(AppearanceOption option, AmbientEffect suggestedWeather)
{
    using O = AppearanceOption;
    switch (option) {
    case O::IconSize:
        return {{QStringLiteral("small"), QStringLiteral("Small")},
                {QStringLiteral("standard"), QStringLiteral("Default")},
                {QStringLiteral("large"), QStringLiteral("Large")},
                {QStringLiteral("extraLarge"), QStringLiteral("Extra Large")},
                {QStringLiteral("showcase"), QStringLiteral("Showcase")}};
    case O::Labels:
        return {{QStringLiteral("always"), QStringLiteral("Always")},
                {QStringLiteral("onHover"), QStringLiteral("On Hover")},
                {QStringLiteral("never"), QStringLiteral("Never")}};
    case O::FolderStyle:
        return {{QStringLiteral("scene"), QStringLiteral("Scene")},
                {QStringLiteral("classic"), QStringLiteral("Classic")}};
    case O::FrameMaterial:
        return frameMaterialChoices();
    case O::ImageFiles:
    case O::DocumentFiles:
        return {{QStringLiteral("realPreviews"), QStringLiteral("Real Preview in Painted Frame")},
                {QStringLiteral("worldPaintings"), QStringLiteral("World Painting")},
                {QStringLiteral("plainPreview"), QStringLiteral("Plain Preview")}};
    case O::PaintsNewScenes:
        return onOffChoices("On", "Off (wallpaper details)");
    case O::DockSize:
        return {{QStringLiteral("showcase"), QStringLiteral("Showcase")},
                {QStringLiteral("standard"), QStringLiteral("Standard")}};
    case O::ShelfMaterial:
        return shelfMaterialChoices();
    case O::ShelfEdge:
        return capitalisedChoices({"none", "subtle", "ornate"});
    case O::CleanShelf:
    case O::BadgeHop:
    case O::DesignedLanes:
        return onOffChoices("On", "Off");
    case O::MinimizedWindows:
        return {{QStringLiteral("collected"), QStringLiteral("Collected in One Object")},
                {QStringLiteral("separateCards"), QStringLiteral("Separate Cards")}};
    case O::AppIconStyle:
        return capitalisedChoices({"framed", "tinted", "painted"});
    case O::LivingLightMode:
        return capitalisedChoices({"automatic", "off"});
    case O::LivingLightIntensity:
        return capitalisedChoices({"subtle", "lively"});
    case O::DockBadges:
        return onOffChoices("Show", "Hide");
    case O::WeatherEffects:
        return weatherChoices(suggestedWeather);
    case O::AccentColor:
    case O::Painting:
    case O::OwnImage:
    case O::ClassicLook:
    case O::FileManagerIcons:
        break;
    }
    return {};
}

} // namespace brivel
