// SPDX-License-Identifier: MIT
#include "dock/view/DockHostingView.h"

#include "userfiles/WorkspaceTrasher.h"
#include "dock/DockModelRig.h"
#include "dock/model/DockPresentation.h"
#include "library/LibraryDrop.h"
#include "platform/trash/FreedesktopTrash.h"
#include "dock/view/DockRootView.h"
#include "support/FakeClock.h"
#include "support/FakeSleeper.h"
#include "support/TestHome.h"

#include <QDir>
#include <QFile>
#include <QMimeData>
#include <QTest>

#include <gtest/gtest.h>

namespace brivel {
namespace {

using test::DockModelRig;
using test::dockRigAppPin;

const QString kHostedApp = QStringLiteral("/apps/a.desktop");

/// A Dock of one app and the Trash, shown in a hosting view; the Trash is one in the home.
class DockHostingViewTest : public test::TestHomeTest
{
protected:
    void SetUp() override
    {
        trashFolder = m_home.dataHome() + QStringLiteral("/Trash");
        DockModel::Dependencies deps = rig.dependencies();
        deps.systemTrasher = std::make_shared<WorkspaceTrasher>(
            std::make_shared<FreedesktopTrash>(trashFolder));
        model = std::make_unique<DockModel>(DockPinList{{dockRigAppPin(kHostedApp)}, {}},
                                            DockOrientation::Bottom, std::move(deps));
        view = std::make_unique<DockHostingView>(*model, presentation, clock, sleeper);
        view->resize(400, 80);
        // The canvas lays the row out and stores its tile frames in the model.
        view->layoutContent();
        view->setOnDragActive([this](bool active) { activity.append(active); });
    }

    /// Sends a drag event of `type` at `point`; whether it was accepted and its action.
    std::pair<bool, Qt::DropAction> send(QEvent::Type type, const QPointF &point,
                                         const QMimeData &data,
                                         Qt::DropActions allowed = Qt::CopyAction | Qt::MoveAction)
    {
        if (type == QEvent::DragEnter) {
            QDragEnterEvent event(point.toPoint(), allowed, &data, Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(view.get(), &event);
            return {event.isAccepted(), event.dropAction()};
        }
        if (type == QEvent::DragMove) {
            QDragMoveEvent event(point.toPoint(), allowed, &data, Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(view.get(), &event);
            return {event.isAccepted(), event.dropAction()};
        }
        QDropEvent event(point, allowed, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(view.get(), &event);
        return {event.isAccepted(), event.dropAction()};
    }

    DockModelRig rig{m_home.root()};
    test::FakeClock clock;
    test::FakeSleeper sleeper{&clock};
    DockPresentation presentation;
    QString trashFolder;
    std::unique_ptr<DockModel> model;
    std::unique_ptr<DockHostingView> view;
    QList<bool> activity;
};

TEST_F(DockHostingViewTest, FilesDroppedOnTheTrashTileMoveThere)
{
    const QString file = m_home.home() + QStringLiteral("/old.txt");
    QFile(file).open(QIODevice::WriteOnly);
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(file)});
    const QPointF overTrash = model->tileFrames().value(DockTile::trashID()).center();

    EXPECT_EQ(send(QEvent::DragEnter, overTrash, data), std::make_pair(true, Qt::MoveAction));
    EXPECT_EQ(model->dropHighlightID(), DockTile::trashID());
    // Past the Trash a document has nothing to do: refused there.
    const QPointF pastTheTrash = overTrash + QPointF(100, 0);
    EXPECT_EQ(send(QEvent::DragMove, pastTheTrash, data), std::make_pair(false, Qt::IgnoreAction));
    EXPECT_EQ(view->operation(), Qt::IgnoreAction);
    EXPECT_FALSE(model->dropHighlightID());
    EXPECT_EQ(send(QEvent::DragMove, overTrash, data), std::make_pair(true, Qt::MoveAction));
    EXPECT_TRUE(send(QEvent::Drop, overTrash, data).first);

    EXPECT_FALSE(QFile::exists(file));
    EXPECT_EQ(QDir(trashFolder + QStringLiteral("/files")).entryList(QDir::Files),
              QStringList{QStringLiteral("old.txt")});
    EXPECT_EQ(activity, (QList<bool>{true, false}));
    EXPECT_EQ(view->operation(), Qt::IgnoreAction);
    EXPECT_FALSE(model->dropHighlightID());
}

TEST_F(DockHostingViewTest, ALibraryPieceFromAnotherClientIsAFileDrag)
{
    // No drag of this app is going on, so the event names no source.
    QMimeData data;
    data.setData(LibraryDrop::mimeType(), "dockObject:abc");
    int libraryDrops = 0;
    model->callbacks().onLibraryDrop = [&libraryDrops](const LibraryDrop &, const QString &,
                                                       const QString &) {
        ++libraryDrops;
        return true;
    };
    const QPointF overApp = model->tileFrames().value(kHostedApp).center();
    EXPECT_EQ(send(QEvent::DragEnter, overApp, data, Qt::CopyAction).second, Qt::IgnoreAction);
    EXPECT_FALSE(model->dropHighlightID());
    EXPECT_FALSE(send(QEvent::Drop, overApp, data, Qt::CopyAction).first);
    EXPECT_EQ(libraryDrops, 0);
    EXPECT_EQ(activity, (QList<bool>{true, false}));
}

TEST_F(DockHostingViewTest, TheCanvasFillsTheViewAndReportsTheRowInTheWindow)
{
    QList<QRectF> reported;
    presentation.onShelfFrameChange = [&reported](const QRectF &frame) { reported.append(frame); };
    QWidget window;
    window.resize(500, 100);
    view->setParent(&window);
    view->setGeometry(50, 20, 400, 60);
    view->layoutContent();
    EXPECT_EQ(view->rootView()->geometry(), QRect(0, 0, 400, 60));
    // In the window's coordinates: the view stands at (50, 20) in it.
    const QRectF expected = view->rootView()->rowLayout().row.translated(50, 20);
    EXPECT_EQ(presentation.shelfFrame, expected);
    EXPECT_EQ(reported, QList<QRectF>{expected});
    // The same frame again reports nothing.
    view->layoutContent();
    EXPECT_EQ(reported.size(), 1);
    view->setParent(nullptr); // the fixture owns it
}

} // namespace
} // namespace brivel
