// SPDX-License-Identifier: MIT
#pragma once

// The Library's placement of pieces over the world engine, and the fakes of the painters, shared
// by the placement's tests and the library coordinator's tests.

#include "engine/theme/ThemeController.h"
#include "library/LibraryPlacement.h"

#include "look/DesktopAppearance.h"
#include "wallpaper/WallpaperImageCache.h"
#include "look/LibraryFolderPainting.h"
#include "look/WorldFolderPainting.h"
#include "foundation/AppFolders.h"
#include "foundation/CanonicalJson.h"
#include "look/AppearanceSettings.h"
#include "look/WorldSymbolPainting.h"

#include "engine/ThemeEngineTestSupport.h"
#include "support/Await.h"
#include "support/FakeClock.h"
#include "support/FakeSleeper.h"
#include "support/TestFiles.h"
#include "support/TestHome.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace brivel {

struct LibraryObjectCall
{
    QString key;
    QSize imageSize;
    std::optional<QString> subjectName;
    QString prompt;
};

// The painter of the Dock's objects: it paints nothing, records the Library's pieces put in and
// taken back, and shows the objects of the world a test gives.
class LibraryFakeSymbols final : public WorldSymbolPainting
{
public:
    QCoro::Task<std::shared_ptr<const AppSymbolSet>>
    switchWorld(std::optional<AppSymbolWorld>) override
    {
        co_return std::shared_ptr<const AppSymbolSet>();
    }
    QCoro::Task<> paintObjects(AppSymbolWorld, QList<PaintedApp>) override { co_return; }
    QCoro::Task<RepaintOutcome> repaintSymbol(PaintedApp, QString, double) override
    {
        co_return RepaintOutcome();
    }
    std::shared_ptr<const AppSymbolSet> symbols() const override { return {}; }
    const std::optional<AppSymbolWorld> &world() const override { return shown; }

    bool useLibraryObject(const QImage &image, const QString &key,
                          const std::optional<QString> &subjectName, const QString &prompt) override
    {
        used.append(LibraryObjectCall{key, image.size(), subjectName, prompt});
        return true;
    }
    DockObjectSnapshot storedSnapshot(const QString &key) const override
    {
        return DockObjectSnapshot{key, std::nullopt,
                                  AppSymbolDesign{QStringLiteral("a quill"), {}, {}}};
    }
    bool undoLibraryObject(const DockObjectSnapshot &snapshot) override
    {
        undone.append(snapshot.key + QLatin1Char('=')
                      + snapshot.entry.value_or(AppSymbolDesign()).object);
        return true;
    }

    QList<LibraryObjectCall> used;
    QStringList undone;
    std::optional<AppSymbolWorld> shown; // the world whose objects are shown; none at first
};

struct LibraryPaintingCall
{
    QString path;
    std::optional<int> pool;
    QString itemKey;
    QString world;
};

// The painter of the folders' pictures: it paints nothing, and records the Library's pictures
// and frames, keeping a picture's choice in the item's overrides the way the painter does.
class LibraryFakeScenes final
    : public WorldFolderPainting
    , public LibraryFolderPainting
{
public:
    explicit LibraryFakeScenes(QString root)
        : m_root(std::move(root))
    {
    }

    void setAppearance(AppearanceSettings *settings) { m_appearance = settings; }
    AppearanceSettings *appearance() const override { return m_appearance; }

    bool showsSceneFolders(const std::optional<QString> &,
                           const std::optional<QString> &) const override
    {
        return true;
    }
    QCoro::Task<SceneFolderPaintOutcome> paintScenes(SceneFolderWorld) override
    {
        co_return SceneFolderPaintOutcome::notNeeded();
    }
    QCoro::Task<std::shared_ptr<const SceneVignetteSet>>
    switchWorld(std::optional<SceneFolderWorld>, bool) override
    {
        co_return std::shared_ptr<const SceneVignetteSet>();
    }
    bool loadRecord(const QString &) const override { return false; }
    QSet<QString> paintingRecipeIDs() const override { return {}; }
    std::optional<qsizetype> storedPictureCount(const QString &) const override
    {
        return std::nullopt;
    }
    QCoro::Task<MoreScenesOutcome> paintMoreScenes(SceneFolderWorld, int) override
    {
        co_return MoreScenesOutcome{MoreScenesOutcome::Kind::Failed,
                                    {},
                                    QStringLiteral("Painting isn't available right now."),
                                    0,
                                    0};
    }

    void useLibraryPainting(const QString &path, std::optional<int> pool, const QString &itemKey,
                            const QString &world) override
    {
        paintings.append(LibraryPaintingCall{path, pool, itemKey, world});
        if (!appearance())
            return;
        AppearanceSettings::Overrides overrides = appearance()->overrides();
        AppearanceOptionTable &table = overrides.items[world][itemKey];
        if (pool)
            table.insert(AppearanceOption::Painting, QString::number(*pool));
        else
            table.insert(AppearanceOption::OwnImage, path);
        appearance()->setOverrides(overrides);
    }
    std::optional<QString> picturePath(const QString &recipeID, int index) const override
    {
        return QStringLiteral("%1/%2/vignette-%3.png").arg(m_root, recipeID).arg(index);
    }
    bool saveFrameSwatch(const QImage &image, const QString &recipeID) override
    {
        swatches.append(recipeID + QLatin1Char(':') + QString::number(image.width()));
        return true;
    }
    std::optional<FolderFrameMaterial> recordedFrame(const QString &recipeID) const override
    {
        return frames.contains(recipeID) ? std::optional(frames.value(recipeID)) : std::nullopt;
    }
    bool setFrame(const FolderFrameMaterial &frame, const QString &recipeID) override
    {
        framesSet.append(recipeID + QLatin1Char(':') + frame.name);
        return true;
    }
    // The world's stored pictures: an empty set, placed anew.
    void showStoredPictures(const QString &recipeID) override
    {
        auto set = std::make_shared<SceneVignetteSet>();
        set->recipeID = recipeID;
        dropPlacements();
        Q_EMIT picturesChanged(std::move(set));
    }
    void dropPlacements() override { ++placementsDropped; }
    std::optional<QImage> placedImage(const QString &) const override { return std::nullopt; }

    QList<LibraryPaintingCall> paintings;
    QStringList swatches;
    QMap<QString, FolderFrameMaterial> frames;
    QStringList framesSet;
    int placementsDropped = 0;

private:
    QString m_root;
    QPointer<AppearanceSettings> m_appearance;
};

inline LibraryItem libraryPiece(LibraryItemKind kind, const QString &fileName)
{
    LibraryItem item;
    item.kind = kind;
    item.fileName = fileName;
    item.prompt = QStringLiteral("a painted piece");
    return item;
}

inline QByteArray libraryPng(int side)
{
    QImage image(side, side, QImage::Format_RGBA8888_Premultiplied);
    image.fill(Qt::darkCyan);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

class ThemeControllerLibraryTest : public test::TestHomeTest
{
protected:
    ThemeControllerLibraryTest()
        : m_libraryRoot(m_home.root() + QStringLiteral("/library"))
        , m_wallpapers(std::make_shared<ThemeTestRenderer>())
        , m_producer(&m_clock)
        , m_scenes(m_home.root() + QStringLiteral("/scene-folders"))
    {
        QDir().mkpath(m_libraryRoot + QStringLiteral("/assets"));
        m_scenes.setAppearance(&m_settings);
    }

    ~ThemeControllerLibraryTest() override { m_sleeper.releaseAll(); }

    ThemeController &engine()
    {
        if (!m_engine) {
            ThemeController::OptionalParts with;
            with.appSymbols = &m_symbols;
            with.sceneFolders = &m_scenes;
            with.dockAppPaths = [this] { return m_dockApps; };
            m_engine = makeThemeEngine(
                m_home.root() + QStringLiteral("/themes/history.json"), m_wallpapers,
                []() { return QList<QSizeF>{QSizeF(40, 25)}; }, m_clock, m_sleeper, m_producer,
                with);
        }
        return *m_engine;
    }

    /// The Library's placement of pieces in the engine's world on screen.
    LibraryPlacement &placement()
    {
        if (!m_placement)
            m_placement = std::make_unique<LibraryPlacement>(ArtLibraryStore(m_libraryRoot),
                                                             engine(), &m_symbols, &m_scenes);
        return *m_placement;
    }

    QString assetPath(const QString &fileName) const
    {
        return m_libraryRoot + QStringLiteral("/assets/") + fileName;
    }

    /// A wallpaper piece whose file and side manifest are complete art for `id`.
    LibraryItem wallpaperPiece(const QString &id, const QString &fileName)
    {
        const QString staging = m_home.root() + QStringLiteral("/staging");
        ArtCache(staging).save(id, wallpaperJpeg(), std::nullopt, {}, manifestFor(id));
        QFile::copy(staging + QLatin1Char('/') + id + QStringLiteral("/wallpaper.jpg"),
                    assetPath(fileName));
        QFile::copy(staging + QLatin1Char('/') + id + QStringLiteral("/manifest.json"),
                    assetPath(fileName + QStringLiteral(".manifest.json")));
        LibraryItem item = libraryPiece(LibraryItemKind::Wallpaper, fileName);
        item.subject = id;
        return item;
    }

    static QByteArray wallpaperJpeg()
    {
        QImage wallpaper(16, 10, QImage::Format_RGB32);
        wallpaper.fill(Qt::darkYellow);
        QByteArray jpeg;
        QBuffer buffer(&jpeg);
        buffer.open(QIODevice::WriteOnly);
        wallpaper.save(&buffer, "JPEG");
        return jpeg;
    }

    static ArtCache::Manifest manifestFor(const QString &id)
    {
        ArtCache::Manifest manifest;
        manifest.id = id;
        manifest.createdAt = QDateTime(QDate(2026, 1, 1), QTime(9, 0), Qt::UTC);
        return manifest;
    }

    /// Shows a painted world with its art, so there is a world on screen to put pieces into.
    QString showWorld(const QString &name)
    {
        const ThemeRecipe recipe = themeWorld(name, QStringLiteral("a lighthouse"));
        m_producer.store(m_producer.cacheKey(*engine().artRequest(recipe, false)));
        test::await(engine().applyWorld(recipe, QStringLiteral("a harbour"), std::nullopt));
        return ThemeController::recipeID(recipe);
    }

    const VersionTokens &tokens() { return engine().appearance()->versionTokens(); }

    QString m_libraryRoot;
    test::FakeClock m_clock;
    test::FakeSleeper m_sleeper{&m_clock};
    WallpaperImageCache m_wallpapers;
    ThemeFakeProducer m_producer;
    LibraryFakeSymbols m_symbols;
    AppearanceSettings m_settings;
    LibraryFakeScenes m_scenes;
    QStringList m_dockApps; // the desktop entries of the Dock's apps
    std::unique_ptr<ThemeController> m_engine;
    std::unique_ptr<LibraryPlacement> m_placement;
};

} // namespace brivel
