// SPDX-License-Identifier: MIT
#include "look/AppearanceOption.h"

namespace brivel {

namespace {

using Layer = AppearanceOptionLayer;

struct AppearanceOptionFacts
{
    const char *title;
    const char *defaultValue;
    bool item;
    bool world;
    bool global;
};

// One row per option in declaration order: title, default, and the layers that may hold a value.
constexpr std::array<AppearanceOptionFacts, 24> appearanceOptionFacts{{
    {"Icon size", "showcase", false, true, true},
    {"Show names", "onHover", true, true, true},
    {"Accent color", "", false, true, true},
    {"Folder style", "scene", false, true, true},
    {"Frame material", "", true, true, true},
    {"Photos & videos show", "realPreviews", true, true, true},
    {"Documents show", "realPreviews", true, true, true},
    {"Paint folders automatically", "true", false, true, true},
    {"Painting", "", true, false, false},
    {"Own image", "", true, false, false},
    {"Classic look", "false", true, false, false},
    {"Dock size", "showcase", false, true, true},
    {"Shelf material", "", false, true, true},
    {"Shelf edge", "subtle", false, true, true},
    {"Clean shelf", "true", false, true, true},
    {"Minimized windows", "collected", false, true, true},
    {"App icons", "painted", true, true, true},
    {"Designed Lanes", "true", false, true, true},
    {"Living Light", "automatic", false, true, true},
    {"Living Light intensity", "subtle", false, true, true},
    {"Badges", "true", true, true, true},
    {"Hop for attention", "true", false, true, true},
    {"Weather effects", "off", false, true, true},
    {"Show folder pictures in the file manager", "off", false, false, true},
}};

static_assert(appearanceOptionFacts.size() == EnumRawValues<AppearanceOption>::values.size());

const AppearanceOptionFacts &factsOf(AppearanceOption option)
{
    return appearanceOptionFacts[static_cast<size_t>(option)];
}

bool allows(AppearanceOption option, Layer layer)
{
    const AppearanceOptionFacts &facts = factsOf(option);
    switch (layer) {
    case Layer::Item:
        return facts.item;
    case Layer::World:
        return facts.world;
    case Layer::Global:
        return facts.global;
    }
    return false;
}

} // namespace

QString title(AppearanceOption option)
{
    return QString::fromUtf8(factsOf(option).title);
}

QString defaultValue(AppearanceOption option)
{
    return QString::fromUtf8(factsOf(option).defaultValue);
}

QSet<AppearanceOptionLayer> allowedLayers(AppearanceOption option)
{
    QSet<Layer> layers;
    for (const Layer layer : {Layer::Item, Layer::World, Layer::Global}) {
        if (allows(option, layer))
            layers.insert(layer);
    }
    return layers;
}

AppearanceResolution resolve(AppearanceOption option, const AppearanceOptionTable &item,
                             const AppearanceOptionTable &world,
                             const AppearanceOptionTable &global)
{
    const std::pair<Layer, const AppearanceOptionTable *> order[] = {
        {Layer::Item, &item}, {Layer::World, &world}, {Layer::Global, &global}};
    for (const auto &[layer, table] : order) {
        if (!allows(option, layer))
            continue;
        if (const auto found = table->constFind(option); found != table->cend())
            return {found.value(), layer};
    }
    return {defaultValue(option), std::nullopt};
}

} // namespace brivel
