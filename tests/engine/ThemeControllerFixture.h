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
#include "folders/SceneFolderCoordinator.h"
#include "foundation/CanonicalJson.h"
#include "foundation/OneShotEvent.h"
#include "recipe/ThemeArtwork.h"
#include "symbols/AppSymbolCoordinator.h"
#include "look/WorldRecording.h"

#include "support/FakeClock.h"
#include "support/FakeSleeper.h"
#include "support/TestFiles.h"
#include "support/TestHome.h"

#include <QBuffer>
#include <QJsonDocument>

#include <gtest/gtest.h>

namespace brivel {

class ThemeFakeSymbols final : public AppSymbolCoordinator
{
public:
    QCoro::Task<std::shared_ptr<const AppSymbolSet>>
    switchWorld(std::optional<AppSymbolWorld> world) override
    {
        worlds.append(world ? world->recipeID : QString());
        if (world && world->recipeID == holdFor)
            co_await hold;
        if (!world)
            co_return std::shared_ptr<const AppSymbolSet>();
        auto set = std::make_shared<AppSymbolSet>();
        set->recipeID = world->recipeID;
        co_return set;
    }
    void snapshotOrRequest(const PaintedApp &app) override { requested.append(app.key); }
    TaskHandle<void> isolationTask() const override { return {}; }
    TaskHandle<void> worker() const override { return m_worker; }
    std::shared_ptr<const AppSymbolSet> symbols() const override { return {}; }
    QCoro::Task<RepaintOutcome> repaintSymbol(PaintedApp app, QString source,
                                              double approvedUSD) override
    {
        repaints.append({app.key, source, approvedUSD});
        co_return RepaintOutcome::Repainted;
    }

    /// A worker that runs until `workerDone` fires.
    void startEndlessWorker()
    {
        m_worker = TaskHandle<void>::start(
            [done = workerDone](CancelToken) { return themeWaitFor(done); });
    }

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
    TaskHandle<void> m_worker;
};

class ThemeFakeScenes final : public SceneFolderCoordinator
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
    std::optional<SceneVignetteRecord> storedRecord(const QString &recipeID) const override
    {
        return records.contains(recipeID) ? std::optional(records.value(recipeID)) : std::nullopt;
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
            m_engine = std::make_unique<ThemeController>(
                ThemeHistoryStore(m_historyPath), FontCatalog::systemOnly(), &m_wallpapers,
                [this]() { return m_screens; }, &m_clock, &m_sleeper);
            m_engine->setArtProducer(&m_producer);
            m_engine->setWorldRecorder(&m_recorder);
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
    std::unique_ptr<ThemeController> m_engine;
};

} // namespace brivel
