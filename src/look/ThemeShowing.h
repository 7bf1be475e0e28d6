// SPDX-License-Identifier: MIT
#pragma once

#include "style/FontCatalog.h"
#include "art/pipeline/ArtActivity.h"
#include "look/DesktopStyle.h"
#include "look/ThemeApplying.h"
#include "look/WorldOnScreen.h"
#include "style/DockAppIconStyle.h"

#include <QCoroTask>
#include <QObject>
#include <QString>

#include <optional>

namespace brivel {

class AppearanceSettings;
class DesktopIconPreferences;
class ShowcaseSettings;
class WeatherEffectSettings;

/// The world engine as My Worlds, the first run, the home view and the Settings window hold it:
/// applying and showing worlds (ThemeApplying, WorldOnScreen), previewing a saved one, the
/// painting under way, customising a world, and the settings of its areas. The world engine
/// implements it. Main thread only; the asynchronous operations resume there.
class ThemeShowing
    : public QObject
    , public ThemeApplying
    , public WorldOnScreen
{
    Q_OBJECT
public:
    using QObject::QObject;

    // Both seams ask for these; one answer serves both.
    const ThemeHistory &history() const override = 0;
    QCoro::Task<bool> applyWorld(ThemeRecipe recipe, std::optional<QString> wish,
                                 std::optional<QString> artID) override = 0;
    QCoro::Task<bool> undo() override = 0;

    /// What the art pipeline is doing now.
    virtual const ArtActivity &artActivity() const = 0;
    /// The font families this machine can draw, as the engine sanitises recipes with them.
    virtual const FontCatalog &fonts() const = 0;
    /// The style a saved world would have, with its cached painting; installs nothing.
    virtual QCoro::Task<DesktopStyle> previewWorld(ThemeRecipe recipe,
                                                   std::optional<QString> artID) = 0;
    /// Shows the current world's look again with the art on screen, as an explicit apply.
    virtual QCoro::Task<> reapplyCurrentWorld() = 0;
    /// Writes the dock look `style` into the current world, saves and redraws.
    virtual QCoro::Task<> setDockAppIconStyle(DockAppIconStyle style) = 0;
    /// Whether the world's folder pictures can be painted now.
    virtual bool canPaintFolderPictures(const ThemeRecipe &recipe) const = 0;
    /// Opens the Customize panel for a whole world; nothing without the customisation settings.
    virtual void customizeWorld(const ThemeRecipe &recipe) = 0;

    // The settings objects of the engine's areas; each null until set or once gone.
    virtual AppearanceSettings *customization() const = 0;
    virtual DesktopIconPreferences *iconPreferences() const = 0;
    virtual ShowcaseSettings *showcase() const = 0;
    virtual WeatherEffectSettings *weatherEffects() const = 0;

Q_SIGNALS:
    void historyChanged();
    void artActivityChanged();
    /// A world has been shown (after the composition's own cue), before worldShown.
    void worldPresented();
    /// A world's look was installed on screen.
    void worldShown(const QString &recipeID);
};

} // namespace brivel
