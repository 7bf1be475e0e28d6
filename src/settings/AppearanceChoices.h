// SPDX-License-Identifier: MIT
#pragma once

#include "recipe/ThemeAmbient.h"
#include "look/AppearanceOption.h"

#include <QList>
#include <QString>

namespace brivel {

/// One entry of an appearance option's picker: the stored value and its title.
struct AppearanceChoice
{
    QString value;
    QString title;

    friend bool operator==(const AppearanceChoice &, const AppearanceChoice &) = default;
};

/// The frame materials in picker order: "" titled "The world's own", then each material titled
/// with every word capitalised. Built once and kept for the run.
const QList<AppearanceChoice> &frameMaterialChoices();

/// The picker entries of `option` in display order; the weather entries are labelled for a world
/// suggesting `suggestedWeather`. Empty for the options that have no picker (accentColor,
/// painting, ownImage, classicLook, fileManagerIcons). Pure apart from frameMaterialChoices' cache.
QList<AppearanceChoice> appearanceChoices(AppearanceOption option,
                                          AmbientEffect suggestedWeather = AmbientEffect::None);

} // namespace brivel
