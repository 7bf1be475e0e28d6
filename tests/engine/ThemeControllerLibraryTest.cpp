// SPDX-License-Identifier: MIT
#include "engine/ThemeControllerLibraryFixture.h"

#include <QSignalSpy>

namespace brivel {
namespace {

using test::await;

// ---------------------------------------------------------------------------------------------
// Use in This World

TEST_F(ThemeControllerLibraryTest, KindsWithoutAPlaceInTheWorldAreNotUsed)
{
    test::writeFile(assetPath(QStringLiteral("piece.png")), libraryPng(8));
    const QString world = showWorld(QStringLiteral("Harbour"));
    const ThemeHistory before = engine().history();
    const qint64 revision = engine().appearance()->revision();

    for (LibraryItemKind kind : {LibraryItemKind::WidgetFrame, LibraryItemKind::LivingLoop,
                                 LibraryItemKind::DockObject, LibraryItemKind::ScenePainting}) {
        SCOPED_TRACE(int(kind));
        LibraryItem item = libraryPiece(kind, QStringLiteral("piece.png"));
        item.world = world;
        item.subject = QStringLiteral("pool-0");
        EXPECT_FALSE(await(placement().useLibraryItem(item)));
    }
    EXPECT_EQ(engine().history(), before);
    EXPECT_EQ(engine().appearance()->revision(), revision);
    EXPECT_TRUE(m_symbols.used.isEmpty());
    EXPECT_TRUE(m_scenes.paintings.isEmpty());
}

TEST_F(ThemeControllerLibraryTest, ACachedWallpaperBecomesANewEntryWithoutCopying)
{
    showWorld(QStringLiteral("Harbour"));
    const QString id = sha256Hex("library wallpaper");
    m_producer.store(id);
    const QString cached = ArtCache::defaultRoot() + QLatin1Char('/') + id
                           + QStringLiteral("/wallpaper.jpg");
    const QByteArray cachedBytes = test::readFile(cached);
    const LibraryItem item = wallpaperPiece(id, QStringLiteral("wall.jpg"));
    const qsizetype entries = engine().history().entries.size();

    EXPECT_TRUE(await(placement().useLibraryItem(item)));

    EXPECT_EQ(test::readFile(cached), cachedBytes);
    EXPECT_EQ(engine().history().entries.size(), entries + 1);
    EXPECT_EQ(engine().history().currentEntry().wish,
              QStringLiteral("A wallpaper from the Library"));
    EXPECT_EQ(engine().history().currentEntry().artID, id);
    ASSERT_NE(engine().appearance()->style().artwork, nullptr);
    EXPECT_EQ(engine().appearance()->style().artwork->id(), id);
    EXPECT_EQ(tokens().value(QStringLiteral("wallpaper")), 1);

    EXPECT_TRUE(await(placement().undoLibraryWallpaper()));
    EXPECT_EQ(engine().history().currentEntry().wish, QStringLiteral("a harbour"));
}

TEST_F(ThemeControllerLibraryTest, AnUncachedWallpaperIsCopiedIntoTheArtCache)
{
    showWorld(QStringLiteral("Harbour"));
    const QString id = sha256Hex("copied wallpaper");
    const LibraryItem item = wallpaperPiece(id, QStringLiteral("wall.jpg"));

    EXPECT_TRUE(await(placement().useLibraryWallpaper(item)));

    EXPECT_NE(ArtCache(ArtCache::defaultRoot()).load(id), nullptr);
    EXPECT_EQ(engine().history().currentEntry().artID, id);
    ASSERT_NE(engine().appearance()->style().artwork, nullptr);
    EXPECT_EQ(engine().appearance()->style().artwork->id(), id);
}

TEST_F(ThemeControllerLibraryTest, AWallpaperWhoseArtDoesNotLoadAddsNoEntry)
{
    showWorld(QStringLiteral("Harbour"));
    // A piece whose file is no picture, and a cache folder that has a manifest but no wallpaper.
    const QString garbled = sha256Hex("garbled");
    LibraryItem garbledPiece = wallpaperPiece(garbled, QStringLiteral("garbled.jpg"));
    test::writeFile(assetPath(QStringLiteral("garbled.jpg")), QByteArray("not a picture"));
    const QString hollow = sha256Hex("hollow");
    m_producer.store(hollow);
    QFile::remove(ArtCache::defaultRoot() + QLatin1Char('/') + hollow
                  + QStringLiteral("/wallpaper.jpg"));
    const LibraryItem hollowPiece = wallpaperPiece(hollow, QStringLiteral("hollow.jpg"));
    const ThemeHistory before = engine().history();

    for (const LibraryItem &item : {garbledPiece, hollowPiece}) {
        SCOPED_TRACE(item.fileName.toStdString());
        EXPECT_FALSE(await(placement().useLibraryWallpaper(item)));
    }
    EXPECT_EQ(engine().history(), before);
    EXPECT_FALSE(tokens().contains(QStringLiteral("wallpaper")));
}

TEST_F(ThemeControllerLibraryTest, PiecesThatCannotNameAPathSafelyTouchNothing)
{
    const QString world = showWorld(QStringLiteral("Harbour"));
    // A valid picture lies where each unsafe name would lead, so only the check stops them.
    QDir().mkpath(assetPath(QStringLiteral("a")));
    test::writeFile(assetPath(QStringLiteral("a/b")), libraryPng(8));
    test::writeFile(assetPath(QStringLiteral("a/b.manifest.json")), QByteArray("{}"));
    test::writeFile(assetPath(QStringLiteral("piece.png")), libraryPng(8));
    const QString validArt = sha256Hex("valid");

    LibraryItem upward = wallpaperPiece(validArt, QStringLiteral("wall.jpg"));
    upward.subject = QStringLiteral("../x");
    LibraryItem nestedWallpaper = wallpaperPiece(validArt, QStringLiteral("wall.jpg"));
    nestedWallpaper.fileName = QStringLiteral("a/b");
    LibraryItem swatchOfNoWorld = libraryPiece(LibraryItemKind::FrameSwatch,
                                               QStringLiteral("piece.png"));
    swatchOfNoWorld.world = QStringLiteral("../x");
    const QList<LibraryItem> pieces{
        upward,
        nestedWallpaper,
        libraryPiece(LibraryItemKind::Badge, QStringLiteral("a/b")),
        libraryPiece(LibraryItemKind::TrashObject, QStringLiteral("a/b")),
        libraryPiece(LibraryItemKind::FrameSwatch, QStringLiteral("a/b")),
        swatchOfNoWorld,
    };
    const ThemeHistory before = engine().history();

    for (LibraryItem item : pieces) {
        SCOPED_TRACE(
            (item.fileName + QLatin1Char(' ') + item.subject.value_or(item.world)).toStdString());
        if (item.kind == LibraryItemKind::FrameSwatch && item.world.isEmpty())
            item.world = world;
        EXPECT_FALSE(await(placement().useLibraryItem(item)));
    }
    EXPECT_FALSE(placement().replaceItemPainting(
        libraryPiece(LibraryItemKind::ScenePainting, QStringLiteral("a/b")),
        QStringLiteral("name:Notes"), QStringLiteral("Notes")));

    EXPECT_EQ(engine().history(), before);
    EXPECT_TRUE(tokens().isEmpty());
    EXPECT_FALSE(QFile::exists(appSupportFolder() + QStringLiteral("/x")));
    EXPECT_FALSE(QFile::exists(ArtCache::defaultRoot() + QLatin1Char('/') + validArt));
    EXPECT_FALSE(QFile::exists(appSupportFolder() + QStringLiteral("/badges")));
    EXPECT_TRUE(m_symbols.used.isEmpty());
    EXPECT_TRUE(m_scenes.swatches.isEmpty());
    EXPECT_TRUE(m_scenes.paintings.isEmpty());
}

TEST_F(ThemeControllerLibraryTest, ABadgeIsWrittenForTheWorldOnScreen)
{
    const QString world = showWorld(QStringLiteral("Harbour"));
    const QString target = appSupportFolder() + QStringLiteral("/badges/") + world
                           + QStringLiteral(".png");
    QDir().mkpath(appSupportFolder() + QStringLiteral("/badges"));
    test::writeFile(target, QByteArray("an earlier badge"));
    test::writeFile(assetPath(QStringLiteral("badge.png")), libraryPng(12));
    QSignalSpy changed(&placement(), &LibraryPlacement::badgeArtChanged);

    EXPECT_TRUE(await(placement().useLibraryItem(
        libraryPiece(LibraryItemKind::Badge, QStringLiteral("badge.png")))));

    EXPECT_EQ(test::readFile(target), libraryPng(12));
    EXPECT_EQ(tokens().value(QStringLiteral("badge")), 1);
    EXPECT_EQ(changed.count(), 1);
}

TEST_F(ThemeControllerLibraryTest, ALibraryFileThatIsALinkIsNeverUsed)
{
    // Regression (issue 76): a link among the library's files brought what it pointed at into
    // the world's badge.
    const QString world = showWorld(QStringLiteral("Harbour"));
    const QString target = appSupportFolder() + QStringLiteral("/badges/") + world
                           + QStringLiteral(".png");
    const QString outside = m_home.root() + QStringLiteral("/private.png");
    test::writeFile(outside, libraryPng(12));
    QDir().mkpath(QFileInfo(assetPath(QStringLiteral("badge.png"))).absolutePath());
    ASSERT_TRUE(QFile::link(outside, assetPath(QStringLiteral("badge.png"))));

    EXPECT_FALSE(await(placement().useLibraryItem(
        libraryPiece(LibraryItemKind::Badge, QStringLiteral("badge.png")))));
    EXPECT_FALSE(QFileInfo::exists(target));
    EXPECT_EQ(tokens().value(QStringLiteral("badge")), 0);
}

TEST_F(ThemeControllerLibraryTest, TheSpecialDockObjectsArePlacedUnderTheirKeys)
{
    showWorld(QStringLiteral("Harbour"));
    test::writeFile(assetPath(QStringLiteral("bin.png")), libraryPng(16));
    const QList<std::pair<LibraryItemKind, QString>> cases{
        {LibraryItemKind::TrashObject, QStringLiteral("brivel.trash")},
        {LibraryItemKind::MinimizedObject, QStringLiteral("brivel.minimized")},
    };
    for (const auto &[kind, key] : cases) {
        SCOPED_TRACE(key.toStdString());
        LibraryItem item = libraryPiece(kind, QStringLiteral("bin.png"));
        item.subjectName = QStringLiteral("a brass bin");
        EXPECT_TRUE(await(placement().useLibraryItem(item)));
        ASSERT_FALSE(m_symbols.used.isEmpty());
        EXPECT_EQ(m_symbols.used.last().key, key);
        EXPECT_EQ(m_symbols.used.last().imageSize, QSize(16, 16));
        EXPECT_EQ(m_symbols.used.last().subjectName, QStringLiteral("a brass bin"));
        EXPECT_EQ(m_symbols.used.last().prompt, QStringLiteral("a painted piece"));
        EXPECT_EQ(tokens().value(QStringLiteral("object|") + key), 1);
    }
    EXPECT_FALSE(await(placement().useLibraryItem(
        libraryPiece(LibraryItemKind::TrashObject, QStringLiteral("missing.png")))));
}

TEST_F(ThemeControllerLibraryTest, AFrameSwatchBringsItsWorldsFrameMaterial)
{
    const QString world = showWorld(QStringLiteral("Harbour"));
    const QString pieceWorld = sha256Hex("another world");
    m_scenes.frames.insert(pieceWorld,
                           FolderFrameMaterial{QStringLiteral("driftwood"), {}, {}, {}});
    test::writeFile(assetPath(QStringLiteral("swatch.png")), libraryPng(10));
    LibraryItem item = libraryPiece(LibraryItemKind::FrameSwatch, QStringLiteral("swatch.png"));
    item.world = pieceWorld;
    QStringList announced;
    QObject::connect(&m_scenes, &WorldFolderPainting::picturesChanged,
                     [&announced](std::shared_ptr<const SceneVignetteSet> set) {
                         announced.append(set->recipeID);
                     });

    EXPECT_TRUE(await(placement().useLibraryItem(item)));

    EXPECT_EQ(m_scenes.swatches, QStringList{world + QStringLiteral(":10")});
    EXPECT_EQ(m_scenes.framesSet, QStringList{world + QStringLiteral(":driftwood")});
    EXPECT_EQ(announced, QStringList{world});
    EXPECT_EQ(m_scenes.placementsDropped, 1);
    EXPECT_EQ(tokens().value(QStringLiteral("frame")), 1);
}

// ---------------------------------------------------------------------------------------------
// Paintings on desktop items

TEST_F(ThemeControllerLibraryTest, AWorldsOwnPictureStillInPlaceIsUsedByIndex)
{
    const QString world = showWorld(QStringLiteral("Harbour"));
    const QByteArray picture = libraryPng(6);
    const QString vignette = *m_scenes.picturePath(world, 3);
    QDir().mkpath(QFileInfo(vignette).absolutePath());
    test::writeFile(vignette, picture);
    test::writeFile(assetPath(QStringLiteral("scene.png")), picture);

    struct Case
    {
        const char *subject;
        QString world;
        std::optional<int> pool;
    };
    const QString other = sha256Hex("another world");
    const QList<Case> cases{
        {"pool-3", world, 3},
        {"pool-03", world, 3},
        {"pool-", world, std::nullopt},
        {"pool-abc", world, std::nullopt},
        {"pool- 3", world, std::nullopt},
        {"pool-+3", world, std::nullopt},
        {"pool-99999999999", world, std::nullopt},
        {"pool-3", other, std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.subject);
        LibraryItem item = libraryPiece(LibraryItemKind::ScenePainting,
                                        QStringLiteral("scene.png"));
        item.id = sha256Hex(picture);
        item.world = c.world;
        item.subject = QString::fromLatin1(c.subject);
        placement().useLibraryPainting(item, QStringLiteral("name:Notes"));
        ASSERT_FALSE(m_scenes.paintings.isEmpty());
        EXPECT_EQ(m_scenes.paintings.last().pool, c.pool);
        EXPECT_EQ(m_scenes.paintings.last().path, assetPath(QStringLiteral("scene.png")));
        EXPECT_EQ(m_scenes.paintings.last().world, world);
    }
    EXPECT_EQ(tokens().value(QStringLiteral("painting|name:Notes")), cases.size());

    // Once the world's picture is repainted, the piece is used by its Library copy.
    test::writeFile(vignette, libraryPng(7));
    LibraryItem item = libraryPiece(LibraryItemKind::ScenePainting, QStringLiteral("scene.png"));
    item.id = sha256Hex(picture);
    item.world = world;
    item.subject = QStringLiteral("pool-3");
    EXPECT_EQ(placement().libraryPoolIndex(item, world), std::nullopt);
}

TEST_F(ThemeControllerLibraryTest, UndoingAPaintingRestoresOnlyThatItem)
{
    const QString world = showWorld(QStringLiteral("Harbour"));
    const QString a = QStringLiteral("name:Notes");
    const QString b = QStringLiteral("name:Photos");
    AppearanceSettings::Overrides start;
    start.items[world][a].insert(AppearanceOption::Painting, QStringLiteral("1"));
    m_settings.setOverrides(start);
    test::writeFile(assetPath(QStringLiteral("scene.png")), libraryPng(6));

    const std::optional<LibraryReplacement> replacement = placement().replaceItemPainting(
        libraryPiece(LibraryItemKind::ScenePainting, QStringLiteral("scene.png")), a,
        QStringLiteral("Notes"));
    ASSERT_TRUE(replacement);
    EXPECT_EQ(replacement->title, QStringLiteral("“Notes”’s painting"));
    EXPECT_EQ(m_settings.overrides().items[world][a].value(AppearanceOption::OwnImage),
              assetPath(QStringLiteral("scene.png")));

    AppearanceSettings::Overrides changed = m_settings.overrides();
    changed.items[world][b].insert(AppearanceOption::Painting, QStringLiteral("5"));
    m_settings.setOverrides(changed);

    EXPECT_TRUE(await(replacement->undo()));
    const QMap<QString, AppearanceOptionTable> items = m_settings.overrides().items.value(world);
    EXPECT_EQ(items.value(a), start.items[world][a]);
    EXPECT_EQ(items.value(b).value(AppearanceOption::Painting), QStringLiteral("5"));
    EXPECT_EQ(m_scenes.placementsDropped, 1);

    // An item that had no overrides of its own has none again; the world's table goes with it.
    m_settings.setOverrides({});
    const std::optional<LibraryReplacement> fresh = placement().replaceItemPainting(
        libraryPiece(LibraryItemKind::ScenePainting, QStringLiteral("scene.png")), b,
        QStringLiteral("Photos"));
    ASSERT_TRUE(fresh);
    EXPECT_TRUE(await(fresh->undo()));
    EXPECT_FALSE(m_settings.overrides().items.contains(world));
}

// ---------------------------------------------------------------------------------------------
// Undo

TEST_F(ThemeControllerLibraryTest, ObjectUndoWritesTheSnapshotBackOnlyInItsWorld)
{
    showWorld(QStringLiteral("Harbour"));
    test::writeFile(assetPath(QStringLiteral("mail.png")), libraryPng(16));
    const LibraryItem item = libraryPiece(LibraryItemKind::DockObject, QStringLiteral("mail.png"));

    const std::optional<LibraryReplacement> first = placement().replaceWithLibraryObject(
        item, QStringLiteral("org.gnome.Evolution"), QStringLiteral("Mail"));
    ASSERT_TRUE(first);
    EXPECT_EQ(first->title, QStringLiteral("Mail’s object"));
    EXPECT_TRUE(await(first->undo()));
    EXPECT_EQ(m_symbols.undone, QStringList{QStringLiteral("org.gnome.Evolution=a quill")});
    EXPECT_EQ(tokens().value(QStringLiteral("object|org.gnome.Evolution")), 2);

    const std::optional<LibraryReplacement> second = placement().replaceWithLibraryObject(
        item, QStringLiteral("org.gnome.Evolution"), QStringLiteral("Mail"));
    ASSERT_TRUE(second);
    showWorld(QStringLiteral("Meadow"));
    EXPECT_FALSE(await(second->undo()));

    const std::optional<LibraryReplacement> orphan = placement().replaceWithLibraryObject(
        item, QStringLiteral("org.gnome.Evolution"), QStringLiteral("Mail"));
    ASSERT_TRUE(orphan);
    m_placement.reset();
    EXPECT_FALSE(await(orphan->undo()));
    EXPECT_EQ(m_symbols.undone.size(), 1);
}

TEST_F(ThemeControllerLibraryTest, WallpaperUndoAfterALaterWishLeavesThatWish)
{
    showWorld(QStringLiteral("Harbour"));
    const QString id = sha256Hex("library wallpaper");
    m_producer.store(id);
    ASSERT_TRUE(
        await(placement().useLibraryWallpaper(wallpaperPiece(id, QStringLiteral("wall.jpg")))));
    showWorld(QStringLiteral("Meadow"));
    const ThemeHistory later = engine().history();

    EXPECT_FALSE(await(placement().undoLibraryWallpaper()));
    EXPECT_EQ(engine().history(), later);
}

// ---------------------------------------------------------------------------------------------
// Repainting and current images

TEST_F(ThemeControllerLibraryTest, OnlyPiecesOfTheWorldOnScreenCanBeRepainted)
{
    const QString world = showWorld(QStringLiteral("Harbour"));
    m_dockApps = {themeDockAppEntry(m_home, QStringLiteral("org.gnome.Evolution"))};
    struct Case
    {
        LibraryItemKind kind;
        QString world;
        QString subject;
        bool repaintable;
    };
    const QString mail = QStringLiteral("org.gnome.Evolution");
    const QList<Case> cases{
        {LibraryItemKind::DockObject, world, mail, true},
        {LibraryItemKind::DockObject, sha256Hex("another world"), mail, false},
        {LibraryItemKind::DockObject, world, QStringLiteral("firefox"), false},
        {LibraryItemKind::ScenePainting, world, QStringLiteral("pool-1"), true},
        {LibraryItemKind::Badge, world, {}, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(int(c.kind));
        LibraryItem item = libraryPiece(c.kind, QStringLiteral("piece.png"));
        item.world = c.world;
        item.subject = c.subject;
        EXPECT_EQ(placement().canRepaintLibraryItem(item), c.repaintable);
    }
}

TEST_F(ThemeControllerLibraryTest, RepaintingAFolderPictureRunsTheAppsActionOnlyForTheWorldOnScreen)
{
    const QString world = showWorld(QStringLiteral("Harbour"));
    QSignalSpy asked(&placement(), &LibraryPlacement::folderPicturesRepaintAsked);

    LibraryItem elsewhere = libraryPiece(LibraryItemKind::ScenePainting,
                                         QStringLiteral("piece.png"));
    elsewhere.world = sha256Hex("another world");
    elsewhere.subject = QStringLiteral("pool-1");
    placement().repaintLibraryItem(elsewhere);

    LibraryItem here = elsewhere;
    here.world = world;
    placement().repaintLibraryItem(here);
    EXPECT_EQ(asked.count(), 0) << "the action waits for the next turn of the event loop";
    QCoreApplication::processEvents();
    EXPECT_EQ(asked.count(), 1);
}

TEST_F(ThemeControllerLibraryTest, TheWallpaperOnScreenIsTheBeforeImage)
{
    EXPECT_EQ(placement().currentWallpaperImage(), std::nullopt);
    showWorld(QStringLiteral("Harbour"));
    ASSERT_TRUE(placement().currentWallpaperImage());
    EXPECT_EQ(placement().currentWallpaperImage()->size(), QSize(16, 10));
    EXPECT_EQ(placement().currentSymbolImage(QStringLiteral("org.gnome.Evolution")), std::nullopt);
}

} // namespace
} // namespace brivel
