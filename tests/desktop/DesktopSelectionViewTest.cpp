// SPDX-License-Identifier: MIT
#include "desktop/items/DesktopNavigation.h"

#include "DesktopLayerFakes.h"
#include "desktop/items/DesktopArrangement.h"
#include "desktop/items/DesktopLayoutPersistence.h"
#include "desktop/items/DesktopSelection.h"
#include "look/DesktopAppearance.h"
#include "desktop/layer/DesktopIconGrid.h"
#include "desktop/layer/DesktopSceneView.h"
#include "desktop/layer/DesktopWindow.h"
#include "desktop/layer/DesktopDisplays.h"
#include "platform/screens/FakeScreenSource.h"
#include "platform/workspace/FakeWorkspace.h"
#include "support/FakePrompter.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace brivel {
namespace {

class DesktopSelectionViewTest : public ::testing::Test
{
protected:
    DesktopSelectionViewTest()
    {
        store.setItemCount(4);
        screens.setScreens({FakeScreenSource::screen(1, QRectF(0, 0, 1440, 900))});
        coordinator.observe();
        coordinator.reconcile();
        scene = coordinator.window(1)->findChild<DesktopSceneView *>();
    }

    QUrl itemUrl(int index) { return store.get()->items().at(index).url; }
    /// The URLs whose icons are drawn selected.
    QSet<QUrl> drawnSelected() const
    {
        QSet<QUrl> urls;
        for (const QUrl &url : scene->iconGrid()->urls()) {
            if (scene->iconGrid()->isSelected(url))
                urls.insert(url);
        }
        return urls;
    }
    void mouse(QEvent::Type type, QPointF pos)
    {
        QWidget *group = scene->desktopGroup();
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease
                                             ? Qt::NoButton
                                             : Qt::MouseButtons(Qt::LeftButton);
        QMouseEvent event(type, pos, group->mapToGlobal(pos), button, buttons, Qt::NoModifier);
        QCoreApplication::sendEvent(group, &event);
    }
    void press(Qt::Key key)
    {
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
        QCoreApplication::sendEvent(coordinator.window(1), &event);
    }

    DesktopAppearance appearance;
    DesktopSelection selection;
    test::FakeDesktopItemStore store;
    QTemporaryDir layoutFolder;
    DesktopArrangement arrangement{
        DesktopLayoutPersistence(layoutFolder.filePath(QStringLiteral("desktop-layout.json")))};
    FakeWorkspace workspace;
    test::FakePrompter prompter;
    test::RecordingNoticePresenter notices;
    DesktopItemActions actions{{QUrl::fromLocalFile(store.get()->directoryPath()),
                                store.get(),
                                &arrangement,
                                &selection,
                                nullptr,
                                &workspace,
                                &prompter,
                                &notices,
                                nullptr,
                                QUrl(),
                                {},
                                {}}};
    FakeScreenSource screens;
    DesktopDisplays coordinator{screens, [this] {
                                    DesktopLayerContext context;
                                    context.appearance = &appearance;
                                    context.store = store.get();
                                    context.selection = &selection;
                                    context.actions = &actions;
                                    return context;
                                }()};
    DesktopSceneView *scene = nullptr;
};

TEST_F(DesktopSelectionViewTest, AMarqueeDragAndArrowKeysSelectTheIconsDrawnThere)
{
    ASSERT_TRUE(scene && scene->iconGrid());
    ASSERT_EQ(scene->iconGrid()->iconCount(), 4);
    // The four icons stand in one column; drag from the empty desktop beside the second icon's
    // middle to the third icon's middle.
    const QRectF second = *scene->iconGrid()->cellFor(itemUrl(1));
    const QRectF third = *scene->iconGrid()->cellFor(itemUrl(2));
    ASSERT_EQ(second.left(), third.left());
    ASSERT_LT(second.bottom(), third.top());
    const QPointF start(second.left() - 30, second.center().y());
    mouse(QEvent::MouseButtonPress, start);
    mouse(QEvent::MouseMove, start + QPointF(10, 10));
    mouse(QEvent::MouseMove, QPointF(second.center().x(), third.center().y()));
    EXPECT_TRUE(selection.marquee().has_value());
    EXPECT_EQ(drawnSelected(), (QSet<QUrl>{itemUrl(1), itemUrl(2)}));
    mouse(QEvent::MouseButtonRelease, QPointF(second.center().x(), third.center().y()));
    EXPECT_FALSE(selection.marquee().has_value());
    EXPECT_EQ(drawnSelected(), (QSet<QUrl>{itemUrl(1), itemUrl(2)}));

    // A marquee sets no anchor, so the first arrow key starts from the folder's first icon; the
    // next goes down to the icon drawn below it; nothing lies to the right of the column.
    press(Qt::Key_Down);
    EXPECT_EQ(drawnSelected(), QSet<QUrl>{itemUrl(0)});
    press(Qt::Key_Down);
    EXPECT_EQ(drawnSelected(), QSet<QUrl>{itemUrl(1)});
    press(Qt::Key_Right);
    EXPECT_EQ(drawnSelected(), QSet<QUrl>{itemUrl(1)});
    press(Qt::Key_Up);
    EXPECT_EQ(drawnSelected(), QSet<QUrl>{itemUrl(0)});
}

} // namespace
} // namespace brivel
