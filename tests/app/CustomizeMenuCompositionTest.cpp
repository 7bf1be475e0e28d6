// SPDX-License-Identifier: MIT
#include "DesktopLayerFixture.h"
#include "RecordingLibrary.h"

#include "shortcuts/DesktopShortcuts.h"
#include "shortcuts/GlobalHotKey.h"
#include "shortcuts/HotKeyShortcutStore.h"
#include "look/DesktopAppearance.h"
#include "folders/SceneFolderAssignments.h"
#include "folders/SceneFolderSettings.h"
#include "look/SceneVignetteSet.h"
#include "library/LibraryPresenting.h"
#include "platform/hotkeys/FakeKeyGrabber.h"
#include "look/AppearanceSettings.h"

#include "look/history/ThemeHistory.h"

#include "support/Await.h"
#include "support/FakeHostSettings.h"
#include "support/ModalBoxAnswer.h"
#include "support/MenuEntries.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QPainter>
#include <QStandardPaths>
#include <QTest>

#include <gtest/gtest.h>

namespace brivel {
namespace {

/// Records what `themes` asks the Customize panel to show, while it lives.
class RecordingCustomizePanel final
{
public:
    explicit RecordingCustomizePanel(ThemeController &themes)
    {
        QObject::connect(&themes, &ThemeController::customizeRequested, &m_listening,
                         [this](const CustomizeViewInputs &view) { targets.append(view.target); });
    }
    QList<CustomizeTarget> targets;

private:
    QObject m_listening;
};

/// The titles of the entries from "Open Applications" on: the Customize rows of a background menu.
QStringList customizeRows(const QMenu &menu)
{
    const QStringList titles = test::menuTitles(menu);
    const qsizetype first = titles.indexOf(QStringLiteral("Open Applications"));
    return first < 0 ? QStringList() : titles.mid(first);
}

/// The titles of the checked entries of `menu`.
QStringList checkedRows(const QMenu &menu)
{
    QStringList checked;
    for (const QAction *action : menu.actions()) {
        if (action->isChecked())
            checked.append(action->text());
    }
    return checked;
}

class CustomizeMenuTest : public DesktopLayerCompositionTest
{
protected:
    CustomizeMenuTest()
    {
        m_settings = AppComposition::wireCustomization(*m_host, *m_core.themes, nullptr,
                                                       m_core.extras);
        m_host->areas().library = &m_library;
    }

    ThemeController &themes() const { return *m_core.themes; }
    // No desktop runs here: none of its shortcuts is in the way.
    test::FakeHostSettings m_hostSettings;
    DesktopShortcuts m_desktopShortcuts{m_hostSettings, {}};

    FakeWorkspace &workspace()
    {
        return static_cast<FakeWorkspace &>(*m_host->services().workspace);
    }

    /// Shows the current world, with scene paintings in its style.
    QString showWorldWithScenes()
    {
        test::await(themes().reapplyCurrentLook());
        const QString shown = themes().shownRecipeID().value_or(QString());
        DesktopStyle style = themes().appearance()->style();
        QImage painting(8, 8, QImage::Format_RGBA8888_Premultiplied);
        painting.fill(Qt::darkGreen);
        style.sceneFolders = std::make_shared<SceneVignetteSet>(
            SceneVignetteSet{shown, {painting, painting}, {}, {}});
        themes().appearance()->setStyle(style);
        return shown;
    }

    /// customizeBackgroundItems in a menu of their own.
    std::unique_ptr<QMenu> customizeRowsOf(ThemeController *engine)
    {
        auto menu = std::make_unique<QMenu>();
        for (QAction *row : AppComposition::customizeBackgroundItems(*m_host, engine)) {
            row->setParent(menu.get());
            menu->addAction(row);
        }
        return menu;
    }

    std::unique_ptr<QMenu> backgroundMenu(const AppComposition::DesktopLayer &layer)
    {
        DesktopGridLayout grid;
        grid.contentRect = QRectF(0, 0, 320, 640);
        grid.cellSize = QSizeF(100, 100);
        return layer.actions->backgroundMenu(grid, {10, 10}, {0.5, 0.5});
    }

    AppearanceSettings *m_settings = nullptr;
    test::RecordingLibrary m_library;
};

// ---------------------------------------------------------------------------------------------
// The background menu

TEST_F(CustomizeMenuTest, BackgroundRowsFollowWhatTheEngineHas)
{
    const AppComposition::DesktopLayer layer = makeLayer();
    showWorldWithScenes();
    EXPECT_EQ(customizeRows(*backgroundMenu(layer)),
              (QStringList{"Open Applications", "Open Downloads", "Customize This World…",
                           "Weather Effects: Off", "Hide File Previews", "Library…",
                           "Wallpaper Versions…", "Frame Versions…",
                           "Paint More Folder Pictures for This World…"}));

    // Classic folders: no more pictures to paint. No Library: none of its rows.
    m_host->areas().sceneFolders->settings()->setStyle(DesktopFolderStyle::Classic);
    m_host->areas().library = nullptr;
    EXPECT_EQ(customizeRows(*backgroundMenu(layer)),
              (QStringList{"Open Applications", "Open Downloads", "Customize This World…",
                           "Weather Effects: Off", "Hide File Previews"}));

    // Scene folders again, but a style without paintings; no appearance settings.
    m_host->areas().sceneFolders->settings()->setStyle(DesktopFolderStyle::Scene);
    DesktopStyle plain = themes().appearance()->style();
    plain.sceneFolders.reset();
    themes().appearance()->setStyle(plain);
    delete m_settings;
    EXPECT_EQ(customizeRows(*backgroundMenu(layer)),
              (QStringList{"Open Applications", "Open Downloads", "Hide File Previews"}));

    // Without the engine only the two folders are left.
    EXPECT_EQ(test::menuTitles(*customizeRowsOf(nullptr)),
              (QStringList{"Open Applications", "Open Downloads"}));
}

TEST_F(CustomizeMenuTest, BackgroundRowsOpenTheFoldersAndTheLibraryOfTheCurrentWorld)
{
    const AppComposition::DesktopLayer layer = makeLayer();
    showWorldWithScenes();
    std::unique_ptr<QMenu> menu = backgroundMenu(layer);
    test::menuEntry(*menu, QStringLiteral("Open Applications"))->trigger();
    test::menuEntry(*menu, QStringLiteral("Open Downloads"))->trigger();
    const QString data = qEnvironmentVariable("XDG_DATA_HOME");
    ASSERT_FALSE(data.isEmpty());
    EXPECT_EQ(workspace().openedURLs,
              (QList<QUrl>{QUrl::fromLocalFile(data + QStringLiteral("/applications")),
                           QUrl::fromLocalFile(QStandardPaths::writableLocation(
                               QStandardPaths::DownloadLocation))}));
    EXPECT_TRUE(QFileInfo(data + QStringLiteral("/applications")).isDir());

    const QString name = themes().history().currentRecipe().name;
    test::menuEntry(*menu, QStringLiteral("Library…"))->trigger();
    test::menuEntry(*menu, QStringLiteral("Wallpaper Versions…"))->trigger();
    test::menuEntry(*menu, QStringLiteral("Frame Versions…"))->trigger();
    EXPECT_EQ(m_library.shown, 1);
    EXPECT_EQ(m_library.versions,
              (QList<std::pair<LibraryItemKind, QString>>{
                  {LibraryItemKind::Wallpaper,
                   QStringLiteral("Wallpapers of “") + name + QStringLiteral("”")},
                  {LibraryItemKind::FrameSwatch,
                   QStringLiteral("Frames of “") + name + QStringLiteral("”")}}));

    RecordingCustomizePanel panel(themes());
    test::menuEntry(*menu, QStringLiteral("Customize This World…"))->trigger();
    ASSERT_EQ(panel.targets.size(), 1);
    EXPECT_EQ(panel.targets[0].kind, CustomizeTarget::Kind::World);
    EXPECT_EQ(panel.targets[0].world,
              ThemeController::recipeID(themes().history().currentRecipe()));
}

TEST_F(CustomizeMenuTest, WeatherRowsShowAndStoreTheWorldsChoice)
{
    const QString world = themes().currentWorldID();
    const auto weather = [this] {
        return std::unique_ptr<QAction>(AppComposition::weatherEffectsMenu(themes()));
    };

    std::unique_ptr<QAction> off = weather();
    EXPECT_EQ(off->text(), QStringLiteral("Weather Effects: Off"));
    ASSERT_TRUE(off->menu());
    EXPECT_EQ(test::menuTitles(*off->menu()),
              (QStringList{"Off", "On (no suggestion for this world)", "Snow", "Rain", "Leaves",
                           "Petals", "Fireflies", "Stars", "Embers", "Bubbles"}));
    EXPECT_EQ(checkedRows(*off->menu()), QStringList{"Off"});

    m_settings->setOverride(AppearanceOption::WeatherEffects, QStringLiteral("suggested"), world);
    DesktopStyle rainy = themes().appearance()->style();
    rainy.suggestedAmbient.effect = AmbientEffect::Rain;
    themes().appearance()->setStyle(rainy);
    std::unique_ptr<QAction> suggested = weather();
    EXPECT_EQ(suggested->text(), QStringLiteral("Weather Effects: On"));
    EXPECT_EQ(test::menuTitles(*suggested->menu()).at(1), QStringLiteral("On — Rain (suggested)"));
    EXPECT_EQ(checkedRows(*suggested->menu()), QStringList{"On — Rain (suggested)"});

    test::menuEntry(*suggested->menu(), QStringLiteral("Snow"))->trigger();
    const AppearanceSettings stored(m_settings->filePath());
    EXPECT_EQ(stored.overrides().worlds.value(world).value(AppearanceOption::WeatherEffects),
              QStringLiteral("snow"));
    EXPECT_EQ(checkedRows(*weather()->menu()), QStringList{"Snow"});
}

TEST_F(CustomizeMenuTest, PaintingMoreFolderPicturesAsksFirstAndPaintsNothingWhenDeclined)
{
    const ThemeRecipe recipe = paintableWorld();
    themes().setHistory(ThemeHistory::starting(recipe, m_clock->now()));
    DesktopStyle style = themes().appearance()->style();
    style.sceneFolders = std::make_shared<SceneVignetteSet>(SceneVignetteSet{
        ThemeController::recipeID(recipe), {QImage(8, 8, QImage::Format_RGB32)}, {}, {}});
    themes().appearance()->setStyle(style);

    std::unique_ptr<QMenu> menu = customizeRowsOf(&themes());
    QAction *paintMore = test::menuEntry(
        *menu, QStringLiteral("Paint More Folder Pictures for This World…"));
    ASSERT_TRUE(paintMore);
    QString asked;
    {
        const test::ModalBoxAnswer answering([&asked](QMessageBox &box) {
            asked = box.text();
            for (QAbstractButton *button : box.buttons()) {
                if (button->text() == QStringLiteral("Not Now"))
                    button->click();
            }
        });
        paintMore->trigger();
        ASSERT_TRUE(QTest::qWaitFor([&asked] { return !asked.isEmpty(); }, 5000));
    }
    EXPECT_EQ(asked, QStringLiteral("Paint more folder pictures for “Orchard”?"));
    EXPECT_TRUE(m_host->areas().sceneFolders->paintingRecipeIDs().isEmpty());
}

// ---------------------------------------------------------------------------------------------
// File previews: one flag, two ways

TEST_F(CustomizeMenuTest, TheShortcutAndTheMenuItemFlipOneFlag)
{
    auto grabber = std::make_unique<FakeKeyGrabber>();
    FakeKeyGrabber *keys = grabber.get();
    GlobalHotKey *hotKey = AppComposition::makeHideFilePreviewsHotKey(*m_host, m_desktopShortcuts,
                                                                      std::move(grabber));
    const HotKeyAction &action = hotKey->action();
    EXPECT_EQ(action.purpose, QStringLiteral("Hide File Previews"));
    EXPECT_EQ(action.defaultShortcut, (HotKeyShortcut{35, 0x1800, QStringLiteral("P")}));
    EXPECT_EQ(action.defaultsKey, QStringLiteral("desktop.hideFilePreviewsHotKey"));
    EXPECT_EQ(action.hotKeyID, 4u);
    EXPECT_EQ(action.fallbackHint,
              QStringLiteral(
                  "Use the tray icon or the desktop's menu, or pick a new shortcut in Settings."));
    EXPECT_EQ(hotKey->shortcut(), action.defaultShortcut);
    EXPECT_FALSE(hotKey->isRecording());
    EXPECT_EQ(hotKey->notice(), std::nullopt);
    EXPECT_FALSE(keys->held()) << "registered by the launch, not here";

    hotKey->registerShortcut();
    EXPECT_EQ(keys->held(), (FakeKeyGrabber::Combination{35, 0x1800}));
    SceneFolderSettings &settings = *m_host->areas().sceneFolders->settings();
    ASSERT_FALSE(settings.hidesFilePreviews());
    keys->press();
    EXPECT_TRUE(settings.hidesFilePreviews());
    EXPECT_TRUE(m_defaults.boolValue(QStringLiteral("desktop.hidesFilePreviews")));

    std::unique_ptr<QMenu> menu = customizeRowsOf(&themes());
    QAction *item = test::menuEntry(*menu, QStringLiteral("Hide File Previews"));
    ASSERT_TRUE(item);
    EXPECT_TRUE(item->isChecked());
    item->trigger();
    EXPECT_FALSE(settings.hidesFilePreviews());
    EXPECT_FALSE(m_defaults.boolValue(QStringLiteral("desktop.hidesFilePreviews")));
    EXPECT_FALSE(test::menuEntry(*customizeRowsOf(&themes()), QStringLiteral("Hide File Previews"))
                     ->isChecked());

    // The scene folders gone, a press does nothing.
    delete m_host->areas().sceneFolders;
    keys->press();
    EXPECT_FALSE(m_defaults.boolValue(QStringLiteral("desktop.hidesFilePreviews")));
}

TEST_F(CustomizeMenuTest, TheShortcutStartsFromTheStoredChoice)
{
    const HotKeyShortcut chosen{35, 0x1100, QStringLiteral("P")};
    HotKeyShortcutStore(m_defaults, HotKeyAction::hideFilePreviews()).save(chosen);
    GlobalHotKey *hotKey = AppComposition::makeHideFilePreviewsHotKey(
        *m_host, m_desktopShortcuts, std::make_unique<FakeKeyGrabber>());
    EXPECT_EQ(hotKey->shortcut(), chosen);
}

// ---------------------------------------------------------------------------------------------
// The item menu and library drops

TEST_F(CustomizeMenuTest, ItemRowsCustomizeAndOfferVersionsOnlyWhereAScenePaintingSits)
{
    QDir().mkpath(desktop() + QStringLiteral("/Projects"));
    touch(desktop() + QStringLiteral("/Mail.desktop"));
    const AppComposition::DesktopLayer layer = makeLayer();
    test::await(layer.store->refresh());
    ASSERT_EQ(layer.store->items().size(), 2);
    const auto itemNamed = [&layer](const QString &name) {
        for (const DesktopItem &item : layer.store->items()) {
            if (item.name == name)
                return item;
        }
        return DesktopItem();
    };
    const DesktopItem projects = itemNamed(QStringLiteral("Projects"));
    const DesktopItem mail = itemNamed(QStringLiteral("Mail.desktop"));
    const QString shown = showWorldWithScenes();

    const auto rowsAfterGetInfo = [&layer](const QUrl &url) {
        const QStringList titles = test::menuTitles(*layer.actions->itemMenu(url));
        return titles.mid(titles.indexOf(QStringLiteral("Properties")) + 1, 2);
    };
    EXPECT_EQ(rowsAfterGetInfo(projects.url), (QStringList{"Customize…", "Copy"}))
        << "no painting drawn yet";

    // The desktop draws the world's paintings: the folder gets one, the app none.
    SceneFolderCoordinator &scenes = *m_host->areas().sceneFolders;
    const QMap<QString, QImage> drawn = scenes.itemAppearance(
        layer.store->items(), themes().appearance()->style().sceneFolders, shown, {});
    ASSERT_TRUE(drawn.contains(projects.url.toString()));
    EXPECT_EQ(rowsAfterGetInfo(projects.url), (QStringList{"Customize…", "Versions…"}));
    EXPECT_EQ(rowsAfterGetInfo(mail.url), (QStringList{"Customize…", "Copy"}));
    EXPECT_FALSE(scenes.sceneFor(projects, QString(64, u'f'))) << "another world's";

    RecordingCustomizePanel panel(themes());
    std::unique_ptr<QMenu> menu = layer.actions->itemMenu(projects.url);
    test::menuEntry(*menu, QStringLiteral("Customize…"))->trigger();
    test::menuEntry(*menu, QStringLiteral("Versions…"))->trigger();
    ASSERT_EQ(panel.targets.size(), 1);
    EXPECT_EQ(panel.targets[0].kind, CustomizeTarget::Kind::Folder);
    EXPECT_EQ(panel.targets[0].item, SceneFolderAssignments::key(projects));
    EXPECT_EQ(panel.targets[0].name, QStringLiteral("Projects"));
    EXPECT_EQ(m_library.paintingVersions, QList<DesktopItem>{projects});

    // Without appearance settings neither row.
    delete m_settings;
    EXPECT_EQ(rowsAfterGetInfo(projects.url), (QStringList{"Copy", "---"}));
}

TEST_F(CustomizeMenuTest, ALibraryDropGoesToTheLibraryOrIsRefused)
{
    const AppComposition::DesktopLayer layer = makeLayer();
    ASSERT_TRUE(layer.actions->onLibraryDrop);
    const LibraryDrop drop{QStringLiteral("piece"), QRectF(1, 2, 3, 4)};
    EXPECT_TRUE(layer.actions->onLibraryDrop(drop, std::nullopt));
    m_library.takesDrops = false;
    EXPECT_FALSE(layer.actions->onLibraryDrop(drop, std::nullopt));
    ASSERT_EQ(m_library.drops.size(), 2);
    EXPECT_EQ(m_library.drops[0].first, drop);

    m_host->areas().library = nullptr;
    EXPECT_FALSE(layer.actions->onLibraryDrop(drop, std::nullopt)) << "no Library UI";
}

// ---------------------------------------------------------------------------------------------
// How it looks

TEST_F(CustomizeMenuTest, TheBackgroundMenuAndItsWeatherSubmenuRender)
{
    const AppComposition::DesktopLayer layer = makeLayer();
    showWorldWithScenes();
    std::unique_ptr<QMenu> menu = backgroundMenu(layer);
    QAction *weather = test::menuEntry(*menu, QStringLiteral("Weather Effects: Off"));
    ASSERT_TRUE(weather && weather->menu());
    // Their whole size: adjustSize would cap it at a share of the small offscreen screen.
    menu->resize(menu->sizeHint());
    weather->menu()->resize(weather->menu()->sizeHint());
    const QImage main = menu->grab().toImage();
    const QImage sub = weather->menu()->grab().toImage();
    ASSERT_FALSE(main.isNull());
    ASSERT_FALSE(sub.isNull());
    EXPECT_GT(main.height(), sub.height()) << "every row drawn";

    if (const QString folder = qEnvironmentVariable("BRIVEL_RENDER_DIR"); !folder.isEmpty()) {
        QImage both(main.width() + sub.width(), std::max(main.height(), sub.height()),
                    QImage::Format_ARGB32);
        both.setDevicePixelRatio(main.devicePixelRatio());
        both.fill(Qt::white);
        QPainter painter(&both);
        painter.drawImage(QPointF(0, 0), main);
        painter.drawImage(QPointF(main.width() / main.devicePixelRatio(), 0), sub);
        painter.end();
        both.save(QDir(folder).filePath(
            QStringLiteral("customize-menu@%1x.png").arg(main.devicePixelRatio())));
    }
}

} // namespace
} // namespace brivel
