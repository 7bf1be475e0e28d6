// SPDX-License-Identifier: MIT
#include "library/LibraryDrop.h"

#include <QWindow>

#include <gtest/gtest.h>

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
