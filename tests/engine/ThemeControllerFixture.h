// SPDX-License-Identifier: MIT
#pragma once

// The world engine's test fixture and the fakes of its collaborators, shared by the engine's
// test files.

#include "engine/theme/ThemeController.h"

#include "engine/ThemeEngineTestSupport.h"

#include "art/pipeline/ArtCache.h"
#include "art/pipeline/ArtProducing.h"
#include "look/DesktopAppearance.h"
#include "wallpaper/WallpaperImageCache.h"
#include "wallpaper/WallpaperRendering.h"
#include "folders/SceneVignetteRecord.h"
#include "foundation/CanonicalJson.h"
#include "foundation/OneShotEvent.h"
#include "recipe/ThemeArtwork.h"
#include "look/WorldFolderPainting.h"
#include "look/WorldRecording.h"
#include "look/WorldSymbolPainting.h"

#include "support/FakeClock.h"
#include "support/FakeSleeper.h"
#include "support/TestFiles.h"
#include "support/TestHome.h"

#include <QBuffer>
#include <QJsonDocument>

#include <gtest/gtest.h>

namespace brivel {

// The painter of the Dock's objects as the engine sees it: it records what it is asked, and its
// painting of a world's objects settles at once unless it is made endless.
class ThemeFakeSymbols final : public WorldSymbolPainting
{
public:
    QCoro::Task<std::shared_ptr<const AppSymbolSet>>
    switchWorld(std::optional<AppSymbolWorld> world) override
    {
        worlds.append(world ? world->recipeID : QString());
        m_world = world;
        if (world && world->recipeID == holdFor)
            co_await hold;
        if (!world)
            co_return std::shared_ptr<const AppSymbolSet>();
        auto set = std::make_shared<AppSymbolSet>();
        set->recipeID = world->recipeID;
        co_return set;
    }
    QCoro::Task<> paintObjects(AppSymbolWorld world, QList<PaintedApp> apps) override
    {
        co_await switchWorld(std::move(world));
        for (const PaintedApp &app : apps)
            requested.append(app.key);
        if (m_endless)
            co_await workerDone;
    }
    QCoro::Task<RepaintOutcome> repaintSymbol(PaintedApp app, QString source,
                                              double approvedUSD) override
    {
        repaints.append({app.key, source, approvedUSD});
        co_return RepaintOutcome::Repainted;
    }
    bool useLibraryObject(const QImage &, const QString &, const std::optional<QString> &,
                          const QString &) override
    {
        return false;
    }
    DockObjectSnapshot storedSnapshot(const QString &key) const override
    {
        return DockObjectSnapshot{key, std::nullopt, std::nullopt};
    }
    bool undoLibraryObject(const DockObjectSnapshot &) override { return false; }
    std::shared_ptr<const AppSymbolSet> symbols() const override { return {}; }
    const std::optional<AppSymbolWorld> &world() const override { return m_world; }

    /// The painting of a world's objects runs until `workerDone` fires.
    void startEndlessWorker() { m_endless = true; }

    struct Repaint
    {
        QString key;
        QString source;
        double approvedUSD = 0;
        friend bool operator==(const Repaint &, const Repaint &) = default;
    };

    QStringList worlds;
    QStringList requested;
    QList<Repaint> repaints;
    QString holdFor;
    OneShotEvent hold;
    OneShotEvent workerDone;

private:
    bool m_endless = false;
    std::optional<AppSymbolWorld> m_world;
};

// The painter of the folders' pictures as the engine sees it: it records what it is asked and
// answers from the records a test gives it.
class ThemeFakeScenes final : public WorldFolderPainting
{
public:
    bool showsSceneFolders(const std::optional<QString> &,
                           const std::optional<QString> &) const override
    {
        return shows;
    }
    QCoro::Task<SceneFolderPaintOutcome> paintScenes(SceneFolderWorld world) override
    {
        painted.append(world.recipeID);
        co_return SceneFolderPaintOutcome::painted(0, 0);
    }
    QCoro::Task<std::shared_ptr<const SceneVignetteSet>>
    switchWorld(std::optional<SceneFolderWorld>, bool) override
    {
        co_return std::shared_ptr<const SceneVignetteSet>();
    }
    bool loadRecord(const QString &) const override { return false; }
    QSet<QString> paintingRecipeIDs() const override { return {}; }
    std::optional<qsizetype> storedPictureCount(const QString &recipeID) const override
    {
        if (!records.contains(recipeID))
            return std::nullopt;
        return records.value(recipeID).subjects.size();
    }
    QCoro::Task<MoreScenesOutcome> paintMoreScenes(SceneFolderWorld world, int count) override
    {
        more.append({world, count});
        if (holdMore)
            co_await releaseMore;
        co_return moreOutcome;
    }

    bool shows = true;
    QStringList painted;
    QMap<QString, SceneVignetteRecord> records;
    QList<std::pair<SceneFolderWorld, int>> more;
    MoreScenesOutcome moreOutcome;
    bool holdMore = false;
    OneShotEvent releaseMore;
};

class ThemeFakeRecorder final : public WorldRecording
{
public:
    void record(const ThemeRecipe &recipe, const std::optional<QString> &,
                const std::optional<QString> &) override
    {
        recorded.append(recipe);
    }
    QList<ThemeRecipe> recorded;
};

class ThemeControllerTest : public test::TestHomeTest
{
protected:
    ThemeControllerTest()
        : m_historyPath(m_home.root() + QStringLiteral("/themes/history.json"))
        , m_wallpapers(std::make_shared<ThemeTestRenderer>())
        , m_producer(&m_clock)
    {
    }

    /// A readable desktop entry with desktop-file id `id` in this test's applications folder.
    QString dockAppEntry(const QString &id) const { return themeDockAppEntry(m_home, id); }

    ~ThemeControllerTest() override
    {
        // Let held work end so no coroutine outlives the test.
        m_producer.release.fire();
        m_symbols.hold.fire();
        m_scenes.releaseMore.fire();
        m_symbols.workerDone.fire();
        m_sleeper.releaseAll();
    }

    ThemeController &engine()
    {
        if (!m_engine) {
            m_with.worldRecorder = &m_recorder;
            m_engine = makeThemeEngine(
                m_historyPath, m_wallpapers, [this]() { return m_screens; }, m_clock, m_sleeper,
                m_producer, m_with);
        }
        return *m_engine;
    }

    QJsonObject savedHistory() const
    {
        return QJsonDocument::fromJson(test::readFile(m_historyPath)).object();
    }

    QString installedWorld() { return engine().appearance()->style().worldID.value_or(QString()); }

    /// Saves a history whose current world is `world`, as a start finds it.
    void saveCurrentWorld(const ThemeRecipe &world)
    {
        ThemeHistory history = ThemeHistory::starting(ThemeRecipe::defaultRecipe(), m_clock.now());
        history.push(world, QStringLiteral("a harbour"), m_clock.now());
        EXPECT_TRUE(ThemeHistoryStore(m_historyPath).save(history));
    }
    /// The key of `world`'s painting, stored as painted before.
    QString storePainting(const ThemeRecipe &world)
    {
        const QString key = m_producer.cacheKey(*engine().artRequest(world, false));
        m_producer.store(key);
        return key;
    }

    QString m_historyPath;
    test::FakeClock m_clock;
    test::FakeSleeper m_sleeper{&m_clock};
    WallpaperImageCache m_wallpapers;
    ThemeFakeProducer m_producer;
    ThemeFakeSymbols m_symbols;
    ThemeFakeScenes m_scenes;
    ThemeFakeRecorder m_recorder;
    QList<QSizeF> m_screens{QSizeF(40, 25)};
    ThemeController::OptionalParts m_with;
    std::unique_ptr<ThemeController> m_engine;
};

} // namespace brivel
