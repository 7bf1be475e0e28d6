// SPDX-License-Identifier: MIT
#include "library/window/FloatingPanel.h"

#include <QLabel>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

using namespace brivel;

TEST(FloatingPanel, FittedSizeKeepsBetweenTheMinimumAndEightyFivePercentOfTheArea)
{
    struct Case
    {
        std::optional<QSizeF> visible;
        QSizeF ideal;
        QSizeF expected;
    };
    const Case cases[] = {
        {QSizeF(1000, 700), QSizeF(1200, 900), QSizeF(850, 595)},
        {QSizeF(1000, 700), QSizeF(300, 200), QSizeF(420, 320)},
        {std::nullopt, QSizeF(1200, 900), QSizeF(1200, 900)},
        {QSizeF(612, 424), QSizeF(520, 360), QSizeF(520, 360)},
        {QSizeF(400, 300), QSizeF(520, 360), QSizeF(340, 255)},
    };
    for (const Case &c : cases) {
        const QSizeF fitted = fittedPanelSize(c.visible, c.ideal);
        EXPECT_NEAR(fitted.width(), c.expected.width(), 1e-9) << c.ideal.width();
        EXPECT_NEAR(fitted.height(), c.expected.height(), 1e-9) << c.ideal.height();
    }
}

TEST(FloatingPanel, IsATitledToolWindowCentredInItsFrame)
{
    auto *content = new QLabel(QStringLiteral("content"));
    content->setMinimumSize(500, 400);
    std::unique_ptr<QWidget> panel(
        makeFloatingPanel(content, QStringLiteral("Versions"), QRect(100, 50, 1000, 700)));
    EXPECT_EQ(panel->windowTitle(), QStringLiteral("Versions"));
    EXPECT_TRUE(panel->windowFlags().testFlag(Qt::Tool));
    EXPECT_TRUE(panel->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_FALSE(panel->testAttribute(Qt::WA_DeleteOnClose));
    EXPECT_EQ(panel->size(), content->sizeHint().expandedTo(QSize(420, 320)));
    EXPECT_EQ(panel->pos(),
              QPoint(100 + (1000 - panel->width()) / 2, 50 + (700 - panel->height()) / 2));
    EXPECT_EQ(panel->minimumSize(), QSize(420, 320));
    EXPECT_EQ(content->parentWidget(), panel.get());
}

TEST(FloatingPanel, OnASmallAreaThePanelTakesEightyFivePercentBelowTheMinimum)
{
    auto *content = new QWidget;
    content->setMinimumSize(900, 900);
    std::unique_ptr<QWidget> panel(
        makeFloatingPanel(content, QStringLiteral("Big"), QRect(30, 40, 400, 300)));
    EXPECT_EQ(panel->size(), QSize(340, 255));
    EXPECT_EQ(panel->pos(), QPoint(30 + 30, 40 + 22));

    auto *small = new QWidget;
    std::unique_ptr<QWidget> free(makeFloatingPanel(small, QStringLiteral("Free")));
    EXPECT_EQ(free->size(), QSize(420, 320));
}
