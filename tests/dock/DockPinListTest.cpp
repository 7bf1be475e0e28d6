// SPDX-License-Identifier: MIT
#include "dock/model/DockPin.h"

#include <gtest/gtest.h>

#include <optional>

namespace brivel {
namespace {

DockPin listTestPin(DockPinKind kind, const QString &path)
{
    DockPin pin;
    pin.kind = kind;
    pin.path = path;
    pin.label = path.section(QLatin1Char('/'), -1);
    return pin;
}

DockPin listTestApp(const QString &name)
{
    return listTestPin(DockPinKind::App, QStringLiteral("/apps/") + name);
}

DockPin listTestFolder(const QString &name)
{
    return listTestPin(DockPinKind::Folder, QStringLiteral("/home/u/") + name);
}

// Four apps and two folders.
DockPinList listTestPins()
{
    return {{listTestApp(QStringLiteral("a")), listTestApp(QStringLiteral("b")),
             listTestApp(QStringLiteral("c")), listTestApp(QStringLiteral("d"))},
            {listTestFolder(QStringLiteral("Docs")), listTestFolder(QStringLiteral("Music"))}};
}

QStringList pathsOf(const QList<DockPin> &pins)
{
    QStringList paths;
    for (const DockPin &pin : pins)
        paths.append(pin.path);
    return paths;
}

struct InsertCase
{
    const char *name;
    DockPin pin;
    std::optional<qsizetype> index;
    QStringList apps;
    QStringList folders;
};

class DockPinListInserting : public ::testing::TestWithParam<InsertCase>
{};

TEST_P(DockPinListInserting, PlacesThePinOnceAtTheClampedIndex)
{
    const InsertCase &c = GetParam();
    const DockPinList before = listTestPins();
    const DockPinList after = before.inserting(c.pin, c.index);
    EXPECT_EQ(pathsOf(after.apps), c.apps);
    EXPECT_EQ(pathsOf(after.folders), c.folders);
    EXPECT_EQ(before, listTestPins()); // the receiver is left as it was
    // The pin is stored whole, not merged with the one it replaced.
    EXPECT_EQ(after.pinWithPath(c.pin.path), c.pin);
}

// The paths of listTestPins() and of the pins the cases add.
namespace pinListPaths {
const QString a = QStringLiteral("/apps/a"), b = QStringLiteral("/apps/b"),
              c = QStringLiteral("/apps/c"), d = QStringLiteral("/apps/d"),
              added = QStringLiteral("/apps/new"), docs = QStringLiteral("/home/u/Docs"),
              music = QStringLiteral("/home/u/Music"), photos = QStringLiteral("/home/u/Photos");
} // namespace pinListPaths
namespace LP = pinListPaths;

INSTANTIATE_TEST_SUITE_P(
    Cases, DockPinListInserting,
    ::testing::Values(InsertCase{"negative_index_inserts_first",
                                 listTestApp(QStringLiteral("new")),
                                 -3,
                                 {LP::added, LP::a, LP::b, LP::c, LP::d},
                                 {LP::docs, LP::music}},
                      InsertCase{"index_past_the_end_appends",
                                 listTestApp(QStringLiteral("new")),
                                 99,
                                 {LP::a, LP::b, LP::c, LP::d, LP::added},
                                 {LP::docs, LP::music}},
                      InsertCase{"no_index_appends",
                                 listTestApp(QStringLiteral("new")),
                                 std::nullopt,
                                 {LP::a, LP::b, LP::c, LP::d, LP::added},
                                 {LP::docs, LP::music}},
                      InsertCase{"index_inside",
                                 listTestApp(QStringLiteral("new")),
                                 2,
                                 {LP::a, LP::b, LP::added, LP::c, LP::d},
                                 {LP::docs, LP::music}},
                      // The index counts in the list after the pin's old place was removed.
                      InsertCase{"pinned_app_moves_forward",
                                 listTestApp(QStringLiteral("a")),
                                 2,
                                 {LP::b, LP::c, LP::a, LP::d},
                                 {LP::docs, LP::music}},
                      InsertCase{"pinned_app_moves_to_the_end",
                                 listTestApp(QStringLiteral("b")),
                                 99,
                                 {LP::a, LP::c, LP::d, LP::b},
                                 {LP::docs, LP::music}},
                      InsertCase{"folder_path_pinned_as_app_moves_to_the_apps",
                                 listTestPin(DockPinKind::App, LP::docs),
                                 1,
                                 {LP::a, LP::docs, LP::b, LP::c, LP::d},
                                 {LP::music}},
                      InsertCase{"app_path_pinned_as_folder_moves_to_the_folders",
                                 listTestPin(DockPinKind::Folder, LP::c),
                                 0,
                                 {LP::a, LP::b, LP::d},
                                 {LP::c, LP::docs, LP::music}},
                      InsertCase{"folder_goes_into_the_folders",
                                 listTestFolder(QStringLiteral("Photos")),
                                 1,
                                 {LP::a, LP::b, LP::c, LP::d},
                                 {LP::docs, LP::photos, LP::music}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(DockPinList, RemovingDropsEveryPinWithThePathFromBothArrays)
{
    // A hand-edited file may hold one path twice; removing must not leave a copy behind.
    DockPinList pins = listTestPins();
    pins.apps.append(listTestPin(DockPinKind::App, LP::docs));
    pins.apps.append(listTestApp(QStringLiteral("a")));

    const DockPinList without = pins.removing(LP::docs).removing(LP::a);
    EXPECT_EQ(pathsOf(without.apps), (QStringList{LP::b, LP::c, LP::d}));
    EXPECT_EQ(pathsOf(without.folders), QStringList{LP::music});
    EXPECT_EQ(pins.removing(QStringLiteral("/nowhere")), pins);
    // Paths compare exactly: no standardising, no case folding.
    EXPECT_EQ(pins.removing(QStringLiteral("/apps/a/")), pins);
    EXPECT_EQ(pins.removing(QStringLiteral("/Apps/a")), pins);
}

TEST(DockPinList, SettingFolderDisplayChangesOnlyTheFirstFolderWithThePath)
{
    DockPinList pins = listTestPins();
    pins.folders.append(listTestFolder(QStringLiteral("Docs")));

    const DockPinList changed = pins.settingFolderDisplay(LP::docs, DockFolderDisplay::FileManager);
    EXPECT_EQ(changed.apps, pins.apps);
    ASSERT_EQ(changed.folders.size(), 3);
    EXPECT_EQ(changed.folders[0].folderDisplay, DockFolderDisplay::FileManager);
    EXPECT_EQ(changed.folders[1], pins.folders[1]);
    EXPECT_EQ(changed.folders[2].folderDisplay, DockFolderDisplay::Stack);

    // An app is never shown as a stack or in the file manager, so its pin is not touched.
    EXPECT_EQ(pins.settingFolderDisplay(LP::b, DockFolderDisplay::FileManager), pins);
    EXPECT_EQ(pins.settingFolderDisplay(QStringLiteral("/nowhere"), DockFolderDisplay::FileManager),
              pins);
}

TEST(DockPinList, FindsAPinByPathAppsFirst)
{
    DockPinList pins = listTestPins();
    DockPin shared = listTestPin(DockPinKind::Folder, LP::b);
    pins.folders.append(shared);

    EXPECT_EQ(pins.pinWithPath(LP::b), pins.apps[1]);
    EXPECT_EQ(pins.pinWithPath(LP::music), pins.folders[1]);
    EXPECT_EQ(pins.pinWithPath(QStringLiteral("/nowhere")), std::nullopt);
    EXPECT_TRUE(pins.containsPath(LP::d));
    EXPECT_TRUE(pins.containsPath(LP::music));
    EXPECT_FALSE(pins.containsPath(QStringLiteral("/apps")));
    EXPECT_FALSE(DockPinList{}.containsPath(QStringLiteral("/")));
}

} // namespace
} // namespace brivel
