// SPDX-License-Identifier: MIT
#include "dock/view/DockDragReorder.h"

#include "dock/DockModelRig.h"
#include "support/TestHome.h"

#include <gtest/gtest.h>

#include <limits>

namespace brivel {
namespace {

using test::dockRigAppPin;

DockTile reorderApp(const QString &id, bool pinned)
{
    DockTile tile;
    tile.id = id;
    tile.kind = DockTile::App{};
    tile.path = id;
    tile.isPinned = pinned;
    return tile;
}

DockTile reorderFolder(const QString &id, bool pinned)
{
    DockTile tile;
    tile.id = id;
    tile.kind = DockTile::Folder{};
    tile.path = id;
    tile.isPinned = pinned;
    return tile;
}

DockTile reorderWindow(const QString &id)
{
    DockTile tile;
    tile.id = id;
    tile.kind = DockTile::Window{};
    return tile;
}

QStringList reorderIds(const QList<DockTile> &tiles)
{
    QStringList ids;
    for (const DockTile &tile : tiles)
        ids.append(tile.id);
    return ids;
}

// Six pinned apps t0 … t5.
QList<DockTile> sixReorderTiles()
{
    QList<DockTile> tiles;
    for (int i = 0; i < 6; ++i)
        tiles.append(reorderApp(QStringLiteral("t%1").arg(i), true));
    return tiles;
}

TEST(DockDragReorder, ShowsTheDraggedTileAtItsTargetWithTheRestOfTheTravelAsOffset)
{
    const QList<DockTile> section = sixReorderTiles();
    const struct
    {
        int index;
        qreal translation;
        int shownAt;
        qreal offset;
    } cases[] = {
        {2, 70, 3, 22},     {2, 72, 4, -24},  {2, -24, 1, 24}, {2, 23.9, 2, 23.9},
        {0, -500, 0, -500}, {5, 500, 5, 500}, {2, 0, 2, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "tile " << c.index << " by " << c.translation);
        const QString id = section[c.index].id;
        const std::optional<DockDrag> drag = DockDrag{id, c.translation};
        EXPECT_EQ(dockDragTargetIndex(drag, id, section, 48), c.shownAt);
        EXPECT_EQ(reorderIds(dockDisplayedTiles(drag, section, 48)).indexOf(id), c.shownAt);
        EXPECT_EQ(dockDragOffset(drag, id, section, 48, DockOrientation::Bottom),
                  QPointF(c.offset, 0));
        EXPECT_EQ(dockDragOffset(drag, id, section, 48, DockOrientation::Right),
                  QPointF(0, c.offset));
        // The others keep their slots' offsets at zero.
        const QString other = section[(c.index + 1) % 6].id;
        EXPECT_EQ(dockDragOffset(drag, other, section, 48, DockOrientation::Bottom), QPointF());
    }
    EXPECT_EQ(reorderIds(dockDisplayedTiles(DockDrag{QStringLiteral("t2"), 70}, section, 48)),
              (QStringList{"t0", "t1", "t3", "t2", "t4", "t5"}));
}

TEST(DockDragReorder, NoTargetWithoutADragOfThisTileOrWithAnUnusableTileSize)
{
    const QList<DockTile> section = sixReorderTiles();
    const qreal nan = std::numeric_limits<qreal>::quiet_NaN();
    const qreal inf = std::numeric_limits<qreal>::infinity();
    const std::optional<DockDrag> drag = DockDrag{QStringLiteral("t2"), 70};
    EXPECT_FALSE(dockDragTargetIndex(std::nullopt, QStringLiteral("t2"), section, 48));
    EXPECT_FALSE(dockDragTargetIndex(drag, QStringLiteral("t3"), section, 48));
    EXPECT_FALSE(dockDragTargetIndex(DockDrag{QStringLiteral("gone"), 70}, QStringLiteral("gone"),
                                     section, 48));
    for (const qreal tileSize : {0.0, -48.0, nan, 1e-320}) {
        SCOPED_TRACE(tileSize);
        EXPECT_FALSE(dockDragTargetIndex(drag, QStringLiteral("t2"), section, tileSize));
        EXPECT_EQ(dockDisplayedTiles(drag, section, tileSize), section);
        EXPECT_EQ(
            dockDragOffset(drag, QStringLiteral("t2"), section, tileSize, DockOrientation::Bottom),
            QPointF());
    }
    // An infinitely large tile takes no travel at all.
    EXPECT_EQ(dockDragTargetIndex(drag, QStringLiteral("t2"), section, inf), 2);
}

TEST(DockDragReorder, OnlyPinnedFoldersAndAppsWithAPathDragAfterSixPoints)
{
    DockTile trash;
    trash.id = DockTile::trashID();
    trash.kind = DockTile::Trash{};
    DockTile collection;
    collection.id = DockTile::minimizedID();
    collection.kind = DockTile::MinimizedCollection{};
    DockTile pathless = reorderApp(QStringLiteral("x"), false);
    pathless.path.reset();

    EXPECT_TRUE(isDockTileDraggable(reorderApp(QStringLiteral("a"), true)));
    EXPECT_TRUE(isDockTileDraggable(reorderApp(QStringLiteral("a"), false)));
    EXPECT_TRUE(isDockTileDraggable(reorderFolder(QStringLiteral("f"), true)));
    EXPECT_FALSE(isDockTileDraggable(reorderFolder(QStringLiteral("f"), false)));
    EXPECT_FALSE(isDockTileDraggable(pathless));
    EXPECT_FALSE(isDockTileDraggable(trash));
    EXPECT_FALSE(isDockTileDraggable(collection));
    EXPECT_FALSE(isDockTileDraggable(reorderWindow(QStringLiteral("w"))));

    EXPECT_FALSE(isDockDragStarted({5.9, 0}));
    EXPECT_FALSE(isDockDragStarted({4, -4})); // 5.66 pt
    EXPECT_TRUE(isDockDragStarted({0, -6}));
    EXPECT_TRUE(isDockDragStarted({-4.5, 4.5}));
    EXPECT_EQ(dockDragTranslation({30, -7}, DockOrientation::Bottom), 30);
    EXPECT_EQ(dockDragTranslation({30, -7}, DockOrientation::Left), -7);
}

TEST(DockDragReorder, DropTurnsTheTargetIntoAPinIndex)
{
    const QList<DockTile> apps{
        reorderApp(QStringLiteral("A"), true),  reorderApp(QStringLiteral("B"), true),
        reorderApp(QStringLiteral("C"), true),  reorderApp(QStringLiteral("D"), false),
        reorderApp(QStringLiteral("E"), false),
    };
    const QList<DockTile> runningOnly{reorderApp(QStringLiteral("D"), false),
                                      reorderApp(QStringLiteral("E"), false)};
    const QList<DockTile> others{
        reorderWindow(QStringLiteral("w1")), reorderWindow(QStringLiteral("w2")),
        reorderFolder(QStringLiteral("X"), true), reorderFolder(QStringLiteral("Y"), true)};
    const struct
    {
        const char *name;
        const QList<DockTile> &section;
        int tile, target;
        std::optional<qsizetype> want;
    } cases[] = {
        {"E at 1", apps, 4, 1, 1},
        {"E at 3", apps, 4, 3, std::nullopt},
        {"E at 4", apps, 4, 4, std::nullopt},
        {"D at 0", apps, 3, 0, 0},
        {"A at 4", apps, 0, 4, 2},
        {"B at its own place", apps, 1, 1, 1},
        {"no pins", runningOnly, 1, 0, std::nullopt},
        {"Y at 2", others, 3, 2, 0},
        {"X before the windows", others, 2, 0, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(dockDropPinIndex(c.section[c.tile], c.target, c.section), c.want);
    }
}

class DockDragReorderModelTest : public test::TestHomeTest
{
protected:
    test::DockModelRig rig{m_home.root()};
};

TEST_F(DockDragReorderModelTest, EndMovesThroughTheModelAndReleasesTheDockOnce)
{
    const QString d = rig.writeEntry(QStringLiteral("org.example.D"), QStringLiteral("D"));
    const QString e = rig.writeEntry(QStringLiteral("org.example.E"), QStringLiteral("E"));
    rig.running.setApps(
        {RunningApp{501, QStringLiteral("org.example.D"), d, QStringLiteral("D"), 1},
         RunningApp{502, QStringLiteral("org.example.E"), e, QStringLiteral("E"), 2}});
    const QString a = QStringLiteral("/apps/a.desktop");
    const QString b = QStringLiteral("/apps/b.desktop");
    const QString c = QStringLiteral("/apps/c.desktop");
    auto model = rig.makeModel({{dockRigAppPin(a), dockRigAppPin(b), dockRigAppPin(c)}, {}});
    QList<bool> inUse;
    model->callbacks().onInUseChange = [&inUse](bool active) { inUse.append(active); };
    const QList<DockTile> apps = model->sections().apps;
    ASSERT_EQ(apps.size(), 5);
    const DockTile tileE = apps[4];
    ASSERT_FALSE(tileE.isPinned);

    DockDragReorder reorder;
    // Dropped at index 3 (just after the pins): nothing changes, the Dock is still released.
    reorder.change(tileE, -30, model.get());
    reorder.change(tileE, -50, model.get());
    reorder.end(tileE, apps, 48, model.get());
    EXPECT_EQ(model->pins().apps.size(), 3);
    EXPECT_EQ(inUse, (QList<bool>{true, true, false}));
    EXPECT_FALSE(reorder.drag());

    // The last change decides: index 1, between A and B.
    inUse.clear();
    reorder.change(tileE, -100, model.get());
    reorder.change(tileE, -150, model.get());
    EXPECT_EQ(reorder.drag(), (DockDrag{tileE.id, -150}));
    reorder.end(tileE, apps, 48, model.get());
    EXPECT_EQ(inUse, (QList<bool>{true, true, false}));
    QStringList pinned;
    for (const DockPin &pin : model->pins().apps)
        pinned.append(pin.path);
    EXPECT_EQ(pinned, (QStringList{a, e, b, c}));

    // Without a handler nothing is told and nothing moves, but the drag still ends.
    reorder.change(apps[0], 200, nullptr);
    reorder.end(apps[0], apps, 48, nullptr);
    EXPECT_FALSE(reorder.drag());
    EXPECT_EQ(inUse.size(), 3);
}

} // namespace
} // namespace brivel
