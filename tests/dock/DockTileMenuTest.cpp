// SPDX-License-Identifier: MIT
#include "dock/DockModelRig.h"

#include "dock/view/DockTileMenu.h"
#include "support/TestHome.h"

#include <QAction>
#include <QMenu>

#include <gtest/gtest.h>

namespace brivel {
namespace {

using test::DockModelRig;

class DockTileMenuTest : public test::TestHomeTest
{
protected:
    DockModelRig rig{m_home.root()};
    std::unique_ptr<DockModel> model = rig.makeModel();
    const QRectF anchor{10, 20, 48, 48};
    QList<DockAppIconStyle> chosenStyles;

    void SetUp() override
    {
        model->callbacks().onSetAppIconStyle = [this](DockAppIconStyle style) {
            chosenStyles.append(style);
        };
    }

    static DockTile tileMenuApp(const QString &label)
    {
        DockTile tile;
        tile.id = QStringLiteral("/apps/a.desktop");
        tile.kind = DockTile::App{};
        tile.label = label;
        tile.path = tile.id;
        tile.isPinned = true;
        tile.isRunning = true;
        tile.processIdentifier = 41;
        return tile;
    }
    static QAction *actionTitled(const QMenu &menu, const QString &text)
    {
        for (QAction *action : menu.actions()) {
            if (action->text() == text)
                return action;
        }
        return nullptr;
    }
};

TEST_F(DockTileMenuTest, PrimaryEntriesThenAnOptionsSubmenuOfSwitches)
{
    rig.setAppIconStyle(DockAppIconStyle::Painted);
    QMenu menu;
    DockTileMenu(tileMenuApp(QStringLiteral("Bee")), anchor, *model).fill(menu);

    QStringList texts;
    for (const QAction *action : menu.actions())
        texts.append(action->isSeparator() ? QStringLiteral("--") : action->text());
    EXPECT_EQ(texts, (QStringList{"Show", "Show in Files", "Remove from Dock", "Repaint Icon",
                                  "Quit", "--", "Options"}));
    for (const QAction *action : menu.actions())
        EXPECT_FALSE(action->isCheckable());

    QMenu *options = menu.actions().last()->menu();
    ASSERT_NE(options, nullptr);
    QStringList optionTexts;
    for (const QAction *action : options->actions()) {
        EXPECT_TRUE(action->isCheckable());
        EXPECT_TRUE(action->isEnabled());
        optionTexts.append(action->text()
                           + (action->isChecked() ? QStringLiteral(" [x]") : QString()));
    }
    EXPECT_EQ(optionTexts, (QStringList{"Keep in Dock [x]", "Hide", "App Icons: Framed",
                                        "App Icons: Tinted", "App Icons: Painted [x]",
                                        "Dock Width: Full Width [x]", "Dock Width: Fit to Icons"}));

    // Choosing a primary entry sends its command with the tile and the anchor.
    actionTitled(menu, QStringLiteral("Quit"))->trigger();
    EXPECT_EQ(rig.workspace.quitPids, QList<qint32>{41});
}

TEST_F(DockTileMenuTest, ACheckedAndAnUncheckedOptionSendTheSameCommand)
{
    for (const DockAppIconStyle current : {DockAppIconStyle::Painted, DockAppIconStyle::Framed}) {
        rig.setAppIconStyle(current);
        QMenu menu;
        DockTileMenu(tileMenuApp(QStringLiteral("Bee")), anchor, *model).fill(menu);
        QAction *painted = actionTitled(*menu.actions().last()->menu(),
                                        QStringLiteral("App Icons: Painted"));
        ASSERT_NE(painted, nullptr);
        EXPECT_EQ(painted->isChecked(), current == DockAppIconStyle::Painted);
        painted->trigger();
    }
    EXPECT_EQ(chosenStyles,
              (QList<DockAppIconStyle>{DockAppIconStyle::Painted, DockAppIconStyle::Painted}));
}

TEST_F(DockTileMenuTest, DisabledEntriesCannotBeChosenAndTitlesArePlain)
{
    DockTile trash;
    trash.id = DockTile::trashID();
    trash.kind = DockTile::Trash{TrashState::Empty};
    // In a preview (no width entries) the Trash has no options: no divider, no submenu.
    const std::unique_ptr<DockModel> preview = rig.makeModel({}, false);
    QMenu trashMenu;
    DockTileMenu(trash, anchor, *preview).fill(trashMenu);
    ASSERT_EQ(trashMenu.actions().size(), 2);
    QAction *empty = trashMenu.actions().at(1);
    EXPECT_EQ(empty->text(), QStringLiteral("Empty Trash"));
    EXPECT_FALSE(empty->isEnabled());
    empty->trigger();
    trashMenu.actions().at(0)->trigger(); // "Open" still works
    EXPECT_EQ(rig.workspace.openedURLs, QList<QUrl>{rig.trash.trashURL()});

    // Titles show as written: an "&" marks no mnemonic.
    for (const QString &title :
         {QStringLiteral("Salt & Pepper"), QStringLiteral("R&&D &"), QStringLiteral("Plain")}) {
        SCOPED_TRACE(title.toStdString());
        QAction action(DockTileMenu::plainTitle(title));
        EXPECT_EQ(action.iconText(), title);
    }
}

TEST_F(DockTileMenuTest, AModelGoneBeforeAChoiceTakesNothing)
{
    QMenu menu;
    DockTileMenu(tileMenuApp(QStringLiteral("Bee")), anchor, *model).fill(menu);
    model.reset();
    actionTitled(menu, QStringLiteral("Quit"))->trigger();
    EXPECT_TRUE(rig.workspace.quitPids.isEmpty());
}

} // namespace
} // namespace brivel
