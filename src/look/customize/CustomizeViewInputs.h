// SPDX-License-Identifier: MIT
#pragma once

#include "recipe/ThemeAmbient.h"
#include "look/customize/CustomizeTarget.h"

#include <QImage>
#include <QList>
#include <QPointer>

#include <functional>
#include <optional>

namespace brivel {

class AppearanceSettings;
class FileManagerFolderIconSettings;

/// Everything the Customize view is built from, complete with its actions. The view keeps no
/// state of its own: it reads and writes `customization` directly. Actions hold the engine
/// weakly and do nothing once it is gone.
struct CustomizeViewInputs
{
    /// A two-way yes/no value owned elsewhere (the world's Animated/Still switch).
    struct Binding
    {
        std::function<bool()> get;
        std::function<void(bool)> set;
        /// Runs `changed` whenever the value changes, for as long as `context` lives; may be
        /// empty when the value changes only through `set`.
        std::function<void(QObject *context, std::function<void()> changed)> observe;
    };

    CustomizeTarget target;
    QPointer<AppearanceSettings> customization;
    QList<QImage> paintings;        // the world's folder paintings in order; may be empty
    std::function<void()> paintNew; // paints new folder pictures, this item first; may be empty
    std::function<void()> repaintObject; // paints a new object for this Dock object; may be empty
    QPointer<FileManagerFolderIconSettings> fileManager; // folder-picture icon settings, if offered
    AmbientEffect suggestedWeather = AmbientEffect::None;
    std::optional<Binding> animated;
};

} // namespace brivel
