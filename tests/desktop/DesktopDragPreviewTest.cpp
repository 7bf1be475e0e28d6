// SPDX-License-Identifier: MIT
#include "look/DesktopImageFileStyle.h"
#include "userfiles/DesktopItem.h"
#include "desktop/layer/DesktopDragPreview.h"
#include "look/DesktopStyle.h"

#include <QMimeDatabase>
#include <QPainter>

#include <gtest/gtest.h>

using namespace brivel;

namespace {

struct DragLayer
{
    QString name;
    QRectF frame;
    double opacity;
};

QList<std::pair<DesktopItem, ThemedIcon>> draggedDesktopItems(int count)
{
    QImage art(32, 32, QImage::Format_RGBA8888_Premultiplied);
    art.fill(Qt::darkGreen);
    QList<std::pair<DesktopItem, ThemedIcon>> items;
    for (int i = 0; i < count; ++i) {
        DesktopItem item;
        item.name = QStringLiteral("item %1").arg(i);
        items.append({item, ThemedIcon::plain(PaintedImage(art))});
    }
    return items;
}

class DesktopDragPreviewTest : public ::testing::Test
{
protected:
    DesktopIconArtworkPainter recorder()
    {
        return [this](QPainter &painter, const DesktopItem &item, const ThemedIcon &,
                      const QRectF &frame, const DesktopStyle &) {
            m_layers.append({item.name, frame, painter.opacity()});
            painter.fillRect(frame, Qt::darkGreen);
        };
    }

    DesktopStyle m_style;
    QList<DragLayer> m_layers;
};

TEST_F(DesktopDragPreviewTest, OneItemIsASingleIconSquareWithoutBadge)
{
    m_style.iconSize = 64;
    EXPECT_FALSE(desktopDragPreviewImage({}, m_style, 2));

    const std::optional<PaintedImage> image = desktopDragPreviewImage(draggedDesktopItems(1),
                                                                      m_style, 2, recorder());
    ASSERT_TRUE(image);
    EXPECT_EQ(image->image().size(), QSize(128, 128));
    EXPECT_EQ(image->devicePixelRatio(), 2);
    ASSERT_EQ(m_layers.size(), 1);
    EXPECT_EQ(m_layers[0].frame, QRectF(0, 0, 64, 64));
    EXPECT_EQ(m_layers[0].opacity, 1.0);
    EXPECT_EQ(image->image().pixelColor(120, 4), QColor(Qt::darkGreen)); // no badge in the corner
}

TEST_F(DesktopDragPreviewTest, TenItemsStackThreeLayersUnderACountBadge)
{
    m_style.iconSize = 100;
    m_style.dock.accentColor = ThemeColor(0.8, 0.1, 0.1, 0.4);
    const std::optional<PaintedImage> image = desktopDragPreviewImage(draggedDesktopItems(10),
                                                                      m_style, 1, recorder());
    ASSERT_TRUE(image);
    EXPECT_EQ(image->image().size(), QSize(116, 116));
    ASSERT_EQ(m_layers.size(), 3);
    // Drawn from the last shown to the first, which lies on top at the top left.
    EXPECT_EQ(m_layers[0].name, QStringLiteral("item 2"));
    EXPECT_EQ(m_layers[0].frame, QRectF(16, 16, 100, 100));
    EXPECT_DOUBLE_EQ(m_layers[0].opacity, 0.85);
    EXPECT_EQ(m_layers[2].name, QStringLiteral("item 0"));
    EXPECT_EQ(m_layers[2].frame, QRectF(0, 0, 100, 100));
    EXPECT_DOUBLE_EQ(m_layers[2].opacity, 1.0);

    // The capsule is the accent made opaque, in the top-right corner.
    const QColor corner = image->image().pixelColor(114, 14);
    EXPECT_EQ(corner.rgba(), ThemeColor(0.8, 0.1, 0.1).toQColor().rgba())
        << corner.name().toStdString();
}

TEST_F(DesktopDragPreviewTest, BadgeTextStaysReadableOnTheAccent)
{
    m_style.dock.accentColor = ThemeColor(1, 1, 1);
    EXPECT_LT(desktopDragBadgeTextColor(m_style).lightnessF(), 0.5);
    m_style.dock.accentColor = ThemeColor(0.95, 0.93, 0.7);
    EXPECT_LT(desktopDragBadgeTextColor(m_style).lightnessF(), 0.5);
    m_style.dock.accentColor = ThemeColor(0.1, 0.2, 0.5);
    EXPECT_EQ(desktopDragBadgeTextColor(m_style), QColor(Qt::white));
}

TEST(DesktopAppearanceKindTest, KindFollowsTheItemsType)
{
    const QMimeDatabase types;
    struct Case
    {
        const char *label;
        bool isDirectory;
        bool isPackage;
        const char *type; // nullptr: no type
        std::optional<DesktopAppearanceKind> kind;
    };
    const Case cases[] = {
        {"directory", true, false, "inode/directory", DesktopAppearanceKind::Folder},
        {"package directory", true, true, "application/x-desktop", std::nullopt},
        {"no type", false, false, nullptr, DesktopAppearanceKind::Document},
        {"desktop entry", false, false, "application/x-desktop", std::nullopt},
        {"executable", false, false, "application/x-executable", std::nullopt},
        {"AppImage", false, false, "application/vnd.appimage", std::nullopt},
        {"symlink", false, false, "inode/symlink", std::nullopt},
        {"png", false, false, "image/png", DesktopAppearanceKind::Image},
        {"mov", false, false, "video/quicktime", DesktopAppearanceKind::Image},
        {"python script", false, false, "text/x-python3", DesktopAppearanceKind::Document},
        {"pdf", false, false, "application/pdf", DesktopAppearanceKind::Document},
        {"unknown", false, false, "application/octet-stream", DesktopAppearanceKind::Document},
    };
    for (const Case &c : cases) {
        std::optional<QMimeType> type;
        if (c.type)
            type = types.mimeTypeForName(QString::fromLatin1(c.type));
        EXPECT_EQ(DesktopItem::appearanceKind(c.isDirectory, c.isPackage, type), c.kind) << c.label;
    }
}

TEST(DesktopImageFileStyleTest, RawValuesAreExact)
{
    EXPECT_EQ(enumFromRawValue<DesktopImageFileStyle>(QStringLiteral("plainPreview")),
              DesktopImageFileStyle::PlainPreview);
    EXPECT_EQ(enumFromRawValue<DesktopImageFileStyle>(QStringLiteral("realPreviews")),
              DesktopImageFileStyle::RealPreviews);
    EXPECT_EQ(rawValue(DesktopImageFileStyle::WorldPaintings), QStringLiteral("worldPaintings"));
    EXPECT_FALSE(enumFromRawValue<DesktopImageFileStyle>(QStringLiteral("PlainPreview")));
}

} // namespace
