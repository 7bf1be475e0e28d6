// SPDX-License-Identifier: MIT
#include "DesktopLayerFixture.h"

#include "desktop/items/DesktopGridLayout.h"
#include "userfiles/DesktopIconPreferences.h"
#include "look/DesktopAppearance.h"
#include "desktop/widgets/WidgetController.h"
#include "desktop/widgets/WidgetGalleryShowing.h"
#include "dock/shelf/DockLightCoordinator.h"
#include "style/DockLightKind.h"
#include "dock/shelf/DockLightSettings.h"
#include "look/history/ThemeHistory.h"
#include "look/SceneFolderPaintOutcome.h"
#include "look/SceneVignetteSet.h"
#include "library/LibraryPresenting.h"
#include "living/LivingLightCoordinator.h"
#include "living/LivingLightSequencer.h"
#include "living/LivingManifest.h"
#include "living/LivingQuote.h"
#include "living/LivingUnavailable.h"
#include "living/LivingWorldSource.h"
#include "living/LivingWorldsController.h"
#include "recipe/ThemeArtwork.h"
#include "symbols/AppSymbolCoordinator.h"
#include "symbols/AppSymbolStore.h"
#include "wish/WishPillSettings.h"
#include "recipe/World.h"

#include "support/Await.h"
#include "support/FakePrompter.h"
#include "support/LocaleScope.h"
#include "support/MenuEntries.h"

#include <QDir>
#include <QMenu>
#include <QPixmap>
#include <QTest>

#include <gtest/gtest.h>

namespace brivel {
namespace {

const QPointF kMenuPoint(0.5, 0.5);

/// The world on screen, saved in My Worlds.
class ShownWorld final : public LivingWorldSource
{
public:
    bool isShownPainted() const override { return true; }
    std::optional<World> shownWorld() const override
    {
        World world;
        world.id = QStringLiteral("SHOWN");
        world.artID = QStringLiteral("art");
        return world;
    }
};

/// Living worlds whose offer and loop are set by the test; records what the menu asks of it.
class ScriptedLiving final : public LivingWorldsController
{
public:
    ScriptedLiving()
    {
        Parts parts;
        parts.source = &m_source;
        setParts(std::move(parts));
    }

    std::variant<LivingQuote, LivingUnavailable> quote() const override
    {
        if (offers)
            return LivingQuote{QStringLiteral("Shown"), 0.5, false, 0};
        return LivingUnavailable{};
    }
    std::optional<LivingManifest> manifestForWorld(const World &) const override
    {
        return manifest;
    }
    void setLiving(const World &, bool isLiving) override { livingChoices.append(isLiving); }
    QCoro::Task<std::optional<QString>> bringToLife() override
    {
        ++runs;
        co_return std::nullopt;
    }

    bool offers = false;
    std::optional<LivingManifest> manifest;
    QList<bool> livingChoices;
    int runs = 0;

private:
    ShownWorld m_source;
};

/// The Dock's objects painter, recording each repaint it is asked for.
class RecordingSymbols final : public AppSymbolCoordinator
{
public:
    using AppSymbolCoordinator::AppSymbolCoordinator;
    using AppSymbolCoordinator::repaintSymbol;

    QCoro::Task<RepaintOutcome> repaintSymbol(PaintedApp app, QString source,
                                              double approvedUSD) override
    {
        repaints.append({app.key, source, approvedUSD});
        co_return RepaintOutcome();
    }

    struct Repaint
    {
        QString key;
        QString source;
        double approvedUSD = 0;
    };
    QList<Repaint> repaints;
};

/// Scene folders that only record what they are asked to paint.
class RecordingScenes final : public SceneFolderCoordinator
{
public:
    QCoro::Task<SceneFolderPaintOutcome> paintScenes(SceneFolderWorld world) override
    {
        painted.append(world);
        co_return SceneFolderPaintOutcome();
    }
    QList<SceneFolderWorld> painted;
};

/// A Library that shows nothing and takes no piece.
class IdleLibrary final : public LibraryPresenting
{
public:
    void show() override {}
    void showItemVersions(const QString &, const QString &) override {}
    void showPaintingVersions(const DesktopItem &) override {}
    void showVersions(LibraryItemKind, const QString &) override {}
    bool useDroppedOnDesktop(const LibraryDrop &, const std::optional<DesktopItem> &) override
    {
        return false;
    }
    bool useDroppedOnDock(const LibraryDrop &, const QString &, const QString &) override
    {
        return false;
    }
};

class CountingGallery final : public WidgetGalleryShowing
{
public:
    void showGallery() override { ++shown; }
    int shown = 0;
};

DesktopGridLayout menuTestGrid()
{
    DesktopGridLayout grid;
    grid.contentRect = QRectF(0, 0, 320, 640);
    grid.cellSize = QSizeF(100, 100);
    grid.spacing = QSizeF(10, 10);
    return grid;
}

QStringList titlesOf(const QList<QAction *> &items)
{
    QStringList titles;
    for (const QAction *item : items)
        titles.append(item->text());
    return titles;
}

/// The titles of `title`'s submenu, "✓" before the checked ones.
QStringList submenuTitles(const QMenu &menu, const QString &title)
{
    const QAction *parent = test::menuEntry(menu, title);
    if (!parent || !parent->menu())
        return {};
    QStringList titles;
    for (const QAction *item : parent->menu()->actions())
        titles.append((item->isChecked() ? QStringLiteral("✓") : QString()) + item->text());
    return titles;
}

class DesktopMenusCompositionTest : public DesktopLayerCompositionTest
{
protected:
    ~DesktopMenusCompositionTest() override
    {
        // The engine holds these weakly; they go before the host that the engine belongs to.
        m_dockLights.reset();
        m_dockLightSettings.reset();
    }

    QString worldID() const
    {
        return ThemeController::recipeID(m_core.themes->history().currentRecipe());
    }

    /// A painted world whose folder pictures are still to be painted, on screen.
    void showPaintableWorld()
    {
        m_core.themes->setHistory(ThemeHistory::starting(paintableWorld(), m_clock->now()));
        DesktopStyle style = m_core.themes->appearance()->style();
        style.artwork = std::make_shared<ThemeArtwork>(QStringLiteral("art"),
                                                       QImage(8, 8, QImage::Format_RGB32),
                                                       QMap<IconCategory, QImage>(), ArtAnalysis());
        m_core.themes->appearance()->setStyle(style);
    }

    /// Living light over the world on screen, with one glow at the menu's point.
    void addGlowAtMenuPoint()
    {
        ASSERT_NE(m_living, nullptr);
        LivingLightCoordinator *lights = AppComposition::makeLivingLight(*m_host, *m_core.themes,
                                                                         *m_living);
        lights->worldShown(worldID());
        const QSizeF screen = lights->screenSize();
        ASSERT_TRUE(
            lights->addGlow(LivingLightEffect::Flicker, QPointF(kMenuPoint.x() * screen.width(),
                                                                kMenuPoint.y() * screen.height())));
    }

    /// The Dock world on screen has one light pair, "lamp", stored as `on`.
    void lightPair(bool on)
    {
        AppSymbolCoordinator *symbols = m_host->areas().appSymbols;
        ASSERT_NE(symbols, nullptr);
        const QString world = worldID();
        AppSymbolStore::Plan plan;
        plan.worldName = QStringLiteral("Orchard");
        plan.apps.insert(QStringLiteral("lamp"),
                         AppSymbolStore::Entry{
                             QStringLiteral("oil lamp"),
                             QStringLiteral("d"),
                             QStringLiteral("f"),
                             AppSymbolStore::imageFileName(QStringLiteral("lamp")),
                             {},
                             DockLight{DockLightKind::Flame, defaultColor(DockLightKind::Flame)}});
        symbols->store().savePlan(plan, world);
        test::await(symbols->switchWorld(AppSymbolWorld{world, QStringLiteral("Orchard"), {}, {}}));

        m_dockLightSettings = std::make_unique<DockLightSettings>(m_defaults);
        m_dockLights = std::make_unique<DockLightCoordinator>(*m_dockLightSettings,
                                                              DockLightStore(symbols->store()));
        m_dockLightSettings->setStoredState(on, {QStringLiteral("lamp")}, world);
        m_host->areas().dockLights = m_dockLights.get();
        m_dockLights->worldLights(world);
        ASSERT_TRUE(QTest::qWaitFor([&] { return m_dockLights->worlds().contains(world); }, 5000));
    }

    /// The bare desktop's menu, clicked at the middle of the view.
    std::unique_ptr<QMenu> backgroundMenu(const AppComposition::DesktopLayer &layer)
    {
        return layer.actions->backgroundMenu(menuTestGrid(), QPointF(160, 320), kMenuPoint);
    }

    ScriptedLiving m_scriptedLiving;
    std::unique_ptr<DockLightSettings> m_dockLightSettings;
    std::unique_ptr<DockLightCoordinator> m_dockLights;
};

// ---------------------------------------------------------------------------------------------
// The background menu

TEST_F(DesktopMenusCompositionTest, EveryLayerAddsItsEntriesInOrder)
{
    m_scriptedLiving.offers = true;
    m_living = &m_scriptedLiving;
    showPaintableWorld();
    ASSERT_TRUE(m_core.themes->canPaintFolderPictures(m_core.themes->history().currentRecipe()));
    addGlowAtMenuPoint();
    lightPair(true);
    m_core.extras.pill->setMode(WishPillMode::OnHover);
    m_core.themes->iconPreferences()->chooseSize(DesktopIconSize::Large);
    // The customization's rows: appearance settings, the Library and the world's folder paintings.
    AppComposition::wireCustomization(*m_host, *m_core.themes, nullptr, m_core.extras);
    IdleLibrary library;
    m_host->areas().library = &library;
    DesktopStyle style = m_core.themes->appearance()->style();
    style.sceneFolders = std::make_shared<SceneVignetteSet>(
        SceneVignetteSet{worldID(), {QImage(8, 8, QImage::Format_RGB32)}, {}, {}});
    m_core.themes->appearance()->setStyle(style);
    AppComposition::DesktopLayer layer = makeLayer();

    const std::unique_ptr<QMenu> menu = backgroundMenu(layer);

    EXPECT_EQ(test::menuTitles(*menu), (QStringList{"New Folder",
                                                    "---",
                                                    "Clean Up",
                                                    "---",
                                                    "Make a Wish…",
                                                    "Bring to Life…",
                                                    "Add Widget…",
                                                    "Show Rare Zida",
                                                    "Icon Size",
                                                    "Paint Folder Pictures for This World",
                                                    "Make This Glow",
                                                    "Remove Glow",
                                                    "Lights",
                                                    "Open Applications",
                                                    "Open Downloads",
                                                    "Customize This World…",
                                                    "Weather Effects: Off",
                                                    "Hide File Previews",
                                                    "Library…",
                                                    "Wallpaper Versions…",
                                                    "Frame Versions…",
                                                    "Paint More Folder Pictures for This World…"}));
    EXPECT_EQ(submenuTitles(*menu, "Show Rare Zida"),
              (QStringList{"Always", "✓On Hover", "Hidden"}));
    EXPECT_EQ(submenuTitles(*menu, "Icon Size"),
              (QStringList{"Small", "Default", "✓Large", "Extra Large", "Showcase"}));
    EXPECT_EQ(submenuTitles(*menu, "Make This Glow"),
              (QStringList{"Flicker", "Glint", "Sparkle", "Breathe"}));
    EXPECT_TRUE(test::menuEntry(*menu, "Lights")->isChecked());
    for (const QAction *item : menu->actions()) {
        SCOPED_TRACE(item->text().toStdString());
        EXPECT_TRUE(item->isEnabled());
        EXPECT_TRUE(item->shortcut().isEmpty());
        EXPECT_TRUE(item->icon().isNull());
    }

    // BRIVEL_RENDER_DIR=<folder> keeps pictures of the menu and its icon-size picker to look at.
    if (const QString folder = qEnvironmentVariable("BRIVEL_RENDER_DIR"); !folder.isEmpty()) {
        QMenu *sizes = test::menuEntry(*menu, "Icon Size")->menu();
        for (QMenu *shown : {menu.get(), sizes}) {
            shown->adjustSize();
            for (const int ratio : {1, 2}) {
                QPixmap picture(shown->size() * ratio);
                picture.setDevicePixelRatio(ratio);
                picture.fill(Qt::transparent);
                shown->render(&picture);
                picture.save(
                    QDir(folder).filePath(QStringLiteral("%1@%2x.png")
                                              .arg(shown == sizes ? "icon-size" : "background")
                                              .arg(ratio)));
            }
        }
    }
}

TEST_F(DesktopMenusCompositionTest, WithTheEngineAndLivingGoneTheMenuKeepsWhatNeedsNeither)
{
    auto living = std::make_unique<ScriptedLiving>();
    living->offers = true;
    m_living = living.get();
    showPaintableWorld();
    lightPair(true);
    AppComposition::wireCustomization(*m_host, *m_core.themes, nullptr, m_core.extras);
    AppComposition::DesktopLayer layer = makeLayer();
    ASSERT_TRUE(test::menuEntry(*backgroundMenu(layer), "Lights"));

    living.reset();
    delete m_core.themes;
    m_core.themes = nullptr;
    // The Dock's lights belong to the Dock world's symbols, not to the engine: they stay.
    EXPECT_EQ(test::menuTitles(*backgroundMenu(layer)),
              (QStringList{"New Folder", "---", "Clean Up", "---", "Make a Wish…", "Add Widget…",
                           "Show Rare Zida", "Lights", "Open Applications", "Open Downloads"}));
}

TEST_F(DesktopMenusCompositionTest, GoneTargetsLeaveOnlyWhatNeedsNone)
{
    auto living = std::make_unique<ScriptedLiving>();
    living->offers = true;
    const AppComposition::DesktopMenuSources sources{&m_launcher, m_core.extras.widgets,
                                                     m_core.extras.pill, nullptr};
    const AppComposition::BackgroundItems first = [sources](QPointF point) {
        return AppComposition::desktopBackgroundItems(point, sources);
    };
    const AppComposition::BackgroundItems withLiving =
        [first, weak = QPointer<LivingWorldsController>(living.get())](QPointF point) {
            return AppComposition::livingBackgroundItems(point, first, weak);
        };
    living.reset();

    const QList<QAction *> items = AppComposition::dockLightsBackgroundItems(kMenuPoint, withLiving,
                                                                             nullptr, nullptr);
    EXPECT_EQ(titlesOf(items), (QStringList{"Make a Wish…", "Add Widget…", "Show Rare Zida"}));
    qDeleteAll(items);
    // Each layer without a previous one starts from nothing.
    EXPECT_TRUE(AppComposition::dockLightsBackgroundItems(
                    kMenuPoint, {}, m_host->areas().dockLights, m_host->areas().appSymbols)
                    .isEmpty());
}

TEST_F(DesktopMenusCompositionTest, TheLivingEntrySitsAfterTheWishOrFirst)
{
    struct Case
    {
        const char *name;
        bool offers;
        std::optional<bool> living; // the loop's Living choice; none: no loop
        int wrapped;                // entries the wrapped layer gives
        QStringList want;
    };
    const AppComposition::BackgroundItems two = [](QPointF) {
        return QList<QAction *>{new QAction(QStringLiteral("Make a Wish…")),
                                new QAction(QStringLiteral("Add Widget…"))};
    };
    const Case cases[] = {
        {"offer", true, std::nullopt, 2, {"Make a Wish…", "Bring to Life…", "Add Widget…"}},
        {"offer alone", true, std::nullopt, 0, {"Bring to Life…"}},
        {"a loop", false, true, 2, {"Make a Wish…", "Animated", "Add Widget…"}},
        {"a loop alone", false, false, 0, {"Animated"}},
        {"neither", false, std::nullopt, 2, {"Make a Wish…", "Add Widget…"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedLiving living;
        living.offers = c.offers;
        if (c.living) {
            living.manifest = LivingManifest();
            living.manifest->isEnabled = *c.living;
        }
        const QList<QAction *> items = AppComposition::livingBackgroundItems(
            kMenuPoint, c.wrapped ? two : AppComposition::BackgroundItems(), &living);
        EXPECT_EQ(titlesOf(items), c.want);
        for (QAction *item : items) {
            if (item->text() == QStringLiteral("Animated")) {
                EXPECT_EQ(item->isChecked(), *c.living);
                item->trigger();
                EXPECT_EQ(living.livingChoices, QList<bool>{!*c.living});
            }
            if (item->text() == QStringLiteral("Bring to Life…")) {
                item->trigger();
                EXPECT_TRUE(QTest::qWaitFor([&living] { return living.runs == 1; }, 2000));
            }
        }
        qDeleteAll(items);
    }
}

TEST_F(DesktopMenusCompositionTest, NoPaintingShownMeansNoGlowEntries)
{
    m_living = &m_scriptedLiving;
    showPaintableWorld();
    addGlowAtMenuPoint();
    QList<QAction *> items = AppComposition::makeThisGlowMenu(
        *m_core.themes, m_host->areas().livingLight, kMenuPoint);
    EXPECT_EQ(titlesOf(items), (QStringList{"Make This Glow", "Remove Glow"}));
    qDeleteAll(items);
    items = AppComposition::makeThisGlowMenu(*m_core.themes, m_host->areas().livingLight,
                                             QPointF(0.05, 0.05));
    EXPECT_EQ(titlesOf(items), QStringList{"Make This Glow"}) << "no glow there";
    qDeleteAll(items);

    DesktopStyle style = m_core.themes->appearance()->style();
    style.artwork.reset();
    m_core.themes->appearance()->setStyle(style);
    EXPECT_TRUE(
        AppComposition::makeThisGlowMenu(*m_core.themes, m_host->areas().livingLight, kMenuPoint)
            .isEmpty());
}

// ---------------------------------------------------------------------------------------------
// Actions

TEST_F(DesktopMenusCompositionTest, TheEntriesDoWhatTheySay)
{
    int wishes = 0;
    m_launcher.handler = [&wishes] { ++wishes; };
    CountingGallery gallery;
    m_core.extras.widgets->setGallery(&gallery);
    m_living = &m_scriptedLiving;
    showPaintableWorld();
    addGlowAtMenuPoint();
    lightPair(true);
    AppComposition::DesktopLayer layer = makeLayer();
    const auto choose = [&layer](const QString &title, const QString &inSubmenu = {}) {
        const std::unique_ptr<QMenu> menu = layer.actions->backgroundMenu(menuTestGrid(), {},
                                                                          kMenuPoint);
        QAction *entry = test::menuEntry(*menu, inSubmenu.isEmpty() ? title : inSubmenu);
        ASSERT_NE(entry, nullptr) << title.toStdString();
        if (!inSubmenu.isEmpty())
            entry = test::menuEntry(*entry->menu(), title);
        ASSERT_NE(entry, nullptr) << title.toStdString();
        entry->trigger();
    };

    choose("Make a Wish…");
    EXPECT_EQ(wishes, 1);
    choose("Add Widget…");
    EXPECT_EQ(gallery.shown, 1);
    choose("On Hover", "Show Rare Zida");
    EXPECT_EQ(m_core.extras.pill->mode(), WishPillMode::OnHover);
    choose("Extra Large", "Icon Size");
    EXPECT_EQ(m_core.themes->iconPreferences()->size(), DesktopIconSize::ExtraLarge);
    EXPECT_EQ(m_defaults.string(QStringLiteral("desktop.iconSize")), QStringLiteral("extraLarge"));

    LivingLightCoordinator *lights = m_host->areas().livingLight;
    const QSizeF screen = lights->screenSize();
    const QPointF at(kMenuPoint.x() * screen.width(), kMenuPoint.y() * screen.height());
    choose("Remove Glow");
    EXPECT_FALSE(lights->glowAt(at));
    choose("Sparkle", "Make This Glow");
    ASSERT_TRUE(lights->glowAt(at));
    EXPECT_EQ(lights->glowAt(at)->effect, LivingLightEffect::Sparkle);

    // The Dock's lit pair goes off.
    const QList<QAction *> withLights = AppComposition::dockLightsBackgroundItems(
        kMenuPoint, {}, m_host->areas().dockLights, m_host->areas().appSymbols);
    ASSERT_EQ(titlesOf(withLights), QStringList{"Lights"});
    withLights.first()->trigger();
    EXPECT_FALSE(m_dockLightSettings->storedState(QStringLiteral("lamp"), worldID()));
    EXPECT_FALSE(m_dockLights->areLightsOn(worldID()));
    qDeleteAll(withLights);
    const QList<QAction *> unlit = AppComposition::dockLightsBackgroundItems(
        kMenuPoint, {}, m_host->areas().dockLights, m_host->areas().appSymbols);
    ASSERT_EQ(unlit.size(), 1);
    EXPECT_FALSE(unlit.first()->isChecked());
    qDeleteAll(unlit);
}

TEST_F(DesktopMenusCompositionTest, FolderPicturesAreAskedAboutOnceForTwelvePictures)
{
    const test::LocaleScope american{QLocale(QLocale::English, QLocale::UnitedStates)};
    RecordingScenes scenes;
    const ThemeHistoryEntry entry =
        ThemeHistory::starting(paintableWorld(), m_clock->now()).currentEntry();
    auto prompter = std::make_shared<test::FakePrompter>();

    prompter->confirms = false;
    EXPECT_FALSE(test::await(
        AppComposition::paintFolderPicturesAction(entry, prompter, m_core.themes, &scenes)));
    ASSERT_EQ(prompter->requests.size(), 1);
    EXPECT_EQ(prompter->requests.first(),
              (ConfirmationRequest{"Paint folder pictures for “Orchard”?",
                                   "Brivel will paint 12 small pictures from this world for your "
                                   "folders, for about $0.20.",
                                   "Paint", "Not Now"}));
    EXPECT_FALSE(prompter->offeredDontAskAgain);
    EXPECT_TRUE(scenes.painted.isEmpty());

    prompter->confirms = true;
    EXPECT_TRUE(test::await(
        AppComposition::paintFolderPicturesAction(entry, prompter, m_core.themes, &scenes)));
    ASSERT_EQ(scenes.painted.size(), 1);
    EXPECT_EQ(scenes.painted.first().recipeID, ThemeController::recipeID(entry.recipe));
    EXPECT_EQ(scenes.painted.first().name, QStringLiteral("Orchard"));
    EXPECT_EQ(scenes.painted.first().subjectCount, 12);
    EXPECT_TRUE(scenes.painted.first().taken.isEmpty());

    // A world without art direction, or an engine without scene folders, asks nothing.
    ThemeHistoryEntry plain = entry;
    plain.recipe.art.reset();
    EXPECT_FALSE(test::await(
        AppComposition::paintFolderPicturesAction(plain, prompter, m_core.themes, &scenes)));
    EXPECT_FALSE(test::await(
        AppComposition::paintFolderPicturesAction(entry, prompter, m_core.themes, nullptr)));
    EXPECT_EQ(prompter->requests.size(), 2);
}

TEST_F(DesktopMenusCompositionTest, RepaintIconIsOfferedForDesktopEntriesWhileAppIconsArePainted)
{
    RecordingSymbols symbols(AppSymbolStore(QDir::homePath() + QStringLiteral("/symbols"),
                                            std::make_shared<SerialWrites>()),
                             *m_clock, *m_sleeper);
    m_host->areas().appSymbols = &symbols;
    const AppComposition::DesktopLayer layer = makeLayer();
    const auto lookAs = [this](DockAppIconStyle look) {
        DesktopStyle style = m_core.themes->appearance()->style();
        style.dock.appIcons.style = look;
        m_core.themes->appearance()->setStyle(style);
    };
    const QUrl mail = QUrl::fromLocalFile(desktop() + QStringLiteral("/Mail.desktop"));

    struct Case
    {
        const char *name;
        QString file;
        DockAppIconStyle look;
        bool offered;
    };
    const Case cases[] = {
        {"an app", QStringLiteral("Mail.desktop"), DockAppIconStyle::Painted, true},
        {"upper case", QStringLiteral("Mail.DESKTOP"), DockAppIconStyle::Painted, false},
        {"a document", QStringLiteral("Mail.txt"), DockAppIconStyle::Painted, false},
        {"a framed world", QStringLiteral("Mail.desktop"), DockAppIconStyle::Framed, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        lookAs(c.look);
        const QList<QAction *> items = layer.actions->extraItemMenuItems(
            QUrl::fromLocalFile(desktop() + u'/' + c.file));
        EXPECT_EQ(titlesOf(items), c.offered ? QStringList{"Repaint Icon"} : QStringList());
        qDeleteAll(items);
    }

    lookAs(DockAppIconStyle::Painted);
    const QList<QAction *> items = layer.actions->extraItemMenuItems(mail);
    ASSERT_EQ(items.size(), 1);
    EXPECT_TRUE(m_appIcons.apps().contains(mail.toLocalFile())) << "the resolver learns the app";
    items.first()->trigger();
    ASSERT_TRUE(QTest::qWaitFor([&symbols] { return !symbols.repaints.isEmpty(); }, 2000));
    EXPECT_EQ(symbols.repaints.first().key, m_appIcons.apps().value(mail.toLocalFile()).key);
    EXPECT_EQ(symbols.repaints.first().source, QStringLiteral("the desktop's Repaint Icon"));
    EXPECT_DOUBLE_EQ(symbols.repaints.first().approvedUSD, 0.05);
    qDeleteAll(items);

    // Without the Dock's painter the request is dropped.
    m_host->areas().appSymbols = nullptr;
    const QList<QAction *> again = layer.actions->extraItemMenuItems(mail);
    again.first()->trigger();
    QTest::qWait(20); // room for a repaint, which must not start
    EXPECT_EQ(symbols.repaints.size(), 1);
    qDeleteAll(again);
}

} // namespace
} // namespace brivel
