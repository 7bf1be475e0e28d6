// SPDX-License-Identifier: MIT
#include "settings/window/DesktopIconsSection.h"
#include "settings/window/FileManagerSection.h"
#include "settings/window/LivingLightSection.h"
#include "settings/window/LivingWorldsSection.h"
#include "settings/window/MinimizedWindowControls.h"

#include "userfiles/DesktopIconPreferences.h"
#include "dock/DockModelRig.h"
#include "dock/model/DockSizeSettings.h"
#include "dock/services/WindowThumbnailSettings.h"
#include "dock/view/DockAccessibilityGuide.h"
#include "folders/FileManagerFolderIconSettings.h"
#include "folders/SceneFolderSettings.h"
#include "foundation/Preferences.h"
#include "living/LivingLightSettings.h"
#include "living/LivingWorldSettings.h"
#include "living/LivingWorldsController.h"
#include "platform/capture/ScreenCaptureAccessing.h"

#include "support/LocaleScope.h"
#include "support/ScriptedExplainer.h"
#include "support/TestHome.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QToolButton>

#include <gtest/gtest.h>

namespace brivel {
namespace {

// What the user does with a picker: picks the entry titled `title`, also the one already shown.
void pick(QComboBox *picker, const QString &title)
{
    const int index = picker->findText(title);
    ASSERT_GE(index, 0) << qPrintable(title);
    picker->setCurrentIndex(index);
    Q_EMIT picker->activated(index);
}

class SettingsSectionsTest : public test::TestHomeTest
{
protected:
    Preferences defaults{m_home.root() + QStringLiteral("/defaults.json")};
};

class DesktopIconsSectionTest : public SettingsSectionsTest
{
protected:
    DesktopIconsSectionTest()
    {
        QObject::connect(&icons, &DesktopIconPreferences::chosen, [this] { ++iconChanges; });
        scenes.setOnChange([this] { ++sceneChanges; });
    }

    DesktopIconPreferences icons{&defaults};
    SceneFolderSettings scenes{&defaults};
    int iconChanges = 0;
    int sceneChanges = 0;
};

TEST_F(DesktopIconsSectionTest, NamesFollowTheFolderStyleUntilChosenAndClassicDisablesSceneControls)
{
    DesktopIconsSection section(icons, scenes, true);
    EXPECT_EQ(section.namesPicker()->currentText(), QStringLiteral("On Hover"));
    QWidget *sceneOnly[] = {section.imageFilesPicker(), section.documentFilesPicker(),
                            section.hidesPreviewsSwitch(), section.paintsNewScenesSwitch()};
    for (QWidget *control : sceneOnly)
        EXPECT_TRUE(control->isEnabled()) << qPrintable(control->objectName());

    pick(section.folderStylePicker(), QStringLiteral("Classic"));
    EXPECT_EQ(scenes.style(), DesktopFolderStyle::Classic);
    EXPECT_EQ(defaults.string(QStringLiteral("desktop.folderStyle")), QStringLiteral("classic"));
    EXPECT_EQ(section.namesPicker()->currentText(), QStringLiteral("Always"));
    for (QWidget *control : sceneOnly)
        EXPECT_FALSE(control->isEnabled()) << qPrintable(control->objectName());
    EXPECT_TRUE(section.matchesNamesSwitch()->isEnabled());
    EXPECT_TRUE(section.folderStylePicker()->isEnabled());
    EXPECT_FALSE(defaults.contains(QStringLiteral("desktop.showNames")));

    // The match switch works while classic; it stores its key but re-applies nothing.
    const int changesBefore = sceneChanges;
    section.matchesNamesSwitch()->setChecked(true);
    EXPECT_TRUE(scenes.matchesFolderNames());
    EXPECT_EQ(defaults.object(QStringLiteral("desktop.folderArtMatchesNames")), QVariant(true));
    EXPECT_EQ(sceneChanges, changesBefore);

    pick(section.folderStylePicker(), QStringLiteral("Scene"));
    for (QWidget *control : sceneOnly)
        EXPECT_TRUE(control->isEnabled()) << qPrintable(control->objectName());
    EXPECT_EQ(section.namesPicker()->currentText(), QStringLiteral("On Hover"));

    // Picking the derived value makes it the user's choice.
    pick(section.namesPicker(), QStringLiteral("On Hover"));
    EXPECT_EQ(defaults.string(QStringLiteral("desktop.showNames")), QStringLiteral("onHover"));
    EXPECT_EQ(iconChanges, 1);
    pick(section.folderStylePicker(), QStringLiteral("Classic"));
    EXPECT_EQ(section.namesPicker()->currentText(), QStringLiteral("On Hover"));
}

TEST_F(DesktopIconsSectionTest, TheIconSizeWritesOnlyAChangeWhileFolderSettersAlwaysWrite)
{
    DesktopIconsSection section(icons, scenes, false);
    EXPECT_EQ(section.iconSizePicker()->currentText(), QStringLiteral("Default"));
    EXPECT_EQ(section.namesPicker()->currentText(), QStringLiteral("Always"));

    pick(section.iconSizePicker(), QStringLiteral("Default"));
    EXPECT_FALSE(defaults.contains(QStringLiteral("desktop.iconSize")));
    EXPECT_EQ(iconChanges, 0);
    pick(section.iconSizePicker(), QStringLiteral("Extra Large"));
    EXPECT_EQ(defaults.string(QStringLiteral("desktop.iconSize")), QStringLiteral("extraLarge"));
    EXPECT_EQ(iconChanges, 1);

    pick(section.imageFilesPicker(), QStringLiteral("Real Preview in Painted Frame"));
    EXPECT_EQ(defaults.string(QStringLiteral("desktop.imageFiles")),
              QStringLiteral("realPreviews"));
    pick(section.documentFilesPicker(), QStringLiteral("Plain Preview"));
    EXPECT_EQ(scenes.documentFiles(), DesktopImageFileStyle::PlainPreview);
    section.hidesPreviewsSwitch()->setChecked(true);
    EXPECT_EQ(defaults.object(QStringLiteral("desktop.hidesFilePreviews")), QVariant(true));
    section.paintsNewScenesSwitch()->setChecked(false);
    EXPECT_EQ(defaults.object(QStringLiteral("desktop.paintsNewScenes")), QVariant(false));
    EXPECT_EQ(sceneChanges, 4);

    // Changes made elsewhere show at once.
    icons.setSize(DesktopIconSize::Small);
    scenes.setHidesFilePreviews(false);
    EXPECT_EQ(section.iconSizePicker()->currentText(), QStringLiteral("Small"));
    EXPECT_FALSE(section.hidesPreviewsSwitch()->isChecked());

    // "Advanced" opens and closes its two switches.
    EXPECT_FALSE(section.advancedRows()->isVisibleTo(&section));
    section.advancedToggle()->click();
    EXPECT_TRUE(section.advancedRows()->isVisibleTo(&section));
    section.advancedToggle()->click();
    EXPECT_FALSE(section.advancedRows()->isVisibleTo(&section));
}

TEST_F(DesktopIconsSectionTest, TheFootersAmountIsInUSDollarsInTheUsersLocale)
{
    EXPECT_TRUE(DesktopIconsSection::foldersFooter(QLocale(QLocale::English, QLocale::UnitedStates))
                    .contains(QStringLiteral("background (about $0.075 per four), or")));
    const QString german = DesktopIconsSection::foldersFooter(
        QLocale(QLocale::German, QLocale::Germany));
    EXPECT_TRUE(german.contains(QStringLiteral("(about 0,075\u00A0$ per four)")))
        << qPrintable(german);

    const test::LocaleScope french(QLocale(QLocale::French, QLocale::France));
    DesktopIconsSection section(icons, scenes, true);
    const QLabel *footer = nullptr;
    for (const QLabel *label : section.findChildren<QLabel *>(QStringLiteral("footer"))) {
        if (label->text().startsWith(QStringLiteral("Scene folders")))
            footer = label;
    }
    ASSERT_NE(footer, nullptr);
    EXPECT_TRUE(footer->text().contains(QStringLiteral("0,075"))) << qPrintable(footer->text());
}

TEST_F(SettingsSectionsTest, LivingWorldsSwitchesWriteTheirKeys)
{
    LivingWorldSettings settings(defaults);
    LivingWorldsController living;
    LivingWorldsController::Parts parts;
    parts.settings = &settings;
    living.setParts(std::move(parts));
    LivingWorldsSection section(living);
    EXPECT_FALSE(section.pauseAllSwitch()->isChecked());
    EXPECT_FALSE(section.playOnBatterySwitch()->isChecked());
    EXPECT_FALSE(section.pauseAllSwitch()->toolTip().isEmpty());

    // Pausing goes through the controller, which also refreshes the living wallpapers.
    const int revision = living.revision();
    section.pauseAllSwitch()->setChecked(true);
    EXPECT_TRUE(settings.pausesAll());
    EXPECT_EQ(defaults.object(QStringLiteral("livingWorlds.pauseAll")), QVariant(true));
    EXPECT_EQ(living.revision(), revision + 1);

    section.playOnBatterySwitch()->setChecked(true);
    EXPECT_EQ(defaults.object(QStringLiteral("livingWorlds.playOnBattery")), QVariant(true));
    EXPECT_EQ(living.revision(), revision + 1);

    // The menu's "Pause All Animation" shows here at once.
    living.setPausesAll(false);
    EXPECT_FALSE(section.pauseAllSwitch()->isChecked());
}

TEST_F(SettingsSectionsTest, LivingLightKeepsTheWorldListSortedAndOffDisablesTheRest)
{
    defaults.set(QStringLiteral("livingLight.worldsOff"),
                 QStringList{QStringLiteral("aaa"), QStringLiteral("ccc")});
    LivingLightSettings settings(defaults);
    int changes = 0;
    settings.onChange = [&] { ++changes; };
    LivingLightSection section(settings, QStringLiteral("bbb"));
    ASSERT_NE(section.worldSwitch(), nullptr);
    EXPECT_TRUE(section.worldSwitch()->isChecked());

    section.worldSwitch()->setChecked(false);
    EXPECT_EQ(defaults.object(QStringLiteral("livingLight.worldsOff")).toStringList(),
              (QStringList{QStringLiteral("aaa"), QStringLiteral("bbb"), QStringLiteral("ccc")}));
    section.worldSwitch()->setChecked(true);
    EXPECT_EQ(defaults.object(QStringLiteral("livingLight.worldsOff")).toStringList(),
              (QStringList{QStringLiteral("aaa"), QStringLiteral("ccc")}));
    EXPECT_EQ(changes, 2);

    pick(section.intensityPicker(), QStringLiteral("Lively"));
    EXPECT_EQ(defaults.string(QStringLiteral("livingLight.intensity")), QStringLiteral("lively"));
    pick(section.modePicker(), QStringLiteral("Off"));
    EXPECT_EQ(defaults.string(QStringLiteral("livingLight.mode")), QStringLiteral("off"));
    EXPECT_FALSE(section.intensityPicker()->isEnabled());
    EXPECT_FALSE(section.worldSwitch()->isEnabled());
    EXPECT_EQ(section.intensityPicker()->currentText(), QStringLiteral("Lively"));
    EXPECT_TRUE(section.worldSwitch()->isChecked());
    EXPECT_TRUE(section.modePicker()->isEnabled());
    EXPECT_EQ(changes, 4);

    // The mode set elsewhere (the Customize panel's global value) enables them again.
    settings.setMode(LivingLightMode::Automatic);
    EXPECT_EQ(section.modePicker()->currentText(), QStringLiteral("Automatic"));
    EXPECT_TRUE(section.intensityPicker()->isEnabled());

    // Without a world on screen there is no world to switch.
    LivingLightSection noWorld(settings, QString());
    EXPECT_EQ(noWorld.worldSwitch(), nullptr);
}

TEST_F(SettingsSectionsTest, FileManagerModeIsStoredOnEveryPick)
{
    FileManagerFolderIconSettings settings(&defaults);
    int changes = 0;
    settings.setOnChange([&] { ++changes; });
    FileManagerSection section(settings);
    EXPECT_EQ(section.modePicker()->currentText(), QStringLiteral("Off"));
    const QStringList titles{QStringLiteral("Off"), QStringLiteral("Desktop Folders Only"),
                             QStringLiteral("Folders I Choose")};
    for (int i = 0; i < titles.size(); ++i)
        EXPECT_EQ(section.modePicker()->itemText(i), titles.at(i));

    pick(section.modePicker(), QStringLiteral("Desktop Folders Only"));
    pick(section.modePicker(), QStringLiteral("Desktop Folders Only"));
    EXPECT_EQ(settings.mode(), FileManagerFolderIconMode::DesktopFolders);
    EXPECT_EQ(defaults.string(QStringLiteral("finder.sceneFolderIcons")),
              QStringLiteral("desktopFolders"));
    EXPECT_EQ(changes, 2);

    settings.setMode(FileManagerFolderIconMode::ChosenFolders);
    EXPECT_EQ(section.modePicker()->currentText(), QStringLiteral("Folders I Choose"));
}

class MinimizedWindowControlsTest : public SettingsSectionsTest
{
protected:
    class Capture final : public ScreenCaptureAccessing
    {
    public:
        bool preflight() override { return allowed; }
        bool request() override { return allowed; }
        bool allowed = false;
    };

    MinimizedWindowControlsTest()
    {
        guide.setExplainer(&explainer);
        thumbnails.setExplainer(&explainer);
    }

    static bool shows(const QWidget *control, const QWidget *within)
    {
        return control->isVisibleTo(within);
    }

    test::ScriptedExplainer explainer;
    test::FakeMinimizedWindows windows;
    DockAccessibilityGuide guide{windows, defaults};
    Capture capture;
    WindowThumbnailSettings thumbnails{defaults, capture};
    test::UnsetSystemDock system;
};

TEST_F(MinimizedWindowControlsTest, TurningOnWithoutAccessibilityExplainsFirst)
{
    MinimizedWindowControls controls(guide, nullptr, nullptr);
    EXPECT_EQ(controls.stylePicker(), nullptr);
    EXPECT_EQ(controls.previewsSwitch(), nullptr);
    EXPECT_EQ(controls.screenRecordingHint(), nullptr);
    EXPECT_FALSE(controls.showsSwitch()->isChecked());
    EXPECT_FALSE(shows(controls.accessibilityHint(), &controls));

    // Declined: the switch springs back and nothing is stored.
    explainer.answer = false;
    controls.showsSwitch()->setChecked(true);
    EXPECT_EQ(explainer.explained, QList<PermissionKind>{PermissionKind::Accessibility});
    EXPECT_FALSE(controls.showsSwitch()->isChecked());
    EXPECT_FALSE(
        defaults.contains(QString::fromLatin1(DockAccessibilityGuide::showsMinimizedWindowsKey)));

    // Accepted: on, with the hint until trust is granted.
    explainer.answer = true;
    controls.showsSwitch()->setChecked(true);
    EXPECT_TRUE(controls.showsSwitch()->isChecked());
    EXPECT_EQ(windows.trustRequests, 1);
    EXPECT_TRUE(shows(controls.accessibilityHint(), &controls));
    windows.trusted = true;
    guide.refreshTrust();
    EXPECT_FALSE(shows(controls.accessibilityHint(), &controls));
}

TEST_F(MinimizedWindowControlsTest, StyleAndPreviewsNeedMinimizedWindowsShown)
{
    DockSizeSettings sizes(defaults, system);
    MinimizedWindowControls controls(guide, &thumbnails, &sizes);
    ASSERT_NE(controls.stylePicker(), nullptr);
    ASSERT_NE(controls.previewsSwitch(), nullptr);
    EXPECT_FALSE(controls.stylePicker()->isEnabled());
    EXPECT_FALSE(controls.previewsSwitch()->isEnabled());
    EXPECT_FALSE(controls.previewsSwitch()->toolTip().isEmpty());

    windows.trusted = true;
    guide.refreshTrust();
    controls.showsSwitch()->setChecked(true);
    EXPECT_TRUE(controls.stylePicker()->isEnabled());
    EXPECT_TRUE(controls.previewsSwitch()->isEnabled());

    pick(controls.stylePicker(), QStringLiteral("Separate Cards"));
    EXPECT_EQ(sizes.minimizedStyle(), MinimizedWindowsStyle::SeparateCards);
    EXPECT_EQ(defaults.string(QStringLiteral("brivelDock.minimizedWindows")),
              QStringLiteral("separateCards"));

    // Previews: declined stays off; accepted without Screen Recording shows the hint.
    explainer.answer = false;
    controls.previewsSwitch()->setChecked(true);
    EXPECT_FALSE(controls.previewsSwitch()->isChecked());
    EXPECT_FALSE(shows(controls.screenRecordingHint(), &controls));
    explainer.answer = true;
    controls.previewsSwitch()->setChecked(true);
    EXPECT_TRUE(controls.previewsSwitch()->isChecked());
    EXPECT_EQ(defaults.object(QString::fromLatin1(WindowThumbnailSettings::enabledKey)),
              QVariant(true));
    EXPECT_TRUE(shows(controls.screenRecordingHint(), &controls));
    capture.allowed = true;
    thumbnails.refreshAuthorization();
    EXPECT_FALSE(shows(controls.screenRecordingHint(), &controls));
}

} // namespace
} // namespace brivel
