// SPDX-License-Identifier: MIT
#include "dock/DockModelRig.h"

#include "dock/model/DockMenuItem.h"
#include "dock/shelf/DockLightProviding.h"
#include "dock/shelf/DockLightSettings.h"
#include "look/AppSymbolSet.h"
#include "support/TestFiles.h"
#include "support/TestHome.h"

#include <gtest/gtest.h>

namespace brivel {
namespace {

using test::DockModelRig;
using test::dockRigAppPin;
using test::dockRigFolderPin;
using MenuCase = DockMenuCommand::Case;

/// Entries as "title" with "[x]" when checked and "(off)" when disabled, for readable tables.
QStringList menuTitles(const QList<DockMenuItem> &items)
{
    QStringList titles;
    for (const DockMenuItem &item : items) {
        QString text = item.title;
        if (item.isChecked)
            text += QStringLiteral(" [x]");
        if (!item.isEnabled)
            text += QStringLiteral(" (off)");
        titles.append(text);
    }
    return titles;
}

DockTile menuAppTile(std::optional<QString> path, bool pinned, bool running)
{
    DockTile tile;
    tile.id = path.value_or(QStringLiteral("pid:12"));
    tile.kind = DockTile::App{};
    tile.label = QStringLiteral("Bee");
    tile.path = path;
    tile.isPinned = pinned;
    tile.isRunning = running;
    return tile;
}

DockTile menuSpecialTile(const QString &id, DockTile::Kind kind, bool pinned = false)
{
    DockTile tile;
    tile.id = id;
    tile.kind = std::move(kind);
    tile.path = id;
    tile.isPinned = pinned;
    return tile;
}

TEST(DockMenuItemTest, EntriesByKindOfTile)
{
    const QString app = QStringLiteral("/apps/org.example.Bee.desktop");
    struct Case
    {
        const char *name;
        DockTile tile;
        DockAppIconStyle style;
        std::optional<DockWidth> width;
        QStringList primary;
        QStringList options;
    };
    const QStringList looks{QStringLiteral("App Icons: Framed"),
                            QStringLiteral("App Icons: Tinted"),
                            QStringLiteral("App Icons: Painted [x]")};
    const Case cases[] = {
        {"pinned running app, painted, with a width",
         menuAppTile(app, true, true),
         DockAppIconStyle::Painted,
         DockWidth::FitToIcons,
         {"Show", "Show in Files", "Remove from Dock", "Repaint Icon", "Quit"},
         QStringList{"Keep in Dock [x]", "Hide"} + looks
             + QStringList{"Dock Width: Full Width", "Dock Width: Fit to Icons [x]"}},
        {"unpinned running app without a path",
         menuAppTile(std::nullopt, false, true),
         DockAppIconStyle::Painted,
         std::nullopt,
         {"Show", "Quit"},
         QStringList{"Hide"} + looks},
        {"pinned app not running, framed",
         menuAppTile(app, true, false),
         DockAppIconStyle::Framed,
         std::nullopt,
         {"Open", "Show in Files", "Remove from Dock"},
         {"Keep in Dock [x]", "App Icons: Framed [x]", "App Icons: Tinted", "App Icons: Painted"}},
        {"running app not pinned",
         menuAppTile(app, false, true),
         DockAppIconStyle::Tinted,
         DockWidth::FullWidth,
         {"Show", "Show in Files", "Keep in Dock", "Quit"},
         {"Keep in Dock", "Hide", "App Icons: Framed", "App Icons: Tinted [x]",
          "App Icons: Painted", "Dock Width: Full Width [x]", "Dock Width: Fit to Icons"}},
        {"the Downloads stack",
         menuSpecialTile(DockTile::downloadsID(),
                         DockTile::Folder{DockFolderRole::Downloads, DockFolderDisplay::Stack}),
         DockAppIconStyle::Painted,
         std::nullopt,
         {"Open", "Show in Files"},
         {"Open as Stack [x]", "Open in Files"}},
        {"a pinned folder shown in the file manager",
         menuSpecialTile(QStringLiteral("/home/u/Work"),
                         DockTile::Folder{DockFolderRole::Plain, DockFolderDisplay::FileManager},
                         true),
         DockAppIconStyle::Painted,
         DockWidth::FullWidth,
         {"Open", "Show in Files", "Remove from Dock"},
         {"Open as Stack", "Open in Files [x]", "Dock Width: Full Width [x]",
          "Dock Width: Fit to Icons"}},
        {"the empty Trash",
         menuSpecialTile(DockTile::trashID(), DockTile::Trash{TrashState::Empty}),
         DockAppIconStyle::Painted,
         std::nullopt,
         {"Open", "Empty Trash (off)"},
         {}},
        {"the full Trash",
         menuSpecialTile(DockTile::trashID(), DockTile::Trash{TrashState::Full}),
         DockAppIconStyle::Painted,
         std::nullopt,
         {"Open", "Empty Trash"},
         {}},
        {"the Minimized Windows tile",
         menuSpecialTile(DockTile::minimizedID(), DockTile::MinimizedCollection{}),
         DockAppIconStyle::Painted,
         std::nullopt,
         {"Show"},
         {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const DockMenuItem::Lists lists = DockMenuItem::itemsWithDockWidth(c.tile, c.style,
                                                                           c.width);
        EXPECT_EQ(menuTitles(lists.primary), c.primary);
        EXPECT_EQ(menuTitles(lists.options), c.options);
    }
}

TEST(DockMenuItemTest, CheckedAndUncheckedOptionsSendTheSameCommandsAsToggles)
{
    const DockTile pinned = menuAppTile(QStringLiteral("/apps/a.desktop"), true, true);
    const DockTile unpinned = menuAppTile(QStringLiteral("/apps/a.desktop"), false, true);
    // Keep in Dock shows the pin and flips it.
    EXPECT_EQ(DockMenuItem::appItems(pinned, DockAppIconStyle::Framed).options.first().command,
              DockMenuCommand::of(MenuCase::RemoveFromDock));
    EXPECT_EQ(DockMenuItem::appItems(unpinned, DockAppIconStyle::Framed).options.first().command,
              DockMenuCommand::of(MenuCase::KeepInDock));
    // A look's entry sends its look whether or not it is the current one.
    for (const DockAppIconStyle current : {DockAppIconStyle::Framed, DockAppIconStyle::Tinted}) {
        const QList<DockMenuItem> options = DockMenuItem::appItems(pinned, current).options;
        EXPECT_EQ(options.at(2).command,
                  DockMenuCommand::setAppIconStyle(DockAppIconStyle::Framed));
        EXPECT_EQ(options.at(2).isChecked, current == DockAppIconStyle::Framed);
    }
    const QList<DockMenuItem> widths = DockMenuItem::itemsWithDockWidth(
                                           pinned, DockAppIconStyle::Framed, DockWidth::FitToIcons)
                                           .options;
    EXPECT_EQ(widths.last().command, DockMenuCommand::setDockWidth(DockWidth::FitToIcons));
    EXPECT_EQ(widths.at(widths.size() - 2).command,
              DockMenuCommand::setDockWidth(DockWidth::FullWidth));
}

/// Lights that report a paired light for the keys in `paired` and record every switch.
class FakeDockLights final : public DockLightProviding
{
public:
    QSet<QString> paired;
    struct Switch
    {
        bool on;
        QStringList keys;
        QString world;
        bool byHand;
        friend bool operator==(const Switch &, const Switch &) = default;
    };
    QList<Switch> switches;

    bool hasPairedLight(const QString &key, const QString &world) const override
    {
        return world == QStringLiteral("world-1") && paired.contains(key);
    }
    void setLightsOn(bool on, const QStringList &keys, const QString &world, bool byHand) override
    {
        switches.append({on, keys, world, byHand});
    }
};

class DockMenuModelTest : public test::TestHomeTest
{
protected:
    DockModelRig rig{m_home.root()};
    FakeDockLights lights;
    DockLightSettings lightSettings{rig.defaults};
    // A real entry: an app is known by its desktop-file id only when its entry can be read.
    const QString bee = beeEntry(m_home.root());

    static QString beeEntry(const QString &root)
    {
        const QString path = root + QStringLiteral("/apps/org.example.Bee.desktop");
        test::writeFile(path, "[Desktop Entry]\nType=Application\nName=Bee\nExec=true\n");
        return path;
    }

    /// A painted world "world-1" whose symbol set holds a painting for the Bee app.
    void paintWorld(bool withBeePainting = true)
    {
        QImage painting(8, 8, QImage::Format_RGBA8888_Premultiplied);
        painting.fill(Qt::red);
        QMap<QString, QImage> paintings;
        if (withBeePainting)
            paintings.insert(QStringLiteral("org.example.Bee"), painting);
        auto symbols = std::make_shared<AppSymbolSet>(QStringLiteral("world-1"), paintings,
                                                      QMap<AppSymbolCategory, QImage>());
        DesktopStyle style = rig.appearance.style();
        style.dock.appIcons.style = DockAppIconStyle::Painted;
        style.appSymbols = symbols;
        rig.appearance.setStyle(style);
    }
    std::unique_ptr<DockModel> makeLitModel(bool withSizes = true)
    {
        auto model = rig.makeModel({}, withSizes);
        model->setLights(&lights);
        model->setLightSettings(&lightSettings);
        return model;
    }
};

TEST_F(DockMenuModelTest, MenusFollowTheWorldAndTheSizeSettings)
{
    paintWorld();
    const DockTile tile = menuAppTile(bee, true, true);

    auto model = makeLitModel();
    rig.sizes->setWidth(DockWidth::FullWidth);
    DockMenuItem::Lists lists = model->menuItems(tile);
    EXPECT_EQ(menuTitles(lists.primary),
              (QStringList{"Show", "Show in Files", "Remove from Dock", "Repaint Icon", "Quit",
                           QStringLiteral("Customize\u2026"), QStringLiteral("Versions\u2026")}));
    EXPECT_EQ(menuTitles(lists.options).mid(5),
              (QStringList{"Dock Width: Full Width [x]", "Dock Width: Fit to Icons"}));

    // A paired light comes before Customize…, titled by its stored state.
    lights.paired.insert(QStringLiteral("org.example.Bee"));
    EXPECT_EQ(menuTitles(model->menuItems(tile).primary).mid(5),
              (QStringList{"Turn Light On", QStringLiteral("Customize\u2026"),
                           QStringLiteral("Versions\u2026")}));
    lightSettings.setStoredState(true, {QStringLiteral("org.example.Bee")},
                                 QStringLiteral("world-1"));
    EXPECT_EQ(model->lightItems(tile).first().title, QStringLiteral("Turn Light Off"));
    EXPECT_EQ(model->lightItems(tile).first().command, DockMenuCommand::of(MenuCase::ToggleLight));

    // A preview has no size settings and so no width entries.
    auto preview = makeLitModel(false);
    EXPECT_EQ(menuTitles(preview->menuItems(tile).options).size(), 5);
}

TEST_F(DockMenuModelTest, OnlyTheWorldsOwnPaintingOfAnAppIsAnObject)
{
    const DockTile tile = menuAppTile(bee, true, false);
    auto model = makeLitModel();
    lights.paired.insert(QStringLiteral("org.example.Bee"));

    EXPECT_EQ(model->objectKey(tile), std::nullopt); // the default world paints nothing
    paintWorld(false);
    EXPECT_EQ(model->objectKey(tile), std::nullopt); // drawn with a category symbol
    EXPECT_TRUE(model->lightItems(tile).isEmpty());
    paintWorld();
    EXPECT_EQ(model->objectKey(tile), QStringLiteral("org.example.Bee"));
    EXPECT_EQ(model->objectKey(menuAppTile(std::nullopt, false, true)), std::nullopt);
    rig.setAppIconStyle(DockAppIconStyle::Tinted);
    EXPECT_EQ(model->objectKey(tile), std::nullopt);
    EXPECT_EQ(menuTitles(model->menuItems(tile).primary),
              (QStringList{"Open", "Show in Files", "Remove from Dock"}));

    // Without lights there is no light entry.
    paintWorld();
    model->setLights(nullptr);
    EXPECT_TRUE(model->lightItems(tile).isEmpty());
}

TEST_F(DockMenuModelTest, ObjectCommandsReachTheLightsAndTheOwners)
{
    paintWorld();
    auto model = makeLitModel();
    QList<std::pair<QString, QString>> customized;
    QList<std::pair<QString, QString>> versions;
    model->callbacks().onCustomize = [&](const QString &key, const QString &label) {
        customized.append({key, label});
    };
    model->callbacks().onVersions = [&](const QString &key, const QString &label) {
        versions.append({key, label});
    };
    const DockTile tile = menuAppTile(bee, true, false);
    const QString key = QStringLiteral("org.example.Bee");

    // Nothing stored counts as off: the first toggle switches on, by hand.
    model->performMenuCommand(DockMenuCommand::of(MenuCase::ToggleLight), tile, {});
    lightSettings.setStoredState(true, {key}, QStringLiteral("world-1"));
    model->performMenuCommand(DockMenuCommand::of(MenuCase::ToggleLight), tile, {});
    EXPECT_EQ(lights.switches, (QList<FakeDockLights::Switch>{{true, {key}, "world-1", true},
                                                              {false, {key}, "world-1", true}}));

    model->performMenuCommand(DockMenuCommand::of(MenuCase::Customize), tile, {});
    model->performMenuCommand(DockMenuCommand::of(MenuCase::Versions), tile, {});
    EXPECT_EQ(customized, (QList<std::pair<QString, QString>>{{key, "Bee"}}));
    EXPECT_EQ(versions, (QList<std::pair<QString, QString>>{{key, "Bee"}}));

    // A tile without an object of its own: nothing happens.
    const DockTile unpainted = menuAppTile(QStringLiteral("/apps/org.example.Plain.desktop"), true,
                                           false);
    for (const MenuCase command : {MenuCase::ToggleLight, MenuCase::Customize, MenuCase::Versions})
        model->performObjectCommand(DockMenuCommand::of(command), unpainted);
    EXPECT_EQ(lights.switches.size(), 2);
    EXPECT_EQ(customized.size(), 1);
    EXPECT_EQ(versions.size(), 1);
}

TEST_F(DockMenuModelTest, ObjectTileAtPointTakesTheTrashAndAppsOnly)
{
    const QString work = QStringLiteral("/home/u/Work");
    auto model = rig.makeModel(
        {{dockRigAppPin(bee, QStringLiteral("Bee"))}, {dockRigFolderPin(work)}});
    // Frames along a bottom Dock, 10 points apart.
    model->setTileFrames({{bee, QRectF(0, 0, 50, 50)},
                          {work, QRectF(60, 0, 50, 50)},
                          {DockTile::trashID(), QRectF(120, 0, 50, 50)}});

    const std::optional<DockModel::ObjectTile> trash = model->objectTileAtPoint(QPointF(140, 20));
    ASSERT_TRUE(trash);
    EXPECT_EQ(trash->key, QStringLiteral("brivel.trash"));
    EXPECT_EQ(trash->tile.id, DockTile::trashID());
    // An app needs no painting of the world yet: a dropped piece becomes it.
    const std::optional<DockModel::ObjectTile> app = model->objectTileAtPoint(QPointF(20, 20));
    ASSERT_TRUE(app);
    EXPECT_EQ(app->key, QStringLiteral("org.example.Bee"));
    EXPECT_EQ(model->objectTileAtPoint(QPointF(55, 20)), std::nullopt);  // the gap
    EXPECT_EQ(model->objectTileAtPoint(QPointF(80, 20)), std::nullopt);  // the folder
    EXPECT_EQ(model->objectTileAtPoint(QPointF(400, 20)), std::nullopt); // past the tiles
}

} // namespace
} // namespace brivel
