// SPDX-License-Identifier: MIT
#include "worlds/WorldImporter.h"

#include "WebWorldTestSupport.h"
#include "WorldEngineFixture.h"

#include "ai/AccountAIRoute.h"
#include "folders/SceneFolderCoordinator.h"
#include "folders/SceneVignetteStore.h"
#include "foundation/Preferences.h"
#include "wallpaper/PrepaintedWallpapers.h"
#include "look/AppIconStylePreference.h"
#include "symbols/AppSymbolCoordinator.h"
#include "recipe/World.h"
#include "look/WorldRecording.h"

#include "support/Await.h"
#include "support/FakeHttpServer.h"
#include "support/LogCapture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QTest>

#include <gtest/gtest.h>

namespace brivel {
namespace {

using test::FakeHttpServer;

/// Counts the worlds kept in My Worlds.
class CountingRecorder final : public WorldRecording
{
public:
    void record(const ThemeRecipe &recipe, const std::optional<QString> &,
                const std::optional<QString> &) override
    {
        recorded.append(recipe);
    }
    QList<ThemeRecipe> recorded;
};

/// The website's recipe: a whole world with art and a dock part that leaves the app-icon look open.
ThemeRecipe websiteRecipe()
{
    ThemeRecipe recipe = themeWorld(QStringLiteral("Lantern Harbour"),
                                    QStringLiteral("a harbour of paper lanterns"));
    recipe.art->motifs = QStringList{QStringLiteral("lanterns")};
    recipe.dock->appIcons.reset();
    return recipe;
}

class WorldImporterTest : public test::WorldEngineTest
{
protected:
    WorldImporterTest()
    {
        m_server.setHandler([this](const FakeHttpServer::Request &request) {
            const auto file = m_files.constFind(request.path);
            if (file == m_files.cend())
                return FakeHttpServer::Response::text(QStringLiteral("Not here"), 404);
            FakeHttpServer::Response response;
            response.body = *file;
            return response;
        });
        putFile(QStringLiteral("wallpaper.jpg"),
                test::encodedImage(test::firstFolderSheet(64), "JPEG"));
        putFile(QStringLiteral("folders-1.png"), test::encodedImage(test::firstFolderSheet()));
        putFile(QStringLiteral("folders-2.png"), test::encodedImage(test::secondFolderSheet()));
        m_keptWorlds.into = &m_recorder;
    }

    /// Serves `bytes` under "/art/<name>" and lists the link in the world's art map.
    void putFile(const QString &name, const QByteArray &bytes)
    {
        m_files.insert(QStringLiteral("/art/") + name, bytes);
        m_art.insert(name, m_server.url(QStringLiteral("/art/") + name).toString());
    }

    ClaimedWorld world(const ThemeRecipe &recipe = websiteRecipe()) const
    {
        ClaimedWorld world;
        world.id = QStringLiteral("web-7");
        world.wish = QStringLiteral("a harbour of paper lanterns");
        world.source = QStringLiteral("web");
        world.recipe = JSONValue::fromQJson(recipe.toJson());
        world.art = m_art;
        return world;
    }

    /// Gives the engine and the importer the test's stores; before the engine is first asked for.
    void attachStores()
    {
        m_with.sceneFolders = &m_folders;
        m_with.appSymbols = &m_symbols;
        m_storesAttached = true;
    }

    WorldImporter importer(AccountAIRoute *route = nullptr,
                           AppIconStylePreference *iconStyle = nullptr)
    {
        return WorldImporter(
            AccountClient(AccountConfig{m_server.url(QStringLiteral("/functions/v1/")),
                                        QStringLiteral("brivel"), std::nullopt},
                          &m_network),
            engine(), m_storesAttached ? &m_folders : nullptr,
            m_storesAttached ? &m_symbols : nullptr, m_prepainted, route, iconStyle);
    }

    /// The error the import ends with; none for success.
    std::optional<AccountError> importFailure(WorldImporter &importer, const ClaimedWorld &claimed)
    {
        try {
            test::await(importer.importWorld(claimed));
        } catch (const AccountError &error) {
            return error;
        }
        return std::nullopt;
    }

    /// The recipe identifier of the world on screen now (the imported one after a success).
    QString currentRecipeID()
    {
        return ThemeController::recipeID(engine().history().currentRecipe());
    }

    QString folderRoot() const { return m_home.root() + QStringLiteral("/scene-folders"); }
    QString symbolRoot() const { return m_home.root() + QStringLiteral("/app-symbols"); }

    QJsonObject storedRecord(const QString &recipeID) const
    {
        QFile file(folderRoot() + u'/' + recipeID + QStringLiteral("/record.json"));
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QJsonDocument::fromJson(file.readAll()).object();
    }

    FakeHttpServer m_server;
    QNetworkAccessManager m_network;
    QHash<QString, QByteArray> m_files;
    QMap<QString, QString> m_art;
    PrepaintedWallpapers m_prepainted;
    CountingRecorder m_recorder;
    bool m_storesAttached = false;
    SceneFolderCoordinator m_folders{
        SceneVignetteStore(folderRoot(), std::make_shared<SerialWrites>()), nullptr, nullptr,
        nullptr};
    AppSymbolCoordinator m_symbols{AppSymbolStore(symbolRoot(), std::make_shared<SerialWrites>()),
                                   m_clock, m_sleeper};
    test::LogCapture m_log;
};

TEST_F(WorldImporterTest, RefusesBeforeAnyRequest)
{
    ThemeRecipe noArt = websiteRecipe();
    noArt.art.reset();
    struct Case
    {
        const char *name;
        std::function<void(ClaimedWorld &)> change;
        QString text;
    };
    const QString missing = QStringLiteral("This world's paintings are missing.");
    const QList<Case> cases{
        {"no recipe", [](ClaimedWorld &w) { w.recipe = JSONValue::null(); },
         QStringLiteral("This world couldn't be read.")},
        {"recipe not a recipe",
         [](ClaimedWorld &w) { w.recipe = JSONValue::fromQJson(QStringLiteral("lanterns")); },
         QStringLiteral("This world couldn't be read.")},
        {"no art", [&noArt](ClaimedWorld &w) { w.recipe = JSONValue::fromQJson(noArt.toJson()); },
         QStringLiteral("This world has no painting.")},
        {"no second sheet", [](ClaimedWorld &w) { w.art.remove(QStringLiteral("folders-2.png")); },
         missing},
        {"local file",
         [](ClaimedWorld &w) {
             w.art.insert(QStringLiteral("folders-2.png"), QStringLiteral("file:///etc/passwd"));
         },
         missing},
        {"plain http host",
         [](ClaimedWorld &w) {
             w.art.insert(QStringLiteral("folders-1.png"), QStringLiteral("http://example.org/x"));
         },
         missing},
        {"no link at all",
         [](ClaimedWorld &w) {
             w.art.insert(QStringLiteral("wallpaper.jpg"), QStringLiteral("lanterns"));
         },
         missing},
    };
    WorldImporter imports = importer();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ClaimedWorld claimed = world();
        c.change(claimed);
        EXPECT_EQ(importFailure(imports, claimed), AccountError::server(c.text));
    }
    EXPECT_EQ(m_server.requestCount(), 0);
    EXPECT_EQ(m_prepainted.count(), 0);
    EXPECT_TRUE(m_recorder.recorded.isEmpty());
}

TEST_F(WorldImporterTest, EmptyHistoryCannotResolve)
{
    engine().setHistory(ThemeHistory());
    WorldImporter imports = importer();
    EXPECT_EQ(importFailure(imports, world()),
              AccountError::server(QStringLiteral("This world couldn't be read.")));
    EXPECT_EQ(m_server.requestCount(), 0);
}

TEST_F(WorldImporterTest, SheetThatIsNoPictureFailsAfterTheThreeDownloads)
{
    attachStores();
    putFile(QStringLiteral("folders-1.png"), QByteArrayLiteral("<html>not a picture</html>"));
    WorldImporter imports = importer();
    EXPECT_EQ(importFailure(imports, world()),
              AccountError::server(QStringLiteral("The world's paintings couldn't be read.")));
    EXPECT_EQ(m_server.requestCount(), 3);
    EXPECT_FALSE(QFileInfo::exists(folderRoot()));
    EXPECT_FALSE(QFileInfo::exists(symbolRoot()));
    EXPECT_EQ(m_prepainted.count(), 0);
    EXPECT_TRUE(m_recorder.recorded.isEmpty());
}

TEST_F(WorldImporterTest, FailedDownloadPassesTheClientsError)
{
    m_files.remove(QStringLiteral("/art/folders-2.png"));
    WorldImporter imports = importer();
    EXPECT_EQ(importFailure(imports, world()),
              AccountError::server(QStringLiteral("Download failed")));
    EXPECT_EQ(m_prepainted.count(), 0);
    EXPECT_FALSE(m_log.contains(m_server.url().toString()));
}

TEST_F(WorldImporterTest, StoresFolderPaintingsWallpaperAndWorld)
{
    attachStores();
    ClaimedWorld claimed = world();
    QStringList subjects;
    for (int i = 1; i <= 7; ++i)
        subjects.append(QStringLiteral("subject %1").arg(i));
    claimed.subjects = subjects;
    claimed.frame = ClaimedWorld::Frame{QStringLiteral("driftwood"), QStringLiteral("#D8C3A0"),
                                        QStringLiteral("#9A7B55"), QStringLiteral("#4A3826FF")};
    WorldImporter imports = importer();
    EXPECT_EQ(importFailure(imports, claimed), std::nullopt);

    const QString recipeID = currentRecipeID();
    EXPECT_EQ(engine().history().currentRecipe().name, QStringLiteral("Lantern Harbour"));
    EXPECT_EQ(engine().history().currentEntry().wish, claimed.wish);
    const QJsonObject record = storedRecord(recipeID);
    EXPECT_EQ(record.value(QStringLiteral("imported")), QJsonValue(true));
    EXPECT_EQ(record.value(QStringLiteral("pixels")), QJsonValue(384));
    EXPECT_EQ(record.value(QStringLiteral("costUSD")), QJsonValue(0));
    EXPECT_EQ(record.value(QStringLiteral("prompt")), QJsonValue(QString()));
    EXPECT_EQ(record.value(QStringLiteral("usedFolderNames")), QJsonValue(false));
    EXPECT_EQ(record.value(QStringLiteral("subjects")).toArray().size(), 5);
    EXPECT_EQ(record.value(QStringLiteral("frame")).toObject().value(QStringLiteral("name")),
              QJsonValue(QStringLiteral("driftwood")));
    const QString folder = folderRoot() + u'/' + recipeID;
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        const QImage painting(folder + u'/' + SceneVignetteStore::vignetteFileName(i));
        EXPECT_EQ(painting.size(), QSize(384, 384));
    }
    EXPECT_EQ(QImage(folder + QStringLiteral("/frame-swatch.png")).size(), QSize(384, 384));
    // Nothing is filed under the website's own identifier.
    EXPECT_EQ(QDir(folderRoot()).entryList(QDir::Dirs | QDir::NoDotAndDotDot),
              QStringList{recipeID});

    EXPECT_EQ(m_prepainted.count(), 1);
    ASSERT_EQ(m_recorder.recorded.size(), 1);
    EXPECT_EQ(ThemeController::recipeID(m_recorder.recorded.first()), recipeID);
    EXPECT_TRUE(
        m_log.contains(QStringLiteral("Imported a saved world: painted"), QStringLiteral("App")));
}

TEST_F(WorldImporterTest, FrameColourThatIsNoHexLeavesTheWorldWithoutFrame)
{
    attachStores();
    ClaimedWorld claimed = world();
    claimed.subjects = QStringList{QStringLiteral("a lighthouse"), QStringLiteral("a pier")};
    claimed.frame = ClaimedWorld::Frame{QStringLiteral("driftwood"), QStringLiteral("#D8C3A0"),
                                        QStringLiteral("#9A7B55"), QStringLiteral("brown")};
    WorldImporter imports = importer();
    EXPECT_EQ(importFailure(imports, claimed), std::nullopt);
    const QJsonObject record = storedRecord(currentRecipeID());
    EXPECT_EQ(record.value(QStringLiteral("subjects")).toArray().size(), 2);
    EXPECT_FALSE(record.contains(QStringLiteral("frame")));
    EXPECT_FALSE(WorldImporter::frameMaterial(claimed.frame));
    EXPECT_FALSE(WorldImporter::frameMaterial(std::nullopt));
}

TEST_F(WorldImporterTest, ReadsFiveVignettesAndTheSwatch)
{
    const std::optional<WorldImporter::FolderArt> art = WorldImporter::readFolderArt(
        test::encodedImage(test::firstFolderSheet()),
        test::encodedImage(test::secondFolderSheet()));
    ASSERT_TRUE(art);
    EXPECT_EQ(art->vignettes.size(), 5);
    ASSERT_TRUE(art->swatch);
    // The swatch is the wood inside the top-right quarter's border.
    EXPECT_EQ(art->swatch->pixelColor(192, 192).rgb(), QColor(120, 80, 40).rgb());
    EXPECT_FALSE(WorldImporter::readFolderArt(test::encodedImage(test::firstFolderSheet()),
                                              QByteArray("x")));
}

TEST_F(WorldImporterTest, AppliesThePreferredIconStyleOnlyToAnOpenDockLook)
{
    Preferences defaults(m_home.configHome() + QStringLiteral("/defaults.json"));
    AppIconStylePreference preference(defaults);
    preference.setStyle(DockAppIconStyle::Tinted);
    WorldImporter imports = importer(nullptr, &preference);
    EXPECT_EQ(importFailure(imports, world()), std::nullopt);
    const ThemeRecipe imported = engine().history().currentRecipe();
    ASSERT_TRUE(imported.dock && imported.dock->appIcons);
    EXPECT_EQ(imported.dock->appIcons->style, DockAppIconStyle::Tinted);

    ThemeRecipe own = websiteRecipe();
    own.name = QStringLiteral("Own Look");
    own.dock->appIcons = DockAppIcons{DockAppIconStyle::Painted, DockTintEffect::Sepia, 0.3};
    EXPECT_EQ(importFailure(imports, world(own)), std::nullopt);
    EXPECT_EQ(engine().history().currentRecipe().dock->appIcons->style, DockAppIconStyle::Painted);
}

class WorldImporterDockObjectsTest : public WorldImporterTest
{
protected:
    WorldImporterDockObjectsTest()
    {
        attachStores();
        m_with.dockAppPaths = [this] {
            return QStringList{themeDockAppEntry(m_home, QStringLiteral("org.mozilla.firefox")),
                               themeDockAppEntry(m_home, QStringLiteral("com.apple.mail")),
                               themeDockAppEntry(m_home, QStringLiteral("com.apple.Music"))};
        };
    }

    /// Three sheets of one object each: a browser, a mail and a music object.
    ClaimedWorld objectWorld()
    {
        ClaimedWorld claimed = world();
        claimed.objects = QList<WebWorldObjects::Painted>{
            {QStringLiteral("browser"), QStringLiteral("a spyglass"), std::nullopt},
            {QStringLiteral("mail"), QStringLiteral("a paper boat"), std::nullopt},
            {QStringLiteral("music"), QStringLiteral("a conch"), std::nullopt},
        };
        claimed.objectLayouts = QList<WebWorldObjects::Layout>{
            {1, 1, 96, 1}, {1, 1, 96, 1}, {1, 1, 96, 1}};
        for (int n = 1; n <= 3; ++n)
            putFile(QStringLiteral("objects-%1.png").arg(n),
                    test::encodedImage(test::objectSheet(1, 1, 1)));
        claimed.art = m_art;
        return claimed;
    }

    std::optional<AppSymbolStore::Plan> plan(const ThemeRecipe &recipe) const
    {
        return m_symbols.store().loadPlan(World::computeRecipeID(recipe));
    }
};

TEST_F(WorldImporterDockObjectsTest, SheetWithoutLinkCostsOnlyItsObjects)
{
    ClaimedWorld claimed = objectWorld();
    claimed.art.remove(QStringLiteral("objects-2.png"));
    const ThemeRecipe recipe = websiteRecipe();
    WorldImporter imports = importer();
    test::await(imports.importDockObjects(claimed, recipe));

    const std::optional<AppSymbolStore::Plan> written = plan(recipe);
    ASSERT_TRUE(written);
    EXPECT_EQ(written->apps.keys(), (QStringList{QStringLiteral("com.apple.Music"),
                                                 QStringLiteral("org.mozilla.firefox")}));
    EXPECT_EQ(written->worldName, QStringLiteral("Lantern Harbour"));
    EXPECT_EQ(written->motifs, QStringList{QStringLiteral("lanterns")});
    EXPECT_EQ(m_server.requestCount(), 2);
    EXPECT_TRUE(m_log.contains(
        QStringLiteral("Imported 2 of the website world's 3 Dock objects (none repainted)"),
        QStringLiteral("App")));

    // A second import finds every object in the plan and writes nothing.
    m_log.clear();
    test::await(imports.importDockObjects(claimed, recipe));
    EXPECT_EQ(plan(recipe), written);
    EXPECT_TRUE(m_log.contains(
        QStringLiteral("Imported 0 of the website world's 3 Dock objects (none repainted)")));
}

TEST_F(WorldImporterDockObjectsTest, BadLayoutWritesNothing)
{
    ClaimedWorld claimed = objectWorld();
    (*claimed.objectLayouts)[2] = WebWorldObjects::Layout{9, 1, 96, 1};
    const ThemeRecipe recipe = websiteRecipe();
    WorldImporter imports = importer();
    test::await(imports.importDockObjects(claimed, recipe));
    EXPECT_FALSE(plan(recipe));
    EXPECT_TRUE(m_log.contains(
        QStringLiteral("Imported 0 of the website world's 3 Dock objects (none repainted)")));
}

TEST_F(WorldImporterDockObjectsTest, WholeImportFilesObjectsUnderTheResolvedRecipe)
{
    WorldImporter imports = importer();
    EXPECT_EQ(importFailure(imports, objectWorld()), std::nullopt);
    const std::optional<AppSymbolStore::Plan> written = m_symbols.store().loadPlan(
        currentRecipeID());
    ASSERT_TRUE(written);
    EXPECT_EQ(written->apps.size(), 3);
    EXPECT_EQ(m_symbols.store().storedWorldIDs(), QStringList{currentRecipeID()});
}

class WorldImporterEndingTest : public WorldImporterTest
{
protected:
    static QCoro::Task<AccountSession> signedInSession()
    {
        co_return AccountSession{QStringLiteral("access"), QStringLiteral("refresh"), 2e9,
                                 QStringLiteral("me@x.org")};
    }

    /// Runs the import to its end, leaving its error (or none) in `outcome`.
    static QCoro::Task<> importInto(WorldImporter *importer, ClaimedWorld claimed,
                                    std::optional<std::optional<AccountError>> *outcome)
    {
        try {
            QCoro::Task<> importing = importer->importWorld(std::move(claimed));
            co_await std::move(importing);
            *outcome = std::optional<AccountError>();
        } catch (const AccountError &error) {
            *outcome = error;
        }
    }
};

TEST_F(WorldImporterEndingTest, AlreadyImportedWorldIsStagedWithoutAStart)
{
    auto client = std::make_shared<AccountClient>(
        AccountConfig{m_server.url(QStringLiteral("/functions/v1/")), QStringLiteral("brivel"),
                      std::nullopt},
        &m_network);
    m_server.enqueue(
        QStringLiteral("/functions/v1/begin-world"),
        FakeHttpServer::Response::json(
            QJsonObject{{QStringLiteral("message"), QStringLiteral("Already here")}}, 409));
    AccountAIRoute route(client, signedInSession, [](AIProvider) { return false; });
    WorldImporter imports = importer(&route);
    EXPECT_EQ(importFailure(imports, world()), std::nullopt);
    EXPECT_TRUE(m_log.contains(
        QStringLiteral(
            "This website world was already brought in; staging it again without a start"),
        QStringLiteral("App")));
    EXPECT_TRUE(route.importedWorlds().contains(currentRecipeID()));
    EXPECT_EQ(m_recorder.recorded.size(), 1);
}

TEST_F(WorldImporterEndingTest, FailedPaintingKeepsTheWorldAndSaysWhy)
{
    struct Case
    {
        const char *name;
        ImageGenerationError error;
        QString text;
    };
    const QList<Case> cases{
        {"rejected", ImageGenerationError::rejected(QStringLiteral("No")),
         QStringLiteral("The painter declined that one. Kept the colors and fonts.")},
        {"missing key", ImageGenerationError::missingAPIKey(),
         QStringLiteral("Sign in to Brivel to keep painting. Kept the colors and fonts.")},
    };
    WorldImporter imports = importer();
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        m_producer.error = c.error;
        ThemeRecipe recipe = websiteRecipe();
        recipe.name = QStringLiteral("Harbour %1").arg(++n);
        EXPECT_EQ(importFailure(imports, world(recipe)), AccountError::server(c.text));
        ASSERT_EQ(m_recorder.recorded.size(), n);
        EXPECT_EQ(m_recorder.recorded.last().name, recipe.name);
    }
}

TEST_F(WorldImporterEndingTest, SupersededPaintingIsNotSavedAndNoError)
{
    m_producer.hold = true;
    WorldImporter imports = importer();
    std::optional<std::optional<AccountError>> outcome;
    QCoro::Task<> running = importInto(&imports, world(), &outcome);
    ASSERT_TRUE(QTest::qWaitFor([this] { return !m_producer.requests.isEmpty(); }, 10000));

    // Another painting of the current world overtakes the import's.
    QCoro::Task<ArtPaintResult> overtaking = engine().paintCurrentWorld(true);
    m_producer.release.fire();
    ASSERT_TRUE(QTest::qWaitFor([&outcome] { return outcome.has_value(); }, 10000));
    EXPECT_EQ(*outcome, std::nullopt);
    EXPECT_TRUE(m_recorder.recorded.isEmpty());
    EXPECT_TRUE(m_log.contains(QStringLiteral("Imported a saved world: superseded")));
    test::await(std::move(overtaking));
}

} // namespace
} // namespace brivel
