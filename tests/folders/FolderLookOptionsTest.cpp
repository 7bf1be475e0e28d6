// SPDX-License-Identifier: MIT
#include "folders/SceneFolderCoordinator.h"
#include "folders/SceneFolderSettings.h"
#include "foundation/Preferences.h"
#include "support/TestHome.h"

#include <gtest/gtest.h>

namespace brivel {
namespace {

using OptionsOnlyCoordinator = SceneFolderCoordinator;

class FolderLookOptionsTest : public test::TestHomeTest
{
protected:
    FolderLookOptionsTest()
    {
        // The global layer is the desktop-wide settings, as the app wires it.
        m_appearance.setGlobal(
            [this](AppearanceOption option) { return m_bare.optionValue(option); });
    }

    const QString W = QStringLiteral("w");
    Preferences m_defaults{m_home.configHome() + QStringLiteral("/defaults.json")};
    SceneFolderSettings m_settings{&m_defaults};
    OptionsOnlyCoordinator m_bare{&m_settings};
    OptionsOnlyCoordinator m_coordinator{&m_settings};
    AppearanceSettings m_appearance;
};

TEST_F(FolderLookOptionsTest, WithoutAppearanceTheSettingsDecide)
{
    EXPECT_TRUE(m_bare.showsSceneFolders(W, QStringLiteral("k")));
    EXPECT_EQ(m_bare.optionValue(AppearanceOption::Labels), QStringLiteral("onHover"));
    EXPECT_EQ(m_bare.optionValue(AppearanceOption::Painting), std::nullopt);
    m_settings.setStyle(DesktopFolderStyle::Classic);
    m_settings.setPaintsNewScenes(false);
    m_settings.setImageFiles(DesktopImageFileStyle::PlainPreview);
    EXPECT_FALSE(m_bare.showsSceneFolders(std::nullopt));
    EXPECT_FALSE(m_bare.showsSceneFolders(W, QStringLiteral("k")));
    EXPECT_FALSE(m_bare.paintsNewScenes(W));
    EXPECT_EQ(m_bare.optionValue(AppearanceOption::ImageFiles), QStringLiteral("plainPreview"));
}

TEST_F(FolderLookOptionsTest, ItemClassicLookTurnsOffOnlyThatItem)
{
    m_coordinator.setAppearance(&m_appearance);
    const QString key = QStringLiteral("vol:7");
    m_appearance.setOverride(AppearanceOption::ClassicLook, QStringLiteral("true"), W, key);
    EXPECT_FALSE(m_coordinator.showsSceneFolders(W, key));
    EXPECT_TRUE(m_coordinator.showsSceneFolders(W, std::nullopt));
    EXPECT_TRUE(m_coordinator.showsSceneFolders(W, QStringLiteral("vol:8")));

    m_appearance.setOverride(AppearanceOption::FolderStyle, QStringLiteral("classic"), W);
    EXPECT_FALSE(m_coordinator.showsSceneFolders(W, std::nullopt));
    EXPECT_FALSE(m_coordinator.showsSceneFolders(W, QStringLiteral("vol:8")));
    EXPECT_TRUE(m_coordinator.showsSceneFolders(QStringLiteral("other")));

    EXPECT_TRUE(m_coordinator.paintsNewScenes(W));
    m_appearance.setOverride(AppearanceOption::PaintsNewScenes, QStringLiteral("false"), W);
    EXPECT_FALSE(m_coordinator.paintsNewScenes(W));
}

TEST_F(FolderLookOptionsTest, PinningMovesThePictureToTheFolder)
{
    const QString F = QStringLiteral("F"), G = QStringLiteral("G"),
                  P = QStringLiteral("/art/p.png");
    m_coordinator.useLibraryPainting(P, std::nullopt, F, W);
    EXPECT_TRUE(m_appearance.overrides().items.isEmpty());

    m_coordinator.setAppearance(&m_appearance);
    m_appearance.setOverride(AppearanceOption::OwnImage, P, W, G);
    m_appearance.setOverride(AppearanceOption::Painting, QStringLiteral("2"), W, F);
    m_coordinator.setLastPlacements(SceneFolderCoordinator::Placements{W, {}, {}, {}});
    m_coordinator.useLibraryPainting(P, std::nullopt, F, W);
    EXPECT_EQ(m_appearance.overrides().items.value(W),
              (QMap<QString, AppearanceOptionTable>{{F, {{AppearanceOption::OwnImage, P}}}}));
    EXPECT_FALSE(m_coordinator.lastPlacements());

    m_appearance.setOverride(AppearanceOption::Painting, QStringLiteral("4"), W, G);
    m_coordinator.useLibraryPainting(P, 4, F, W);
    EXPECT_EQ(m_appearance.overrides().items.value(W),
              (QMap<QString, AppearanceOptionTable>{
                  {F, {{AppearanceOption::Painting, QStringLiteral("4")}}}}));
}

} // namespace
} // namespace brivel
