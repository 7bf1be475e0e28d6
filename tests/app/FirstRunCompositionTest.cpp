// SPDX-License-Identifier: MIT
#include "app/AppComposition.h"
#include "app/CompositionHost.h"

#include "shortcuts/GlobalHotKey.h"
#include "shortcuts/HotKeyShortcutStore.h"
#include "onboarding/launch/LoginItemSettings.h"
#include "app/shell/SystemRestorer.h"
#include "app/takeover/RestoreHelperService.h"
#include "app/takeover/SystemTakeover.h"
#include "look/DesktopAppearance.h"
#include "desktop/layer/DesktopLayerController.h"
#include "dock/window/BrivelDockController.h"
#include "dock/window/DockWindowControlling.h"
#include "engine/theme/ThemeController.h"
#include "folders/FileManagerIconsPolicy.h"
#include "living/ProgressPillPanel.h"
#include "worlds/FirstRun.h"
#include "platform/foldericons/FakeFolderIconSetter.h"
#include "platform/preferences/FakePreferenceDomains.h"
#include "recipe/ThemeArtwork.h"

#include "CompositionFixture.h"
#include "DesktopLayerFakes.h"
#include "dock/DockModelRig.h"
#include "support/FakePrompter.h"
#include "support/LogCapture.h"
#include "support/ScriptedHotKeyRegistrar.h"

#include <QDir>
#include <QImage>

#include <gtest/gtest.h>

#include <chrono>

namespace brivel {
namespace {

using namespace std::chrono_literals;

const QString dockPaintedToast = QStringLiteral(
    "Your Dock is painted. Press %1 to switch back anytime.");
const QString fileManagerIconsNotice = QStringLiteral(
    "The file manager\u2019s lowest desktop icons can sit behind the Brivel Dock. Settings \u203A "
    "Desktop has options.");

/// The Dock's windows, which only say whether they are up.
class FirstRunDockWindows final : public DockWindowControlling
{
public:
    DockVisibilityMode mode() const override { return m_mode; }
    void setMode(DockVisibilityMode mode) override { m_mode = mode; }
    void setMode(DockVisibilityMode mode, bool) override { m_mode = mode; }
    void on() override {}
    void off() override {}

private:
    DockVisibilityMode m_mode = DockVisibilityMode::AlwaysShow;
};

/// The notice pill, recording every text it is asked to show.
class RecordedPill final : public PaintingProgressShowing
{
public:
    explicit RecordedPill(Sleeper &sleeper)
        : pill(sleeper)
    {
    }

    void show(const QString &text, bool busy) override
    {
        shown.append(text);
        pill.show(text, busy);
    }
    void hide() override { pill.hide(); }
    QCoro::Task<> hideLater(CancelToken token) override { return pill.hideLater(std::move(token)); }

    ProgressPillPanel pill;
    QStringList shown;
};

class FakeLoginItem final : public LoginItemControlling
{
public:
    Status status() const override { return Status::NotRegistered; }
    void setEnabled(bool) override {}
};

class NoRestoreAgent final : public RestoreHelperService
{
public:
    Status status() const override { return Status::NotRegistered; }
    void registerService() override {}
    void unregisterService() override {}
};

/// The composition's first-run wiring over the real engine, desktop layer and Brivel Dock, with
/// fakes for the system around them. Everything is made on first use, so a test can store what
/// the app would find at launch first.
class FirstRunCompositionTest : public CompositionTest
{
protected:
    FirstRunCompositionTest() { QDir().mkpath(desktop()); }

    ~FirstRunCompositionTest() override
    {
        m_sleeper->releaseAll();
        m_restorer.reset();
        m_dock.reset();
        m_host.reset();
    }

    QString desktop() const { return m_home.home() + QStringLiteral("/Desktop"); }

    ThemeController &themes()
    {
        if (!m_core.themes)
            m_core = AppComposition::makeCore(host());
        return *m_core.themes;
    }

    const AppComposition::DesktopLayer &layer()
    {
        if (!m_layer.controller) {
            themes();
            m_layer = AppComposition::makeDesktopLayer(host(), m_fakes.parts(m_core, desktop()));
        }
        return m_layer;
    }

    GlobalHotKey &dockHotKey()
    {
        if (!m_dockHotKey) {
            const HotKeyAction action = HotKeyAction::brivelDock();
            m_dockHotKey = std::make_unique<GlobalHotKey>(
                action, HotKeyShortcutStore(m_defaults, action),
                std::make_unique<test::ScriptedHotKeyRegistrar>());
        }
        return *m_dockHotKey;
    }

    BrivelDockController &dock()
    {
        if (!m_dock) {
            BrivelDockController::Dependencies deps;
            deps.systemDock = &m_takeover.dock();
            deps.systemDockReader = &m_takeover.dockPreferences();
            deps.pinStore = &m_rig.store;
            deps.prompter = &m_prompter;
            deps.defaults = &m_defaults;
            deps.hotKey = &dockHotKey();
            deps.makeModel = [this](DockPinList pins, DockOrientation orientation,
                                    std::optional<double>) {
                return std::make_unique<DockModel>(std::move(pins), orientation,
                                                   m_rig.dependencies());
            };
            deps.makeWindows = [](DockModel &) { return std::make_unique<FirstRunDockWindows>(); };
            m_dock = std::make_unique<BrivelDockController>(std::move(deps));
        }
        return *m_dock;
    }

    FirstRun &firstRun()
    {
        if (!m_firstRun) {
            m_firstRun = AppComposition::makeFirstRun(host(), themes(), dock(), *layer().controller,
                                                      m_pill);
        }
        return *m_firstRun;
    }

    /// Whether a first run made now starts with a world.
    bool hasWorldAtLaunch()
    {
        return AppComposition::makeFirstRun(host(), themes(), dock(), *layer().controller)
            ->hasWorld();
    }

    /// The engine has presented world `worldID`, painted or still waiting for its painting.
    void present(const QString &worldID, bool painted = true)
    {
        DesktopStyle style = themes().appearance()->style();
        style.worldID = worldID;
        QImage wallpaper(16, 10, QImage::Format_RGB32);
        wallpaper.fill(Qt::darkGreen);
        style.artwork = painted ? std::make_shared<const ThemeArtwork>(QString(64, u'a'), wallpaper,
                                                                       QMap<IconCategory, QImage>(),
                                                                       ArtAnalysis())
                                : nullptr;
        themes().appearance()->setStyle(style);
        Q_EMIT themes().desktopCue();
        Q_EMIT themes().worldPresented();
    }

    QVariant dockValue(const QString &key) const
    {
        return m_domains.copyValue(QStringLiteral("com.apple.dock"), key);
    }
    QVariant fileManagerValue(const QString &key) const
    {
        return m_domains.copyValue(QStringLiteral("com.apple.finder"), key);
    }

    test::DesktopLayerFakes m_fakes{m_defaults};
    SystemTakeover &m_takeover = m_fakes.takeover;
    FakePreferenceDomains &m_domains = m_fakes.domains;
    FakeFolderIconSetter &m_setter = m_fakes.setter;
    test::DockModelRig m_rig{m_home.root()};
    test::FakePrompter m_prompter;
    std::shared_ptr<RecordedPill> m_pill = std::make_shared<RecordedPill>(*m_sleeper);
    AppComposition::Core m_core;
    AppComposition::DesktopLayer m_layer;
    std::unique_ptr<GlobalHotKey> m_dockHotKey;
    std::unique_ptr<BrivelDockController> m_dock;
    FirstRun *m_firstRun = nullptr;
    std::unique_ptr<SystemRestorer> m_restorer;
};

// ---------------------------------------------------------------------------------------------
// First run

TEST_F(FirstRunCompositionTest, AWorldExistsOnceAnEntryHasArtOrTheFlagIsStored)
{
    const QString key = QString::fromLatin1(FirstRun::worldAppliedKey);
    ThemeHistory history = themes().history();
    ASSERT_FALSE(history.currentRecipe().art.has_value());
    history.push(history.currentRecipe(), QStringLiteral("no art yet"), m_clock->now());
    themes().setHistory(history);
    EXPECT_FALSE(hasWorldAtLaunch());

    m_defaults.set(key, true);
    EXPECT_TRUE(hasWorldAtLaunch());

    m_defaults.remove(key);
    ThemeRecipe withArt = history.currentRecipe();
    withArt.art = ThemeArt{};
    withArt.art->subject = QStringLiteral("a lantern");
    history.currentIndex = 0; // the entry with art may lie anywhere in the history
    history.push(withArt, QStringLiteral("a garden"), m_clock->now());
    history.push(history.entries.first().recipe, QStringLiteral("back"), m_clock->now());
    themes().setHistory(history);
    EXPECT_TRUE(hasWorldAtLaunch());
    EXPECT_FALSE(m_defaults.contains(key)); // reading never stores
}

TEST_F(FirstRunCompositionTest, TheFirstPaintedWorldShowsTheLayerTurnsTheDockOnAndToastsOnce)
{
    int earlier = 0;
    QObject::connect(&themes(), &ThemeController::desktopCue, [&earlier] { ++earlier; });
    EXPECT_EQ(dockHotKey().shortcut(), (HotKeyShortcut{2, 0x1800, QStringLiteral("D")}));
    EXPECT_FALSE(firstRun().hasWorld());
    m_sleeper->setHolding(true);

    present(QStringLiteral("W"), false); // still waiting for its painting
    EXPECT_FALSE(layer().controller->isLayerVisible());
    EXPECT_FALSE(dock().isEnabled());

    present(QStringLiteral("W"));
    EXPECT_EQ(earlier, 2);
    EXPECT_TRUE(firstRun().hasWorld());
    EXPECT_EQ(layer().controller->shownWorldID(), QStringLiteral("W"));
    EXPECT_TRUE(layer().controller->isLayerVisible());
    EXPECT_TRUE(dock().isEnabled());
    EXPECT_TRUE(m_takeover.dock().isHiddenByBrivel());
    EXPECT_TRUE(m_prompter.requests.isEmpty()); // a painted world is the consent
    EXPECT_EQ(m_pill->shown, QStringList{dockPaintedToast.arg(QStringLiteral("Ctrl+Alt+D"))});
    EXPECT_TRUE(m_pill->pill.isShown());

    // The Dock asks the engine which world is on screen.
    dock().setEnabledByUser(false);
    EXPECT_EQ(m_defaults.object(BrivelDockController::userOffForWorldKey()),
              QVariant(QStringLiteral("W")));

    // The toast stays up four seconds.
    m_sleeper->advance(3999ms);
    EXPECT_TRUE(m_pill->pill.isShown());
    m_sleeper->advance(1ms);
    EXPECT_FALSE(m_pill->pill.isShown());

    present(QStringLiteral("W"));
    EXPECT_EQ(m_pill->shown.size(), 1);
}

struct DockKeyCase
{
    const char *name;
    std::optional<HotKeyShortcut> stored;   // in "brivelDock.hotKey" at launch
    std::optional<HotKeyShortcut> recorded; // chosen by the user after launch
    QString toastKey;
};

class FirstRunDockKeyTest
    : public FirstRunCompositionTest
    , public ::testing::WithParamInterface<DockKeyCase>
{};

// Regression: the toast named Ctrl+Alt+D whatever Dock shortcut the user had chosen.
TEST_P(FirstRunDockKeyTest, TheToastNamesTheDockShortcutInForce)
{
    const DockKeyCase &c = GetParam();
    if (c.stored)
        HotKeyShortcutStore(m_defaults, HotKeyAction::brivelDock()).save(*c.stored);
    firstRun();
    if (c.recorded) {
        dockHotKey().beginRecording();
        dockHotKey().setShortcut(*c.recorded);
    }
    present(QStringLiteral("W"));
    EXPECT_EQ(m_pill->shown, QStringList{dockPaintedToast.arg(c.toastKey)});
}

constexpr quint32 controlOption = HotKeyShortcut::controlKey | HotKeyShortcut::optionKey;

INSTANTIATE_TEST_SUITE_P(
    Shortcuts, FirstRunDockKeyTest,
    ::testing::Values(DockKeyCase{"default", std::nullopt, std::nullopt,
                                  QStringLiteral("Ctrl+Alt+D")},
                      DockKeyCase{"stored", HotKeyShortcut{40, controlOption, QStringLiteral("K")},
                                  std::nullopt, QStringLiteral("Ctrl+Alt+K")},
                      DockKeyCase{"recorded", std::nullopt,
                                  HotKeyShortcut{37, controlOption | HotKeyShortcut::shiftKey,
                                                 QStringLiteral("L")},
                                  QStringLiteral("Ctrl+Alt+Shift+L")}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(FirstRunCompositionTest, TheFileManagerIconsNoticeComesOncePerRunAndNeverWhileTheDockIsOff)
{
    m_sleeper->setHolding(true);
    // A file manager draws desktop icons here: the stand-in setting, with no host program found
    // to take over.
    m_takeover.fileManager().setHostTakeover(nullptr);
    firstRun();
    FileManagerIconsPolicy &policy = *layer().fileManagerIcons;
    // The file manager keeps drawing its icons over the world: the user keeps them.
    layer().controller->setShowsFileManagerDesktopIcons(true);
    layer().controller->setLayerVisible(true);
    policy.setWorldOnScreen(true);

    policy.update(); // the Dock is off
    EXPECT_TRUE(m_pill->shown.isEmpty());

    present(
        QStringLiteral("W")); // the layer reports the file manager's icons before the Dock comes on
    ASSERT_TRUE(dock().isEnabled());
    EXPECT_EQ(m_pill->shown, QStringList{dockPaintedToast.arg(QStringLiteral("Ctrl+Alt+D"))});

    layer().controller->handleReadOutcome(DesktopReadOutcome::Read);
    policy.update();
    EXPECT_EQ(m_pill->shown, (QStringList{dockPaintedToast.arg(QStringLiteral("Ctrl+Alt+D")),
                                          fileManagerIconsNotice}));
    EXPECT_EQ(m_pill->pill.text(), fileManagerIconsNotice);
}

TEST_F(FirstRunCompositionTest, WithTheTargetsGoneTheActionsAnswerNothing)
{
    firstRun();
    layer();
    m_dock.reset();
    delete m_layer.controller;
    m_layer.controller = nullptr;
    present(QStringLiteral("W"));
    EXPECT_TRUE(m_firstRun->hasWorld());
    EXPECT_TRUE(m_pill->shown.isEmpty());
    m_layer.fileManagerIcons->setLayerVisible(true);
    m_layer.fileManagerIcons->setWorldOnScreen(true);
    m_layer.fileManagerIcons->update();
    EXPECT_TRUE(m_pill->shown.isEmpty());
}

// ---------------------------------------------------------------------------------------------
// The restorer

TEST_F(FirstRunCompositionTest, RestoringTheSystemGivesEverythingBackAndHidesTheLayer)
{
    const QString folder = m_fakes.paintedFolder(desktop());
    m_sleeper->setHolding(true); // no folder-icon pass runs by itself

    firstRun();
    present(QStringLiteral("W"));
    layer().controller->handleReadOutcome(DesktopReadOutcome::Read);
    ASSERT_TRUE(dock().isEnabled());
    ASSERT_TRUE(m_takeover.dock().isHiddenByBrivel());
    ASSERT_TRUE(m_takeover.fileManager().isHiddenByBrivel());
    ASSERT_TRUE(layer().controller->isLayerVisible());

    LoginItemSettings loginItem(std::make_unique<FakeLoginItem>());
    NoRestoreAgent agent;
    test::FakePrompter prompter;
    m_restorer = AppComposition::makeRestorer(AppComposition::RestorerParts{
        .takeover = m_takeover,
        .defaults = m_defaults,
        .loginItem = loginItem,
        .restoreAgent = agent,
        .prompter = prompter,
        .bundlePath = m_home.root() + QStringLiteral("/apps/com.quillforge.brivel.desktop"),
        .bundleIdentifier = QStringLiteral("com.quillforge.brivel"),
        .trash = m_fakes.trash,
        .quit = [] {},
        .dock = &dock(),
        .desktopLayer = layer().controller,
        .fileManagerIcons = m_host->areas().fileManagerIcons,
    });
    test::LogCapture log;
    EXPECT_TRUE(m_restorer->confirmAndRestore());

    EXPECT_FALSE(dock().isEnabled());
    EXPECT_EQ(dock().model(), nullptr);
    EXPECT_EQ(m_defaults.object(BrivelDockController::enabledKey()), QVariant(false));
    EXPECT_FALSE(m_takeover.dock().isHiddenByBrivel());
    EXPECT_FALSE(dockValue(QStringLiteral("autohide")).isValid());
    EXPECT_FALSE(m_takeover.fileManager().isHiddenByBrivel());
    EXPECT_FALSE(fileManagerValue(QStringLiteral("CreateDesktop")).isValid());
    EXPECT_EQ(layer().controller->shownWorldID(), std::nullopt);
    EXPECT_FALSE(layer().fileManagerIcons->isWorldOnScreen());
    EXPECT_FALSE(layer().controller->isLayerVisible());
    EXPECT_EQ(m_defaults.object(QStringLiteral("desktopLayer.macRestored")), QVariant(true));
    EXPECT_EQ(m_setter.values.value(folder), QByteArray("file:///before.png"));
    EXPECT_TRUE(log.contains(QStringLiteral("Folder icon restored: Projects")));
    EXPECT_TRUE(log.contains(QStringLiteral("Restored this computer"), QStringLiteral("App")));

    // The next world of its own accord brings neither the layer nor a toast back.
    present(QStringLiteral("V"));
    EXPECT_FALSE(layer().controller->isLayerVisible());
    EXPECT_EQ(m_pill->shown.size(), 1);
}

} // namespace
} // namespace brivel
