// SPDX-License-Identifier: MIT
#include "library/LibraryUI.h"

#include "userfiles/DesktopItem.h"
#include "foundation/Preferences.h"
#include "library/ArtLibraryImporter.h"
#include "library/ArtLibraryKeeper.h"
#include "library/LibraryReplaceSettings.h"
#include "library/LibraryReplacer.h"
#include "library/LibraryVersionsShowing.h"
#include "library/LibraryWindowShowing.h"

#include "engine/ThemeControllerLibraryFixture.h"
#include "library/LibraryReplaceFakes.h"

#include <QTest>

namespace brivel {
namespace {

using test::await;

struct ShownVersions
{
    QString title;
    QList<LibraryItem> versions;
    std::function<void(const LibraryItem &)> onPick;
};

class FakeVersionsShowing final : public LibraryVersionsShowing
{
public:
    explicit FakeVersionsShowing(QList<ShownVersions> *shown)
        : m_shown(shown)
    {
    }
    void show(const QString &title, const QList<LibraryItem> &versions, const ArtLibraryKeeper &,
              std::function<void(const LibraryItem &)> onPick) override
    {
        m_shown->append(ShownVersions{title, versions, std::move(onPick)});
    }

private:
    QList<ShownVersions> *m_shown;
};

class FakeWindowShowing final : public LibraryWindowShowing
{
public:
    explicit FakeWindowShowing(QList<LibraryActions> *shown)
        : m_shown(shown)
    {
    }
    void show(ArtLibraryKeeper &, LibraryActions actions, LibraryReplacer &,
              FeaturedWorlds *) override
    {
        m_shown->append(std::move(actions));
    }

private:
    QList<LibraryActions> *m_shown;
};

QStringList libraryUiIds(const QList<LibraryItem> &items)
{
    QStringList ids;
    for (const LibraryItem &item : items)
        ids.append(item.id);
    return ids;
}

class LibraryUITest : public ThemeControllerLibraryTest
{
protected:
    ~LibraryUITest() override { m_ui.reset(); }

    /// A piece with its own picture in "assets", made for `world` at `created`.
    LibraryItem piece(const QString &id, LibraryItemKind kind, const QString &world,
                      double created = 1, const std::optional<QString> &subject = std::nullopt)
    {
        LibraryItem item = libraryPiece(kind, id + QStringLiteral(".png"));
        item.id = id;
        item.world = world;
        item.subject = subject;
        item.createdAt = LibraryItem::fromReferenceSeconds(created);
        test::writeFile(assetPath(item.fileName), libraryPng(8));
        return item;
    }

    /// Seeds the library with `items` and builds the coordinator over it.
    LibraryUI &ui(const QList<LibraryItem> &items = {})
    {
        placement();
        ArtLibraryStore store(m_libraryRoot);
        store.save(ArtLibraryStore::Index{items, {}});
        m_keeper = std::make_unique<ArtLibraryKeeper>(store, ArtLibraryImporter(store, {}),
                                                      m_sleeper);
        m_ui = std::make_unique<LibraryUI>(*m_keeper, m_placement.get(), m_replacer,
                                           std::make_unique<FakeWindowShowing>(&m_windows),
                                           std::make_unique<FakeVersionsShowing>(&m_versions));
        m_ui->setAppSymbols(&m_symbols);
        return *m_ui;
    }

    void showSymbolsWorld(const QString &world)
    {
        m_symbols.shown = AppSymbolWorld{world, QStringLiteral("Harbour"), {}, {}};
    }

    static bool settle(const std::function<bool()> &done) { return QTest::qWaitFor(done, 5000); }

    Preferences m_defaults{m_home.root() + QStringLiteral("/defaults.json")};
    test::FakeReplaceConfirmer m_confirmer;
    LibraryReplaceSettings m_replaceSettings{m_defaults};
    LibraryReplacer m_replacer{m_replaceSettings, m_confirmer};
    std::unique_ptr<ArtLibraryKeeper> m_keeper;
    QList<ShownVersions> m_versions;
    QList<LibraryActions> m_windows;
    std::unique_ptr<LibraryUI> m_ui;
};

const QRectF libraryUiAnchor(300, 200, 64, 64);

// ---------------------------------------------------------------------------------------------
// Versions

TEST_F(LibraryUITest, TheTrashTileListsOnlyItsOwnSlotNewestFirstAndPutsThePickOnTheTile)
{
    const QString world = showWorld(QStringLiteral("Harbour"));
    const QString trash = QStringLiteral("brivel.trash");
    LibraryUI &coordinator = ui(
        {piece(QStringLiteral("old"), LibraryItemKind::TrashObject, world, 1, trash),
         piece(QStringLiteral("other-world"), LibraryItemKind::TrashObject,
               QStringLiteral("elsewhere"), 5, trash),
         piece(QStringLiteral("full"), LibraryItemKind::TrashObject, world, 6,
               QStringLiteral("brivel.trash.full")),
         piece(QStringLiteral("new"), LibraryItemKind::TrashObject, world, 3, trash)});
    // No world on the painter of Dock objects yet: nothing to list.
    coordinator.showItemVersions(trash, QStringLiteral("Trash"));
    EXPECT_TRUE(m_versions.isEmpty());

    showSymbolsWorld(world);
    coordinator.showItemVersions(trash, QStringLiteral("Trash"));
    ASSERT_EQ(m_versions.size(), 1);
    EXPECT_EQ(m_versions[0].title, QStringLiteral("Versions of “Trash”"));
    EXPECT_EQ(libraryUiIds(m_versions[0].versions),
              (QStringList{QStringLiteral("new"), QStringLiteral("old")}));
    m_versions[0].onPick(m_versions[0].versions[1]);
    ASSERT_EQ(m_symbols.used.size(), 1);
    EXPECT_EQ(m_symbols.used[0].key, trash);
    EXPECT_TRUE(m_replacer.undoStack().isEmpty());
}

TEST_F(LibraryUITest, PaintingsAndWallpapersOfOtherWorldsAreNotListed)
{
    const QString world = showWorld(QStringLiteral("Harbour"));
    LibraryUI &coordinator = ui(
        {piece(QStringLiteral("p-old"), LibraryItemKind::ScenePainting, world, 1),
         piece(QStringLiteral("p-else"), LibraryItemKind::ScenePainting, QStringLiteral("x"), 9),
         piece(QStringLiteral("p-new"), LibraryItemKind::ScenePainting, world, 2),
         piece(QStringLiteral("w-here"), LibraryItemKind::Wallpaper, world, 1),
         piece(QStringLiteral("w-else"), LibraryItemKind::Wallpaper, QStringLiteral("x"), 1)});
    DesktopItem notes;
    notes.url = QUrl::fromLocalFile(m_home.home() + QStringLiteral("/Desktop/Notes"));
    notes.name = notes.displayName = QStringLiteral("Notes");
    notes.isDirectory = true;
    coordinator.showPaintingVersions(notes);
    coordinator.showVersions(LibraryItemKind::Wallpaper, QStringLiteral("Wallpapers of “Harbour”"));
    ASSERT_EQ(m_versions.size(), 2);
    EXPECT_EQ(m_versions[0].title, QStringLiteral("Paintings for “Notes”"));
    EXPECT_EQ(libraryUiIds(m_versions[0].versions),
              (QStringList{QStringLiteral("p-new"), QStringLiteral("p-old")}));
    EXPECT_EQ(m_versions[1].title, QStringLiteral("Wallpapers of “Harbour”"));
    EXPECT_EQ(libraryUiIds(m_versions[1].versions), QStringList{QStringLiteral("w-here")});

    // A painting picked goes on that item at once, without an undo entry.
    m_versions[0].onPick(m_versions[0].versions[0]);
    ASSERT_EQ(m_scenes.paintings.size(), 1);
    EXPECT_EQ(m_scenes.paintings[0].path, assetPath(QStringLiteral("p-new.png")));
    EXPECT_TRUE(m_replacer.undoStack().isEmpty());
}

TEST_F(LibraryUITest, WithoutTheEngineNothingIsShownOrTaken)
{
    showWorld(QStringLiteral("Harbour"));
    const LibraryItem wallpaper = piece(QStringLiteral("w"), LibraryItemKind::Wallpaper,
                                        QStringLiteral("x"));
    LibraryUI &coordinator = ui({wallpaper});
    EXPECT_TRUE(coordinator.listDockApps().isEmpty());
    coordinator.setDockApps([]() {
        return QList<LibraryActions::DockApp>{{QStringLiteral("Quill"), QStringLiteral("quill")}};
    });
    EXPECT_EQ(coordinator.listDockApps().size(), 1);

    m_placement.reset();
    DesktopItem notes;
    notes.displayName = QStringLiteral("Notes");
    coordinator.showPaintingVersions(notes);
    coordinator.showVersions(LibraryItemKind::Wallpaper, QStringLiteral("Wallpapers"));
    coordinator.showItemVersions(QStringLiteral("brivel.trash"), QStringLiteral("Trash"));
    EXPECT_TRUE(m_versions.isEmpty());
    EXPECT_FALSE(
        coordinator.useDroppedOnDesktop(LibraryDrop{wallpaper.id, libraryUiAnchor}, std::nullopt));
    EXPECT_FALSE(coordinator.canRepaint(wallpaper));
}

TEST_F(LibraryUITest, TheWindowGetsActionsThatHoldTheCoordinatorWeakly)
{
    LibraryUI &coordinator = ui();
    coordinator.setDockApps([]() {
        return QList<LibraryActions::DockApp>{{QStringLiteral("Quill"), QStringLiteral("quill")}};
    });
    coordinator.show();
    coordinator.show();
    ASSERT_EQ(m_windows.size(), 2);
    EXPECT_EQ(m_windows[0].dockApps().size(), 1);
    m_ui.reset();
    EXPECT_TRUE(m_windows[0].dockApps().isEmpty());
    EXPECT_FALSE(m_windows[0].canRepaint(LibraryItem()));
    m_windows[0].useInThisWorld(LibraryItem());
}

// ---------------------------------------------------------------------------------------------
// Drops

TEST_F(LibraryUITest, AWallpaperOnTheDesktopIsAskedWideAndUndoable)
{
    const QString world = showWorld(QStringLiteral("Harbour"));
    LibraryItem wallpaper = wallpaperPiece(QStringLiteral("b").repeated(64),
                                           QStringLiteral("wall.jpg"));
    wallpaper.id = QStringLiteral("wall");
    wallpaper.worldName = QStringLiteral("Tide");
    wallpaper.world = world;
    LibraryUI &coordinator = ui({wallpaper});
    const qsizetype entries = engine().history().entries.size();

    ASSERT_TRUE(coordinator.useDroppedOnDesktop(
        LibraryDrop{QStringLiteral("wall"), libraryUiAnchor}, std::nullopt));
    ASSERT_EQ(m_confirmer.asked.size(), 1);
    const LibraryReplaceRequest &asked = m_confirmer.asked[0];
    EXPECT_EQ(asked.title, QStringLiteral("Use this wallpaper for “Harbour”?"));
    EXPECT_EQ(asked.detail, wallpaper.displayTitle() + QStringLiteral(" · Tide"));
    EXPECT_TRUE(asked.isWide);
    EXPECT_EQ(asked.anchor, libraryUiAnchor);
    EXPECT_TRUE(asked.after.has_value());
    ASSERT_TRUE(settle([&] { return !m_replacer.undoStack().isEmpty(); }));
    EXPECT_EQ(m_replacer.undoTitle(), QStringLiteral("Undo Replacing the wallpaper"));
    EXPECT_EQ(engine().history().entries.size(), entries + 1);
    EXPECT_TRUE(await(m_replacer.undoLast()));
}

TEST_F(LibraryUITest, PiecesThatDoNotFitTheirTargetAreNotTaken)
{
    const QString world = showWorld(QStringLiteral("Harbour"));
    LibraryUI &coordinator = ui(
        {piece(QStringLiteral("wall"), LibraryItemKind::Wallpaper, world),
         piece(QStringLiteral("paint"), LibraryItemKind::ScenePainting, world),
         piece(QStringLiteral("swatch"), LibraryItemKind::FrameSwatch, world),
         piece(QStringLiteral("loop"), LibraryItemKind::LivingLoop, world),
         piece(QStringLiteral("object"), LibraryItemKind::DockObject, world)});
    DesktopItem folder;
    folder.displayName = QStringLiteral("Notes");
    folder.isDirectory = true;
    EXPECT_FALSE(coordinator.useDroppedOnDesktop(
        LibraryDrop{QStringLiteral("wall"), libraryUiAnchor}, folder));
    EXPECT_FALSE(coordinator.useDroppedOnDesktop(
        LibraryDrop{QStringLiteral("paint"), libraryUiAnchor}, std::nullopt));
    EXPECT_FALSE(coordinator.useDroppedOnDesktop(
        LibraryDrop{QStringLiteral("object"), libraryUiAnchor}, folder));
    for (const QString &id : {QStringLiteral("swatch"), QStringLiteral("loop"),
                              QStringLiteral("wall"), QStringLiteral("gone")})
        EXPECT_FALSE(coordinator.useDroppedOnDock(LibraryDrop{id, libraryUiAnchor},
                                                  QStringLiteral("quill"), QStringLiteral("Quill")))
            << id.toStdString();
    EXPECT_TRUE(m_confirmer.asked.isEmpty());
    EXPECT_TRUE(m_symbols.used.isEmpty());
}

TEST_F(LibraryUITest, DockObjectsAreAskedByTheirTitleAndTheTile)
{
    const QString world = showWorld(QStringLiteral("Harbour"));
    LibraryItem object = piece(QStringLiteral("object"), LibraryItemKind::DockObject, world, 1,
                               QStringLiteral("quill"));
    object.subjectName = QStringLiteral("Brass lantern");
    object.worldName = QString();
    LibraryUI &coordinator = ui({object});

    m_confirmer.answer = LibraryReplaceDecision::cancel();
    ASSERT_TRUE(coordinator.useDroppedOnDock(LibraryDrop{QStringLiteral("object"), libraryUiAnchor},
                                             QStringLiteral("quill"), QStringLiteral("Quill")));
    ASSERT_TRUE(coordinator.useDroppedOnDock(LibraryDrop{QStringLiteral("object"), libraryUiAnchor},
                                             QStringLiteral("brivel.trash"),
                                             QStringLiteral("Trash")));
    ASSERT_EQ(m_confirmer.asked.size(), 2);
    EXPECT_EQ(m_confirmer.asked[0].title, QStringLiteral("Use this brass lantern for Quill?"));
    EXPECT_EQ(m_confirmer.asked[0].detail, QStringLiteral("From an earlier world"));
    EXPECT_FALSE(m_confirmer.asked[0].isWide);
    EXPECT_EQ(m_confirmer.asked[1].title, QStringLiteral("Use this brass lantern for the Trash?"));
    EXPECT_TRUE(m_symbols.used.isEmpty());
    EXPECT_TRUE(m_replacer.undoStack().isEmpty());

    // Asking off: changed at once, and still undoable.
    m_replaceSettings.setAsksBeforeReplacing(false);
    ASSERT_TRUE(coordinator.useDroppedOnDock(LibraryDrop{QStringLiteral("object"), libraryUiAnchor},
                                             QStringLiteral("brivel.trash"),
                                             QStringLiteral("Trash")));
    EXPECT_EQ(m_confirmer.asked.size(), 2);
    ASSERT_TRUE(settle([&] { return !m_replacer.undoStack().isEmpty(); }));
    ASSERT_EQ(m_symbols.used.size(), 1);
    EXPECT_EQ(m_symbols.used[0].key, QStringLiteral("brivel.trash"));
    EXPECT_EQ(m_replacer.undoTitle(), QStringLiteral("Undo Replacing the Trash’s object"));
    EXPECT_TRUE(await(m_replacer.undoLast()));
    EXPECT_EQ(m_symbols.undone, QStringList{QStringLiteral("brivel.trash=a quill")});
}

TEST_F(LibraryUITest, APaintingOnADesktopItemIsAskedAndUndoable)
{
    const QString world = showWorld(QStringLiteral("Harbour"));
    LibraryItem painting = piece(QStringLiteral("paint"), LibraryItemKind::ScenePainting, world);
    painting.worldName = QStringLiteral("Tide");
    LibraryUI &coordinator = ui({painting});
    DesktopItem folder;
    folder.url = QUrl::fromLocalFile(m_home.home() + QStringLiteral("/Desktop/Notes"));
    folder.name = folder.displayName = QStringLiteral("Notes");
    folder.isDirectory = true;
    ASSERT_TRUE(coordinator.useDroppedOnDesktop(
        LibraryDrop{QStringLiteral("paint"), libraryUiAnchor}, folder));
    ASSERT_EQ(m_confirmer.asked.size(), 1);
    EXPECT_EQ(m_confirmer.asked[0].title, QStringLiteral("Use this painting for “Notes”?"));
    EXPECT_EQ(m_confirmer.asked[0].detail, painting.displayTitle() + QStringLiteral(" · Tide"));
    ASSERT_TRUE(settle([&] { return !m_replacer.undoStack().isEmpty(); }));
    EXPECT_EQ(m_replacer.undoTitle(), QStringLiteral("Undo Replacing “Notes”’s painting"));
    ASSERT_EQ(m_scenes.paintings.size(), 1);
}

// ---------------------------------------------------------------------------------------------
// Use in This World

TEST_F(LibraryUITest, UseInThisWorldByKind)
{
    const QString world = showWorld(QStringLiteral("Harbour"));
    LibraryUI &coordinator = ui(
        {piece(QStringLiteral("trash"), LibraryItemKind::TrashObject, QStringLiteral("earlier"), 1,
               QStringLiteral("brivel.trash")),
         piece(QStringLiteral("mini"), LibraryItemKind::MinimizedObject, world, 1,
               QStringLiteral("brivel.minimized")),
         piece(QStringLiteral("badge"), LibraryItemKind::Badge, world),
         piece(QStringLiteral("frame"), LibraryItemKind::WidgetFrame, world)});
    const QList<LibraryItem> items = m_keeper->items();

    coordinator.useInThisWorld(items[0]);
    ASSERT_TRUE(settle([&] { return m_replacer.undoStack().size() == 1; }));
    EXPECT_EQ(m_replacer.undoTitle(), QStringLiteral("Undo Replacing the Trash’s object"));
    coordinator.useInThisWorld(items[1]);
    ASSERT_TRUE(settle([&] { return m_replacer.undoStack().size() == 2; }));
    EXPECT_EQ(m_replacer.undoTitle(), QStringLiteral("Undo Replacing Minimized windows’s object"));
    ASSERT_EQ(m_symbols.used.size(), 2);
    EXPECT_EQ(m_symbols.used[0].key, QStringLiteral("brivel.trash"));
    EXPECT_EQ(m_symbols.used[1].key, QStringLiteral("brivel.minimized"));

    const QString badge = appSupportFolder() + QStringLiteral("/badges/") + world
                          + QStringLiteral(".png");
    coordinator.useInThisWorld(items[2]);
    ASSERT_TRUE(settle([&] { return QFile::exists(badge); }));
    coordinator.useInThisWorld(items[3]);
    QTest::qWait(20); // room for a use, which must not come
    EXPECT_EQ(m_replacer.undoStack().size(), 2);
    EXPECT_EQ(m_symbols.used.size(), 2);

    // Use for an app: on that app's tile, undoable, never asked.
    coordinator.useForApp(items[1], QStringLiteral("quill"), QStringLiteral("Quill"));
    ASSERT_TRUE(settle([&] { return m_replacer.undoStack().size() == 3; }));
    EXPECT_EQ(m_replacer.undoTitle(), QStringLiteral("Undo Replacing Quill’s object"));
    EXPECT_TRUE(m_confirmer.asked.isEmpty());
}

} // namespace
} // namespace brivel
