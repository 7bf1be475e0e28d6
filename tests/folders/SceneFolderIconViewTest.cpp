// SPDX-License-Identifier: MIT
#include "folders/FolderWash.h"
#include "folders/SceneFolderIcon.h"
#include "folders/SceneFolderIconView.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QMouseEvent>
#include <QTest>

namespace brivel {
namespace {

FolderLook viewTestLook(bool frameless = false)
{
    FolderLook look;
    look.tokens.frameLight = ThemeColor(0.95, 0.85, 0.55);
    look.tokens.frame = ThemeColor(0.75, 0.58, 0.3);
    look.tokens.frameDark = ThemeColor(0.4, 0.28, 0.12);
    look.tokens.highlight = ThemeColor(1, 1, 1);
    look.tokens.shadow = ThemeColor(0, 0, 0, 0.55);
    look.tokens.lip = ThemeColor(0.8, 0.7, 0.5);
    look.tokens.isFrameless = frameless;
    look.wash = {ThemeColor(0.2, 0.4, 0.8), ThemeColor(0.9, 0.5, 0.2)};
    return look;
}

class PressCounter : public QObject
{
public:
    int presses = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::MouseButtonPress)
            ++presses;
        return false;
    }
};

TEST(SceneFolderIconView, DriftsItsWashBehindTheWindowFrontAndPassesClicksToTheIcon)
{
    SceneFolderIconView icon(viewTestLook(), true);
    PressCounter counter;
    icon.installEventFilter(&counter);
    icon.resize(256, 256);
    icon.show();
    FolderWash *wash = icon.wash();
    ASSERT_TRUE(wash);
    EXPECT_EQ(
        QRectF(wash->geometry()),
        SceneFolderIcon::of(icon.look(), true).windowRect(QRectF(0, 0, 256, 256)).toAlignedRect());
    const FolderWashDrift *drift = wash->drift();
    ASSERT_TRUE(drift);

    // Equal wash colours keep the running drift; a new painting replaces the wash.
    FolderLook same = viewTestLook();
    icon.setLook(same);
    icon.setShowsTab(true);
    EXPECT_EQ(icon.wash(), wash);
    EXPECT_EQ(wash->drift(), drift);

    QTest::mouseClick(&icon, Qt::LeftButton, {}, QPoint(128, 145));
    EXPECT_EQ(counter.presses, 1);
    EXPECT_EQ(icon.childAt(QPoint(128, 145)), nullptr);

    icon.setReduceMotion(true);
    EXPECT_EQ(wash->drift(), nullptr);

    FolderLook painted = viewTestLook();
    QImage red(32, 32, QImage::Format_RGBA8888_Premultiplied);
    red.fill(Qt::red);
    painted.vignette = red;
    icon.setLook(painted);
    EXPECT_EQ(icon.wash(), nullptr);
    const QImage shown = icon.grab().toImage();
    EXPECT_GT(shown.pixelColor(128, 145).red(), 230);
    EXPECT_LT(shown.pixelColor(128, 145).green(), 40);
}

TEST(SceneFolderIconView, DrawsTheSameIconAsThePainterWithTheWashStill)
{
    SceneFolderIconView icon(viewTestLook(true), false);
    icon.setReduceMotion(true);
    icon.resize(128, 128);
    ASSERT_TRUE(icon.wash());
    EXPECT_GT(icon.wash()->cornerRadius(), 0);
    QImage drawn(128, 128, QImage::Format_ARGB32_Premultiplied);
    drawn.fill(Qt::transparent);
    icon.render(&drawn, QPoint(), QRegion(), QWidget::DrawChildren);
    QImage expected(128, 128, QImage::Format_ARGB32_Premultiplied);
    expected.fill(Qt::transparent);
    {
        QPainter painter(&expected);
        paintSceneFolderIcon(painter, QRectF(0, 0, 128, 128), icon.look(), false);
    }
    for (const QPoint at : {QPoint(64, 70), QPoint(20, 40), QPoint(110, 100), QPoint(64, 123)}) {
        const QColor a = drawn.pixelColor(at);
        const QColor b = expected.pixelColor(at);
        EXPECT_NEAR(a.red(), b.red(), 6) << at.x() << "," << at.y();
        EXPECT_NEAR(a.green(), b.green(), 6) << at.x() << "," << at.y();
        EXPECT_NEAR(a.blue(), b.blue(), 6) << at.x() << "," << at.y();
    }
}

} // namespace
} // namespace brivel
