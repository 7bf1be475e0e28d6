// SPDX-License-Identifier: MIT
#include "folders/FileManagerFolderIconSettings.h"
#include "foundation/Preferences.h"
#include "support/TestHome.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace brivel {
namespace {

const QString kIconsMode = QStringLiteral("finder.sceneFolderIcons");
const QString kIconsChosen = QStringLiteral("finder.sceneFolderIcons.chosen");
const QString kIconsTurnedOff = QStringLiteral("finder.sceneFolderIcons.turnedOff014");

class FileManagerFolderIconSettingsTest : public test::TestHomeTest
{
protected:
    Preferences m_defaults{m_home.configHome() + QStringLiteral("/defaults.json")};
};

TEST_F(FileManagerFolderIconSettingsTest, FirstLaunchTurnsTheFeatureOffOnceThenKeepsTheChoice)
{
    // An earlier version left the feature on with picked folders.
    m_defaults.set(kIconsMode, QStringLiteral("desktopFolders"));
    m_defaults.set(kIconsChosen, QStringList{QStringLiteral("1:2")});
    {
        FileManagerFolderIconSettings first(&m_defaults);
        EXPECT_EQ(first.mode(), FileManagerFolderIconMode::Off);
        EXPECT_TRUE(first.chosen().isEmpty());
        EXPECT_EQ(m_defaults.string(kIconsMode), QStringLiteral("off"));
        EXPECT_FALSE(m_defaults.contains(kIconsChosen));
        EXPECT_EQ(m_defaults.object(kIconsTurnedOff), QVariant(true));

        first.setMode(FileManagerFolderIconMode::ChosenFolders);
        first.setChosen(QStringLiteral("name:Work"), true);
    }
    const FileManagerFolderIconSettings later(&m_defaults);
    EXPECT_EQ(later.mode(), FileManagerFolderIconMode::ChosenFolders);
    EXPECT_EQ(later.chosen(), QSet<QString>{QStringLiteral("name:Work")});
}

TEST_F(FileManagerFolderIconSettingsTest, OnlyAnExactRawValueNamesAMode)
{
    m_defaults.set(kIconsTurnedOff, true);
    const struct
    {
        QVariant stored;
        FileManagerFolderIconMode want;
    } cases[] = {
        {QStringLiteral("desktopFolders"), FileManagerFolderIconMode::DesktopFolders},
        {QStringLiteral("chosenFolders"), FileManagerFolderIconMode::ChosenFolders},
        {QStringLiteral("Off"), FileManagerFolderIconMode::Off},
        {QStringLiteral("DesktopFolders"), FileManagerFolderIconMode::Off},
        {QVariant(true), FileManagerFolderIconMode::Off},
        {QVariant(), FileManagerFolderIconMode::Off},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.stored.toString().toStdString());
        m_defaults.set(kIconsMode, c.stored);
        EXPECT_EQ(FileManagerFolderIconSettings(&m_defaults).mode(), c.want);
    }
}

TEST_F(FileManagerFolderIconSettingsTest, SettersAlwaysWriteAndCallOnChangeButNotifyOnlyOnChange)
{
    FileManagerFolderIconSettings settings(&m_defaults);
    int calls = 0;
    settings.setOnChange([&] { ++calls; });
    QSignalSpy modeSpy(&settings, &FileManagerFolderIconSettings::modeChanged);
    QSignalSpy chosenSpy(&settings, &FileManagerFolderIconSettings::chosenChanged);

    m_defaults.remove(kIconsMode);
    settings.setMode(FileManagerFolderIconMode::Off);
    EXPECT_EQ(m_defaults.string(kIconsMode), QStringLiteral("off"));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(modeSpy.count(), 0);

    settings.setMode(FileManagerFolderIconMode::DesktopFolders);
    EXPECT_EQ(m_defaults.string(kIconsMode), QStringLiteral("desktopFolders"));
    EXPECT_EQ(modeSpy.count(), 1);

    settings.setChosen(QStringLiteral("name:b"), true);
    settings.setChosen(QStringLiteral("66306:77"), true);
    settings.setChosen(QStringLiteral("name:a"), true);
    settings.setChosen(QStringLiteral("name:a"), true);
    settings.setChosen(QStringLiteral("name:b"), false);
    EXPECT_EQ(calls, 7);
    EXPECT_EQ(chosenSpy.count(), 4);
    EXPECT_EQ(m_defaults.array(kIconsChosen),
              (QVariantList{QStringLiteral("66306:77"), QStringLiteral("name:a")}));

    settings.assignChosen(settings.chosen());
    EXPECT_EQ(chosenSpy.count(), 4);
    settings.assignChosen({});
    EXPECT_EQ(chosenSpy.count(), 5);
    EXPECT_EQ(calls, 7);
}

} // namespace
} // namespace brivel
