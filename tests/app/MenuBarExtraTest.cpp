// SPDX-License-Identifier: MIT
#include "app/MenuBarExtra.h"

#include "app/DesktopMenu.h"
#include "shortcuts/GlobalHotKey.h"
#include "app/shell/SystemRestorer.h"
#include "folders/SceneFolderSettings.h"
#include "living/LivingWorldSettings.h"
#include "living/LivingWorldsController.h"

#include "DesktopMenuFixture.h"
#include "support/FakePrompter.h"
#include "support/MenuEntries.h"
#include "support/ScriptedHotKeyRegistrar.h"

#include <QDir>
#include <QMenu>
#include <QPixmap>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace brivel {
namespace {

constexpr quint32 kControlOption = HotKeyShortcut::controlKey | HotKeyShortcut::optionKey;

/// What the desktop menu shows after the divider, with a restorer and the layer hidden.
QStringList desktopMenuTitles()
{
    return {QStringLiteral("Show Brivel Desktop"),
            QStringLiteral("Use Brivel Dock  Ctrl+Alt+D"),
            QStringLiteral("Dock Visibility"),
            QStringLiteral("Dock Width"),
            QStringLiteral("Add Widget\u2026"),
            QStringLiteral("Clean Up"),
            QStringLiteral("My Worlds"),
            QStringLiteral("---"),
            QStringLiteral("Settings\u2026"),
            QStringLiteral("Restore This Computer\u2026"),
            QStringLiteral("Uninstall Brivel\u2026"),
            QStringLiteral("Quit Brivel")};
}

class MenuBarExtraTest : public test::DesktopMenuFixture
{
protected:
    MenuBarExtraTest()
    {
        LivingWorldsController::Parts parts;
        parts.settings = &m_livingSettings;
        m_living.setParts(std::move(parts));
    }

    GlobalHotKey *hotKey(const HotKeyAction &action)
    {
        return new GlobalHotKey(action, HotKeyShortcutStore(m_defaults, action),
                                std::make_unique<test::ScriptedHotKeyRegistrar>(), &m_owner);
    }

    /// Every source present: the world has a living-worlds controller, the theme a scene-folder
    /// coordinator, and the bundle an update feed.
    MenuBarExtra::Sources everything()
    {
        MenuBarExtra::Sources s;
        s.wishBarHotKey = m_wishBarHotKey;
        s.showWishBar = [this] { m_calls.append(QStringLiteral("wish bar")); };
        s.showMainWindow = [this] { m_calls.append(QStringLiteral("main window")); };
        s.showLibrary = [this] { m_calls.append(QStringLiteral("library")); };
        s.living = [this] { return &m_living; };
        s.animationHotKey = m_animationHotKey;
        s.sceneFolderSettings = [this] { return &m_sceneFolders; };
        s.previewsHotKey = m_previewsHotKey;
        s.desktopMenu = &m_desktopMenu;
        return s;
    }

    QObject m_owner;
    GlobalHotKey *m_wishBarHotKey = hotKey(HotKeyAction::wishBar());
    GlobalHotKey *m_animationHotKey = hotKey(HotKeyAction::animation());
    GlobalHotKey *m_previewsHotKey = hotKey(HotKeyAction::hideFilePreviews());
    LivingWorldSettings m_livingSettings{m_defaults};
    LivingWorldsController m_living;
    SceneFolderSettings m_sceneFolders{&m_defaults};
    test::FakePrompter m_prompter;
    SystemRestorer m_restorer{SystemRestoreSteps{}, UninstallSteps{}, m_prompter};
    DesktopMenu m_desktopMenu{[this] {
        DesktopMenu::Sources s = sources();
        s.restorer = &m_restorer;
        return s;
    }()};
    QStringList m_calls;
};

TEST_F(MenuBarExtraTest, ShowsEveryRowInOrderAndEachDoesItsJob)
{
    MenuBarExtra extra(everything());
    Q_EMIT extra.menu()->aboutToShow();
    const QStringList titles = test::menuTitles(*extra.menu());
    EXPECT_EQ(
        titles.mid(0, 6),
        QStringList({QStringLiteral("Make a Wish\u2026  Ctrl+Alt+G"), QStringLiteral("Open Brivel"),
                     QStringLiteral("Library\u2026"), QStringLiteral("Pause All Animation"),
                     QStringLiteral("Hide File Previews  Ctrl+Alt+P"), QStringLiteral("---")}));
    EXPECT_EQ(titles.mid(6), desktopMenuTitles());
    // Nothing in the tray or the desktop menu, submenus included, speaks of the Mac's things.
    EXPECT_EQ(test::macWordsIn(test::allMenuTitles(*extra.menu())), QStringList());

    for (const char *title : {"Make a Wish\u2026  Ctrl+Alt+G", "Open Brivel", "Library\u2026"})
        test::menuEntry(*extra.menu(), QString::fromUtf8(title))->trigger();
    EXPECT_EQ(m_calls, QStringList({QStringLiteral("wish bar"), QStringLiteral("main window"),
                                    QStringLiteral("library")}));

    QAction *previews = test::menuEntry(*extra.menu(),
                                        QStringLiteral("Hide File Previews  Ctrl+Alt+P"));
    ASSERT_TRUE(previews->isCheckable());
    EXPECT_FALSE(previews->isChecked());
    previews->trigger();
    EXPECT_TRUE(m_sceneFolders.hidesFilePreviews());
    EXPECT_TRUE(m_defaults.boolValue(QStringLiteral("desktop.hidesFilePreviews")));
    Q_EMIT extra.menu()->aboutToShow();
    EXPECT_TRUE(test::menuEntry(*extra.menu(), QStringLiteral("Hide File Previews  Ctrl+Alt+P"))
                    ->isChecked());

    test::menuEntry(*extra.menu(), QStringLiteral("Pause All Animation"))->trigger();
    EXPECT_TRUE(m_livingSettings.pausesAll());
    test::menuEntry(*extra.menu(), QStringLiteral("Quit Brivel"))->trigger();
    EXPECT_EQ(m_quits, 1);

    if (const QString folder = qEnvironmentVariable("BRIVEL_RENDER_DIR"); !folder.isEmpty()) {
        QMenu &menu = *extra.menu();
        menu.adjustSize();
        menu.grab().save(QDir(folder).filePath(QStringLiteral("tray-menu.png")));
        QPixmap sharp(menu.size() * 2);
        sharp.setDevicePixelRatio(2);
        menu.render(&sharp);
        sharp.save(QDir(folder).filePath(QStringLiteral("tray-menu@2x.png")));
    }
}

TEST_F(MenuBarExtraTest, MissingSourcesTakeOnlyTheirOwnRows)
{
    struct Case
    {
        const char *name;
        bool living;
        bool sceneFolders;
        QStringList rows; // above the divider
    };
    const QString wish = QStringLiteral("Make a Wish\u2026  Ctrl+Alt+G");
    const QString open = QStringLiteral("Open Brivel");
    const QString library = QStringLiteral("Library\u2026");
    const QString living = QStringLiteral("Pause All Animation");
    const QString previews = QStringLiteral("Hide File Previews  Ctrl+Alt+P");
    const QList<Case> cases{
        {"no living controller", false, true, {wish, open, library, previews}},
        {"no scene-folder coordinator", true, false, {wish, open, library, living}},
        {"neither", false, false, {wish, open, library}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        MenuBarExtra::Sources s = everything();
        if (!c.living)
            s.living = [] { return nullptr; };
        if (!c.sceneFolders)
            s.sceneFolderSettings = {};
        MenuBarExtra extra(s);
        Q_EMIT extra.menu()->aboutToShow();
        EXPECT_EQ(test::menuTitles(*extra.menu()),
                  c.rows + QStringList{QStringLiteral("---")} + desktopMenuTitles());
    }
}

TEST_F(MenuBarExtraTest, TheNextOpeningShowsShortcutsAndControllersChangedSince)
{
    LivingWorldsController *living = nullptr;
    MenuBarExtra::Sources s = everything();
    s.living = [&living] { return living; };
    MenuBarExtra extra(s);
    EXPECT_FALSE(test::menuEntry(*extra.menu(), QStringLiteral("Pause All Animation")));

    m_wishBarHotKey->beginRecording();
    m_wishBarHotKey->setShortcut(HotKeyShortcut{40, kControlOption, QStringLiteral("K")});
    m_previewsHotKey->beginRecording();
    m_previewsHotKey->setShortcut(HotKeyShortcut{46, kControlOption, QStringLiteral("M")});
    living = &m_living;
    Q_EMIT extra.menu()->aboutToShow();

    const QStringList titles = test::menuTitles(*extra.menu());
    EXPECT_EQ(titles.first(), QStringLiteral("Make a Wish\u2026  Ctrl+Alt+K"));
    EXPECT_TRUE(titles.contains(QStringLiteral("Hide File Previews  Ctrl+Alt+M")));
    EXPECT_TRUE(titles.contains(QStringLiteral("Pause All Animation")));
    EXPECT_FALSE(titles.contains(QStringLiteral("Make a Wish\u2026  Ctrl+Alt+G")));
}

TEST(MenuBarExtra, WithoutADesktopMenuOffersRestoreUninstallAndQuitAndNoTray)
{
    MenuBarExtra extra;
    QSignalSpy restore(&extra, &MenuBarExtra::restoreRequested);
    QSignalSpy uninstall(&extra, &MenuBarExtra::uninstallRequested);
    QSignalSpy quit(&extra, &MenuBarExtra::quitRequested);
    EXPECT_FALSE(extra.show()); // offscreen: no status area
    QMenu &menu = *extra.menu();
    EXPECT_EQ(
        test::menuTitles(menu),
        QStringList({QStringLiteral("Make a Wish\u2026  Ctrl+Alt+G"), QStringLiteral("Open Brivel"),
                     QStringLiteral("Library\u2026"), QStringLiteral("---"),
                     QStringLiteral("Restore This Computer\u2026"),
                     QStringLiteral("Uninstall Brivel\u2026"), QStringLiteral("Quit Brivel")}));
    // Nothing to open yet: those rows are there but cannot be chosen.
    EXPECT_FALSE(test::menuEntry(menu, QStringLiteral("Open Brivel"))->isEnabled());

    // Each item emits only its own signal.
    test::menuEntry(menu, QStringLiteral("Restore This Computer\u2026"))->trigger();
    EXPECT_EQ(restore.count(), 1);
    EXPECT_EQ(uninstall.count(), 0);
    test::menuEntry(menu, QStringLiteral("Uninstall Brivel\u2026"))->trigger();
    EXPECT_EQ(uninstall.count(), 1);
    test::menuEntry(menu, QStringLiteral("Quit Brivel"))->trigger();
    EXPECT_EQ(quit.count(), 1);
    EXPECT_EQ(restore.count() + uninstall.count(), 2);
}

} // namespace
} // namespace brivel
