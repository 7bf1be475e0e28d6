// SPDX-License-Identifier: MIT
#include "ui/ClosureMenuItem.h"
#include "app/DesktopMenu.h"
#include "app/shell/SystemRestorer.h"
#include "desktop/layer/DesktopLayerChoices.h"
#include "desktop/layer/DesktopLayerController.h"

#include "DesktopMenuFixture.h"
#include "support/FakePrompter.h"
#include "support/MenuEntries.h"

#include <QMenu>

#include <gtest/gtest.h>

using namespace brivel;

namespace {

class DesktopMenuTest : public test::DesktopMenuFixture
{};

TEST_F(DesktopMenuTest, EntriesComeInOrderAndReflectTheControllers)
{
    m_controller.setLayerVisible(true);
    DesktopMenu model(sources());
    QMenu menu;
    model.fill(menu);
    EXPECT_EQ(test::menuTitles(menu),
              QStringList({QStringLiteral("Hide Brivel Desktop"),
                           QStringLiteral("Use Brivel Dock  Ctrl+Alt+D"),
                           QStringLiteral("Dock Visibility"), QStringLiteral("Dock Width"),
                           QStringLiteral("Add Widget\u2026"), QStringLiteral("Clean Up"),
                           QStringLiteral("My Worlds"), QStringLiteral("---"),
                           QStringLiteral("Settings\u2026"), QStringLiteral("Quit Brivel")}));
    EXPECT_TRUE(test::menuEntry(menu, QStringLiteral("Use Brivel Dock  Ctrl+Alt+D"))->isChecked());
    EXPECT_EQ(test::menuEntry(menu, QStringLiteral("Quit Brivel"))->shortcut(),
              QKeySequence(Qt::CTRL | Qt::Key_Q));

    QMenu *visibility = test::menuEntry(menu, QStringLiteral("Dock Visibility"))->menu<QMenu *>();
    ASSERT_TRUE(visibility);
    EXPECT_EQ(test::menuTitles(*visibility),
              QStringList({QStringLiteral("Always on Top"), QStringLiteral("Yield to Windows")}));
    EXPECT_TRUE(visibility->actions()[1]->isChecked());
    visibility->actions()[0]->trigger();
    EXPECT_EQ(m_dock.mode, DockVisibilityMode::AlwaysShow);
    EXPECT_FALSE(visibility->actions()[1]->isChecked()); // exclusive

    test::menuEntry(menu, QStringLiteral("Use Brivel Dock  Ctrl+Alt+D"))->trigger();
    EXPECT_FALSE(m_dock.enabled);
    test::menuEntry(menu, QStringLiteral("Quit Brivel"))->trigger();
    EXPECT_EQ(m_quits, 1);
}

TEST_F(DesktopMenuTest, ShowingTheHiddenLayerForgetsTheWorldItWasHiddenFor)
{
    m_controller.applyWorldChoice(QStringLiteral("w1"), true);
    m_controller.userSetLayerVisible(false);
    ASSERT_TRUE(m_defaults.contains(DesktopLayerChoices::HiddenForWorldKey));

    DesktopMenu model(sources());
    QMenu menu;
    model.attach(menu);
    QAction *show = test::menuEntry(menu, QStringLiteral("Show Brivel Desktop"));
    ASSERT_TRUE(show);
    show->trigger();
    EXPECT_TRUE(m_controller.isLayerVisible());
    EXPECT_FALSE(m_defaults.contains(DesktopLayerChoices::HiddenForWorldKey));

    // Filled again before it shows: the entry now hides.
    Q_EMIT menu.aboutToShow();
    EXPECT_TRUE(test::menuEntry(menu, QStringLiteral("Hide Brivel Desktop")));
}

TEST_F(DesktopMenuTest, CleanUpNeedsAPrimaryDisplay)
{
    DesktopItem item;
    item.name = QStringLiteral("a.txt");
    item.displayName = item.name;
    item.url = QUrl::fromLocalFile(m_desktop.path() + QStringLiteral("/a.txt"));
    m_store.setItems({item});

    std::optional<DesktopGridLayout> grid;
    DesktopMenu::Sources s = sources();
    s.primaryGrid = [&grid] { return grid; };
    DesktopMenu model(s);
    QMenu menu;
    model.fill(menu);
    test::menuEntry(menu, QStringLiteral("Clean Up"))->trigger();
    EXPECT_TRUE(m_arrangement.layout().entries.isEmpty());

    grid = DesktopGridLayout{
        QRectF(0, 0, 400, 400), QSizeF(100, 100), QSizeF(10, 10), {}, GridAlignment::Right, false};
    test::menuEntry(menu, QStringLiteral("Clean Up"))->trigger();
    EXPECT_EQ(m_arrangement.layout().entries.size(), 1);
}

TEST_F(DesktopMenuTest, WithARestorerTheRestoreEntriesAsk)
{
    test::FakePrompter prompter;
    prompter.confirms = false;
    SystemRestorer restorer(SystemRestoreSteps{}, UninstallSteps{}, prompter);
    QStringList calls;
    DesktopMenu::Sources s = sources();
    s.restorer = &restorer;
    s.openSettings = [&calls] { calls.append(QStringLiteral("settings")); };
    DesktopMenu model(s);
    QMenu menu;
    model.fill(menu);
    const QStringList titles = test::menuTitles(menu);
    ASSERT_EQ(titles.size(), 12);
    EXPECT_EQ(titles.mid(8),
              QStringList(
                  {QStringLiteral("Settings\u2026"), QStringLiteral("Restore This Computer\u2026"),
                   QStringLiteral("Uninstall Brivel\u2026"), QStringLiteral("Quit Brivel")}));

    test::menuEntry(menu, QStringLiteral("Settings\u2026"))->trigger();
    EXPECT_EQ(calls, QStringList({QStringLiteral("settings")}));
    test::menuEntry(menu, QStringLiteral("Restore This Computer\u2026"))->trigger();
    EXPECT_EQ(prompter.requests, QList<ConfirmationRequest>{SystemRestorer::restoreRequest()});
}

TEST(ClosureMenuItemTest, RunsItsHandlerAndShowsAmpersands)
{
    int runs = 0;
    ClosureMenuItem item(QStringLiteral("Salt & Pepper"), {}, [&runs] { ++runs; });
    item.trigger();
    item.run();
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(item.text(), QStringLiteral("Salt && Pepper"));
}

} // namespace
