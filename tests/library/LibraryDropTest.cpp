// SPDX-License-Identifier: MIT
#include "library/LibraryDrop.h"

#include <QMimeData>
#include <QWindow>

#include <gtest/gtest.h>

#include <memory>

namespace brivel {
namespace {

using Role = LibraryDrop::Role;
using Payload = LibraryDrop::Payload;

TEST(LibraryDropTest, APayloadSplitsOnceAtAKnownRole)
{
    struct Case
    {
        QString text;
        std::optional<Payload> payload;
    };
    const QList<Case> cases{
        {QStringLiteral("dockObject:m1"), Payload{QStringLiteral("m1"), Role::DockObject}},
        {QStringLiteral("desktopItem:p1"), Payload{QStringLiteral("p1"), Role::DesktopItem}},
        {QStringLiteral("none:b1"), Payload{QStringLiteral("b1"), Role::None}},
        {QStringLiteral("desktop:a:b"), Payload{QStringLiteral("a:b"), Role::Desktop}},
        // Nothing after the colon, nothing before it, or no role (names are case-sensitive):
        // the whole text is the id of a piece no surface takes.
        {QStringLiteral("dockObject:"), Payload{QStringLiteral("dockObject:"), Role::None}},
        {QStringLiteral(":abc"), Payload{QStringLiteral(":abc"), Role::None}},
        {QStringLiteral("Desktop:abc"), Payload{QStringLiteral("Desktop:abc"), Role::None}},
        {QStringLiteral("abc"), Payload{QStringLiteral("abc"), Role::None}},
        {QString(), std::nullopt},
    };
    for (const Case &c : cases)
        EXPECT_EQ(LibraryDrop::parsePayload(c.text), c.payload) << c.text.toStdString();
}

TEST(LibraryDropTest, APieceIsWrittenAsItsRoleAndIdInOneFormatOnly)
{
    struct Case
    {
        LibraryItemKind kind;
        QString id;
        QString text;
    };
    const QList<Case> cases{
        {LibraryItemKind::Wallpaper, QStringLiteral("abc"), QStringLiteral("desktop:abc")},
        {LibraryItemKind::MinimizedObject, QStringLiteral("m1"), QStringLiteral("dockObject:m1")},
        {LibraryItemKind::TrashObject, QStringLiteral("t1"), QStringLiteral("dockObject:t1")},
        {LibraryItemKind::DockObject, QStringLiteral("d1"), QStringLiteral("dockObject:d1")},
        {LibraryItemKind::ScenePainting, QStringLiteral("p1"), QStringLiteral("desktopItem:p1")},
        {LibraryItemKind::Badge, QStringLiteral("b1"), QStringLiteral("none:b1")},
        {LibraryItemKind::FrameSwatch, QStringLiteral("f"), QStringLiteral("none:f")},
        {LibraryItemKind::WidgetFrame, QStringLiteral("w"), QStringLiteral("none:w")},
        {LibraryItemKind::LivingLoop, QStringLiteral("l"), QStringLiteral("none:l")},
    };
    for (const Case &c : cases) {
        LibraryItem item;
        item.kind = c.kind;
        item.id = c.id;
        EXPECT_EQ(LibraryDrop::payloadText(item), c.text);
        std::unique_ptr<QMimeData> data(LibraryDrop::mimeData(item));
        EXPECT_EQ(data->formats(), QStringList{LibraryDrop::mimeType()});
        EXPECT_EQ(data->data(LibraryDrop::mimeType()), c.text.toUtf8());
        const auto parsed = LibraryDrop::parsePayload(
            QString::fromUtf8(data->data(LibraryDrop::mimeType())));
        ASSERT_TRUE(parsed.has_value());
        EXPECT_EQ(parsed->id, c.id);
        EXPECT_EQ(parsed->role, LibraryDrop::roleFor(c.kind));
    }
}

TEST(LibraryDropTest, AnAnchorIsTheRectangleOnScreen)
{
    const QRectF rect(10, 20, 30, 40);
    EXPECT_EQ(LibraryDrop::screenAnchor(rect, nullptr), rect);

    QWindow window;
    window.setGeometry(100, 200, 300, 300);
    EXPECT_EQ(LibraryDrop::screenAnchor(rect, &window), QRectF(110, 220, 30, 40));
    EXPECT_EQ(LibraryDrop::screenAnchor(rect, &window, QPointF(5, 6)), QRectF(115, 226, 30, 40));
}

} // namespace
} // namespace brivel
