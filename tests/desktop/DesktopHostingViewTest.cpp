// SPDX-License-Identifier: MIT
#include "desktop/layer/DesktopHostingView.h"

#include "DesktopLayerFakes.h"
#include "look/DesktopAppearance.h"
#include "desktop/layer/DesktopWindowModel.h"

#include <QMimeData>

#include <gtest/gtest.h>

#include <memory>

namespace brivel {
namespace {

class DesktopHostingViewTest : public ::testing::Test
{
protected:
    DesktopHostingViewTest()
    {
        context.appearance = &appearance;
        context.actions = &actions;
        DesktopItem target;
        target.name = QStringLiteral("Photos");
        target.url = QUrl::fromLocalFile(QStringLiteral("/home/u/Desktop/Photos"));
        actions.iconUnderPoint = {target, QRectF(500, 100, 80, 80)};
        files.setUrls({QUrl::fromLocalFile(QStringLiteral("/tmp/report.pdf"))});
    }

    std::unique_ptr<DesktopWindowModel> makeHostedModel(bool primary)
    {
        const QRectF frame(0, 0, 1440, 900);
        return std::make_unique<DesktopWindowModel>(ScreenGeometry{1, frame, frame}, primary, false,
                                                    0, context);
    }
    static std::unique_ptr<QMimeData> piece(const QString &text)
    {
        auto data = std::make_unique<QMimeData>();
        data->setData(LibraryDrop::mimeType(), text.toUtf8());
        return data;
    }

    DesktopAppearance appearance;
    test::RecordingItemActions actions;
    DesktopLayerContext context;
    QMimeData files;
};

TEST_F(DesktopHostingViewTest, FilesDropOnlyOnThePrimaryDesktopWithTheOperationFoundOnEntering)
{
    auto secondary = makeHostedModel(false);
    DesktopHostingView aside(*secondary);
    const DesktopHostingView::Drag drag{&files, false, QPointF(300, 300),
                                        Qt::CopyAction | Qt::MoveAction};
    EXPECT_EQ(aside.enter(drag), Qt::IgnoreAction);
    EXPECT_FALSE(aside.perform(drag));

    auto primary = makeHostedModel(true);
    DesktopHostingView host(*primary);
    EXPECT_EQ(host.enter(drag), Qt::MoveAction);
    actions.fileOperation = Qt::CopyAction;
    EXPECT_EQ(host.update({&files, false, QPointF(10, 10), drag.allowed}), Qt::MoveAction);
    EXPECT_TRUE(host.perform(drag));
    ASSERT_EQ(actions.fileDrops.size(), 1);
    EXPECT_EQ(actions.fileDrops.first().second, QPointF(300, 300));
    EXPECT_EQ(host.proposedOperation(), Qt::IgnoreAction);
}

TEST_F(DesktopHostingViewTest, LibraryPiecesLandByRoleAndOnlyFromThisApp)
{
    auto model = makeHostedModel(true);
    DesktopHostingView host(*model);
    QList<std::pair<LibraryDrop, std::optional<DesktopItem>>> used;
    actions.onLibraryDrop = [&used](const LibraryDrop &drop,
                                    const std::optional<DesktopItem> &item) {
        used.append({drop, item});
        return true;
    };
    const auto onItem = piece(QStringLiteral("desktopItem:abc"));
    const QPointF overIcon(540, 140), bare(100, 600);
    const Qt::DropActions any = Qt::CopyAction | Qt::MoveAction;
    EXPECT_EQ(host.enter({onItem.get(), true, bare, any}), Qt::IgnoreAction);
    EXPECT_EQ(host.update({onItem.get(), true, overIcon, any}), Qt::CopyAction);
    EXPECT_EQ(host.update({onItem.get(), true, bare, any}), Qt::IgnoreAction);
    EXPECT_FALSE(host.perform({onItem.get(), true, bare, any}));
    EXPECT_TRUE(host.perform({onItem.get(), true, overIcon, any}));
    ASSERT_EQ(used.size(), 1);
    EXPECT_EQ(used.first().first.id, QStringLiteral("abc"));
    EXPECT_EQ(used.first().first.anchor.size(), QSizeF(80, 80));
    EXPECT_EQ(used.first().second, actions.iconUnderPoint.first);

    const auto onDesktop = piece(QStringLiteral("desktop:abc"));
    EXPECT_EQ(host.enter({onDesktop.get(), true, bare, any}), Qt::CopyAction);
    EXPECT_TRUE(host.perform({onDesktop.get(), true, bare, any}));
    ASSERT_EQ(used.size(), 2);
    EXPECT_TRUE(used.last().first.anchor.size().isNull());
    EXPECT_FALSE(used.last().second.has_value());

    // Another client's drag with the same payload is no piece (and carries no files).
    EXPECT_EQ(host.enter({onDesktop.get(), false, bare, any}), Qt::IgnoreAction);
    // Without a handler every piece is refused at drop time.
    actions.onLibraryDrop = nullptr;
    EXPECT_FALSE(host.perform({onDesktop.get(), true, bare, any}));
    EXPECT_EQ(used.size(), 2);
}

} // namespace
} // namespace brivel
