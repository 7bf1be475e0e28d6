// SPDX-License-Identifier: MIT
#include "dock/DockModelRig.h"

#include "dock/view/DockTileMenuPresenter.h"
#include "support/FakeClock.h"
#include "support/FakeSleeper.h"
#include "support/TestHome.h"

#include <QAction>
#include <QApplication>
#include <QMenu>

#include <gtest/gtest.h>

namespace brivel {
namespace {

class DockTileMenuPresenterTest : public test::TestHomeTest
{
protected:
    test::DockModelRig rig{m_home.root()};
    std::unique_ptr<DockModel> model = rig.makeModel();
};

// The tile state's secondary click shows the model's entries for the tile in a real menu.
TEST_F(DockTileMenuPresenterTest, SecondaryClickPopsUpTheTilesMenu)
{
    test::FakeClock clock;
    test::FakeSleeper sleeper(&clock);
    DockTileState state(clock, sleeper);
    QWidget owner;
    state.setMenuPresenter(dockTileMenuPresenter(&owner));

    DockTileView view;
    view.tile.id = QStringLiteral("brivel.dock.trash");
    view.tile.kind = DockTile::Trash{};
    view.tile.label = QStringLiteral("Trash");
    view.handler = model.get();
    state.update(view);
    state.showMenu(QPoint(40, 40));

    const QList<QMenu *> menus = owner.findChildren<QMenu *>(Qt::FindDirectChildrenOnly);
    ASSERT_EQ(menus.size(), 1);
    QStringList titles;
    for (const QAction *action : menus.first()->actions())
        titles.append(action->text());
    EXPECT_TRUE(titles.contains(QStringLiteral("Empty Trash"))) << titles.join(u'|').toStdString();
    menus.first()->close();
}

} // namespace
} // namespace brivel
