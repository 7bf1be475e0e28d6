// SPDX-License-Identifier: MIT
#include "folders/SceneFolderSettings.h"
#include "foundation/Preferences.h"
#include "support/TestHome.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace brivel {
namespace {

class SceneFolderSettingsTest : public test::TestHomeTest
{
protected:
    QString defaultsPath() const { return m_home.configHome() + QStringLiteral("/defaults.json"); }
    Preferences m_defaults{defaultsPath()};
};

TEST_F(SceneFolderSettingsTest, FreshDefaults)
{
    const SceneFolderSettings settings(&m_defaults);
    EXPECT_EQ(settings.style(), DesktopFolderStyle::Scene);
    EXPECT_FALSE(settings.matchesFolderNames());
    EXPECT_EQ(settings.imageFiles(), DesktopImageFileStyle::RealPreviews);
    EXPECT_EQ(settings.documentFiles(), DesktopImageFileStyle::RealPreviews);
    EXPECT_FALSE(settings.hidesFilePreviews());
    EXPECT_TRUE(settings.paintsNewScenes());
    EXPECT_TRUE(settings.worldsToRetry().isEmpty());
}

TEST_F(SceneFolderSettingsTest, ReadsStoredValuesExactly)
{
    m_defaults.set(QStringLiteral("desktop.paintsNewScenes"), QStringLiteral("false"));
    m_defaults.set(QStringLiteral("desktop.imageFiles"), QStringLiteral("WorldPaintings"));
    m_defaults.set(QStringLiteral("desktop.documentFiles"), QStringLiteral("plainPreview"));
    m_defaults.set(QStringLiteral("desktop.folderStyle"), QStringLiteral("classic"));
    m_defaults.set(QStringLiteral("desktop.hidesFilePreviews"), true);
    m_defaults.set(QStringLiteral("desktop.sceneWorldsToRetry"),
                   QStringList{QStringLiteral("b"), QStringLiteral("a")});
    const SceneFolderSettings settings(&m_defaults);
    EXPECT_TRUE(settings.paintsNewScenes());
    EXPECT_EQ(settings.imageFiles(), DesktopImageFileStyle::RealPreviews);
    EXPECT_EQ(settings.documentFiles(), DesktopImageFileStyle::PlainPreview);
    EXPECT_EQ(settings.style(), DesktopFolderStyle::Classic);
    EXPECT_TRUE(settings.hidesFilePreviews());
    EXPECT_EQ(settings.worldsToRetry(), (QSet<QString>{QStringLiteral("a"), QStringLiteral("b")}));

    m_defaults.set(QStringLiteral("desktop.paintsNewScenes"), false);
    EXPECT_FALSE(SceneFolderSettings(&m_defaults).paintsNewScenes());
}

TEST_F(SceneFolderSettingsTest, LookSettersWriteAndCallOnChangeButNotifyOnlyOnChange)
{
    SceneFolderSettings settings(&m_defaults);
    int calls = 0;
    settings.setOnChange([&] { ++calls; });
    QSignalSpy styleSpy(&settings, &SceneFolderSettings::styleChanged);

    settings.setStyle(DesktopFolderStyle::Scene);
    EXPECT_EQ(styleSpy.count(), 0);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(m_defaults.string(QStringLiteral("desktop.folderStyle")), QStringLiteral("scene"));

    settings.setStyle(DesktopFolderStyle::Classic);
    settings.setImageFiles(DesktopImageFileStyle::WorldPaintings);
    settings.setDocumentFiles(DesktopImageFileStyle::PlainPreview);
    settings.setHidesFilePreviews(true);
    settings.setPaintsNewScenes(false);
    EXPECT_EQ(styleSpy.count(), 1);
    EXPECT_EQ(calls, 6);

    QSignalSpy namesSpy(&settings, &SceneFolderSettings::matchesFolderNamesChanged);
    settings.setMatchesFolderNames(true);
    settings.setRetry(QStringLiteral("x"), true);
    EXPECT_EQ(calls, 6);
    EXPECT_EQ(namesSpy.count(), 1);

    const SceneFolderSettings reread(&m_defaults);
    EXPECT_EQ(reread.style(), DesktopFolderStyle::Classic);
    EXPECT_EQ(reread.imageFiles(), DesktopImageFileStyle::WorldPaintings);
    EXPECT_EQ(reread.documentFiles(), DesktopImageFileStyle::PlainPreview);
    EXPECT_TRUE(reread.hidesFilePreviews());
    EXPECT_FALSE(reread.paintsNewScenes());
    EXPECT_TRUE(reread.matchesFolderNames());
}

TEST_F(SceneFolderSettingsTest, RetriesAreStoredSortedAndAlwaysNotify)
{
    SceneFolderSettings settings(&m_defaults);
    QSignalSpy spy(&settings, &SceneFolderSettings::worldsToRetryChanged);
    settings.setRetry(QStringLiteral("B"), true);
    settings.setRetry(QStringLiteral("A"), true);
    EXPECT_EQ(m_defaults.array(QStringLiteral("desktop.sceneWorldsToRetry")),
              (QVariantList{QStringLiteral("A"), QStringLiteral("B")}));

    settings.setRetry(QStringLiteral("absent"), false);
    EXPECT_EQ(spy.count(), 3);
    settings.setRetry(QStringLiteral("A"), false);
    EXPECT_EQ(m_defaults.array(QStringLiteral("desktop.sceneWorldsToRetry")),
              (QVariantList{QStringLiteral("B")}));
}

} // namespace
} // namespace brivel
