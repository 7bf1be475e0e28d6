// SPDX-License-Identifier: MIT
#include "dock/window/DockStackPanelPresenter.h"

#include "dock/view/DockIconProvider.h"
#include "dock/view/DockStackController.h"
#include "dock/view/DockStackView.h"
#include "ui/DockPanel.h"
#include "platform/input/FakeGlobalMouseMonitor.h"
#include "platform/workspace/FakeWorkspace.h"
#include "symbols/AppIconResolver.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace brivel::test {
namespace {

class DockStackPanelPresenterTest : public ::testing::Test
{
protected:
    DockStackPanelPresenterTest()
    {
        m_presenter.onOpen = [this](const QUrl &url) { m_opened.append(url); };
        m_presenter.onClickOutside = [this] { ++m_outside; };
        m_request.folder = QUrl::fromLocalFile(QStringLiteral("/home/me/Stack"));
        for (const char *name : {"a.txt", "b.txt"}) {
            DockStackItem item;
            item.name = QString::fromLatin1(name);
            item.url = QUrl::fromLocalFile(QStringLiteral("/home/me/Stack/") + item.name);
            m_request.items.append(item);
        }
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        m_request.anchor = QRectF(screen.left() + 300, screen.bottom() - 60, 48, 48);
    }

    DockStackView viewOf(const DockStackRequest &request) const
    {
        DockStackView view;
        view.folder = request.folder;
        view.items = request.items;
        view.metrics = request.metrics;
        view.desktopStyle = &m_style;
        return view;
    }

    static void press(QWidget *widget, const QPoint &at)
    {
        QTest::mousePress(widget, Qt::LeftButton, {}, at);
        QTest::mouseRelease(widget, Qt::LeftButton, {}, at);
        QCoreApplication::processEvents();
    }

    FakeWorkspace m_workspace;
    AppIconResolver m_resolver;
    DockIconProvider m_icons{m_workspace, m_resolver};
    DesktopStyle m_style = DesktopStyle::standard();
    DockStackPanelPresenter m_presenter{[this]() -> const DesktopStyle & { return m_style; },
                                        m_icons};
    DockStackRequest m_request;
    QList<QUrl> m_opened;
    int m_outside = 0;
};

TEST_F(DockStackPanelPresenterTest, ShowsTheStackAboveItsTileAndOpensWhatIsClicked)
{
    m_presenter.show(m_request);
    DockPanel *panel = m_presenter.panel();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->isVisible());
    const DockStackView view = viewOf(m_request);
    const DockStackView::Layout layout = view.layout();
    const QRectF want = DockStackController::panelFrame(
        layout.size, m_request.anchor, DockOrientation::Bottom, 4.8,
        {QGuiApplication::primaryScreen()->geometry()});
    EXPECT_NEAR(panel->geometry().left(), want.left(), 1);
    EXPECT_NEAR(panel->geometry().bottom() + 1, m_request.anchor.top() - 4.8, 1);

    QWidget *canvas = panel->childAt(layout.cells[1].icon.center().toPoint());
    ASSERT_NE(canvas, nullptr);
    press(canvas, layout.cells[1].icon.center().toPoint());
    press(canvas, layout.button.center().toPoint());
    EXPECT_EQ(m_opened, (QList<QUrl>{m_request.items[1].url, m_request.folder}));
    EXPECT_EQ(m_outside, 0) << "a press in the stack leaves it open";

    m_presenter.hide();
    EXPECT_EQ(m_presenter.panel(), nullptr);
}

TEST_F(DockStackPanelPresenterTest, APressElsewhereReportsOnceButNotOnTheDock)
{
    m_presenter.show(m_request);
    DockPanel dock;
    dock.resize(200, 40);
    dock.show();
    press(&dock, {10, 10});
    EXPECT_EQ(m_outside, 0);

    QWidget other;
    auto *child = new QWidget(&other);
    child->resize(100, 100);
    other.resize(100, 100);
    other.show();
    press(child, {10, 10});
    EXPECT_EQ(m_outside, 1);

    m_presenter.hide();
    press(child, {10, 10});
    EXPECT_EQ(m_outside, 1) << "no stack, no watching";
}

TEST_F(DockStackPanelPresenterTest, APressAnywhereOnTheScreenOutsideTheStackAndTheDockReports)
{
    FakeGlobalMouseMonitor mouse;
    DockStackPanelPresenter presenter([this]() -> const DesktopStyle & { return m_style; }, m_icons,
                                      &mouse);
    int outside = 0;
    presenter.onClickOutside = [&outside] { ++outside; };
    presenter.show(m_request);
    ASSERT_TRUE(mouse.isActive());
    DockPanel dock;
    dock.setGeometry(0, 0, 200, 40);
    dock.show();
    const QRect screen = QGuiApplication::primaryScreen()->geometry();

    mouse.press(presenter.panel()->geometry().center());
    mouse.press(dock.geometry().center());
    QCoreApplication::processEvents();
    EXPECT_EQ(outside, 0) << "over the stack or the Dock the stack stays";

    mouse.press(QPoint(screen.right() - 2, screen.top() + 60));
    QCoreApplication::processEvents();
    EXPECT_EQ(outside, 1);

    presenter.hide();
    EXPECT_FALSE(mouse.isActive()) << "no stack, no watching";
}

TEST_F(DockStackPanelPresenterTest, AnOpenedItemClosesTheStackThroughTheController)
{
    DockStackController controller(m_workspace, m_presenter);
    int closes = 0;
    controller.onClose = [&closes] { ++closes; };
    m_presenter.onOpen = [&controller](const QUrl &url) { controller.openItem(url); };
    m_presenter.onClickOutside = [&controller] { controller.close(); };

    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("one.txt")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    const QUrl folder = QUrl::fromLocalFile(dir.path());
    controller.setOpenFolder(folder);
    controller.open(folder, false, m_request.anchor, DockOrientation::Bottom, DockMetrics{});
    ASSERT_TRUE(QTest::qWaitFor([this] { return m_presenter.panel() != nullptr; }, 5000));

    DockStackRequest shown = m_request;
    shown.folder = folder;
    shown.items = {DockStackItem{QUrl::fromLocalFile(file.fileName()), QStringLiteral("one.txt"),
                                 QStringLiteral("text/plain"), false, false}};
    const QPoint at = viewOf(shown).layout().cells[0].icon.center().toPoint();
    press(m_presenter.panel()->childAt(at), at);
    QCoreApplication::processEvents();
    EXPECT_EQ(m_workspace.openedURLs, QList<QUrl>{QUrl::fromLocalFile(file.fileName())});
    EXPECT_EQ(m_presenter.panel(), nullptr);
    EXPECT_EQ(closes, 1);
}

} // namespace
} // namespace brivel::test
