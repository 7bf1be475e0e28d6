// SPDX-License-Identifier: MIT
#include "symbols/AppIconResolver.h"

#include "desktop/layer/DesktopStyle.h"

#include <QImage>

#include <gtest/gtest.h>

namespace brivel::test {
namespace {

PaintedImage resolverTestIcon()
{
    QImage image(16, 16, QImage::Format_RGBA8888_Premultiplied);
    image.fill(Qt::red);
    return PaintedImage(image);
}

TEST(AppIconResolver, DescribesEachAppOnceAndAnswersThePlainPicture)
{
    AppIconResolver resolver;
    const DesktopStyle &style = DesktopStyle::standard();
    const PaintedImage icon = resolverTestIcon();
    const QString entry = QStringLiteral("/usr/share/applications/org.example.Editor.desktop");

    EXPECT_EQ(resolver.appIcon(icon, entry, style), ThemedIcon::plain(icon));
    const PaintedApp *described = &resolver.paintedApp(entry);
    resolver.appIcon(icon, entry, style);
    EXPECT_EQ(&resolver.paintedApp(entry), described); // not made again
    EXPECT_EQ(resolver.apps().size(), 1);
    EXPECT_EQ(described->key, entry); // no entry can be read there: known by its path

    EXPECT_EQ(resolver.trashIcon(icon, style, true), ThemedIcon::plain(icon));
    EXPECT_EQ(resolver.desktopItemIcon(QStringLiteral("/home/u/Desktop/notes.txt"), icon, style),
              ThemedIcon::plain(icon));
    EXPECT_EQ(resolver.apps().size(), 1);
    const QString desktopApp = QStringLiteral("/home/u/Desktop/org.example.Mail.desktop");
    EXPECT_EQ(resolver.desktopItemIcon(desktopApp, icon, style), ThemedIcon::plain(icon));
    EXPECT_TRUE(resolver.apps().contains(desktopApp));
}

TEST(AppIconResolver, MinimizedTileGetsTheDrawnPlaceholder)
{
    AppIconResolver resolver;
    const ThemedIcon icon = resolver.minimizedIcon(DesktopStyle::standard());
    EXPECT_TRUE(icon.isPainted);
    EXPECT_FALSE(icon.isOwnSymbol);
    EXPECT_FALSE(icon.objectKey);
    ASSERT_EQ(icon.image.pixelSize(), QSize(256, 256));
    EXPECT_EQ(resolver.minimizedIcon(DesktopStyle::standard()).image, icon.image); // drawn once

    // The drawing is there: the front window filled, the corners clear.
    const QImage pixels = icon.image.image();
    EXPECT_EQ(qAlpha(pixels.pixel(2, 2)), 0);
    EXPECT_GT(qAlpha(pixels.pixel(26 * 4, 40 * 4)), 200);
}

} // namespace
} // namespace brivel::test
