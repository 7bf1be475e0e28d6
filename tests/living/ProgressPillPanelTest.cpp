// SPDX-License-Identifier: MIT
#include "living/ProgressPillPanel.h"

#include "support/Await.h"
#include "support/FakeSleeper.h"

#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace brivel {
namespace {

using namespace std::chrono_literals;

class ProgressPillPanelTest : public ::testing::Test
{
protected:
    void SetUp() override { m_sleeper.setHolding(true); }

    // The way every caller runs the pending hide.
    void scheduleHide()
    {
        m_pill->hideTask = TaskHandle<void>::start(
            [pill = m_pill.get()](CancelToken token) { return pill->hideLater(token); });
    }

    test::FakeSleeper m_sleeper;
    std::unique_ptr<ProgressPillPanel> m_pill = std::make_unique<ProgressPillPanel>(m_sleeper);
};

TEST_F(ProgressPillPanelTest, AResultStaysUpForExactlyFourSeconds)
{
    m_pill->show(QStringLiteral("x"), true);
    scheduleHide();
    EXPECT_EQ(m_sleeper.requested(), QList<std::chrono::milliseconds>{4000ms});
    EXPECT_TRUE(m_pill->isShown());
    EXPECT_EQ(m_pill->text(), QStringLiteral("x"));

    m_sleeper.releaseAll();
    EXPECT_TRUE(m_pill->hideTask.isFinished());
    EXPECT_FALSE(m_pill->isShown());
    EXPECT_EQ(m_pill->text(), QString());
    EXPECT_NO_THROW(test::await(m_pill->hideTask.result()));
}

TEST_F(ProgressPillPanelTest, ShowingAgainCancelsThePendingHide)
{
    m_pill->show(QStringLiteral("x"), true);
    scheduleHide();
    const TaskHandle<void> pending = m_pill->hideTask;
    m_pill->show(QStringLiteral("y"));

    // The cancelled hide ends at once and quietly; the new text stays after the old wait.
    EXPECT_TRUE(pending.isFinished());
    EXPECT_NO_THROW(test::await(pending.result()));
    m_sleeper.releaseAll();
    EXPECT_TRUE(m_pill->isShown());
    EXPECT_EQ(m_pill->text(), QStringLiteral("y"));
    EXPECT_FALSE(m_pill->isBusy());
}

TEST_F(ProgressPillPanelTest, HideClearsTheTextAndTheWindowIsKept)
{
    EXPECT_EQ(m_pill->panel(), nullptr); // built on first use
    m_pill->show(QStringLiteral("Painting the Dock…"), true);
    QWidget *window = m_pill->panel();
    ASSERT_NE(window, nullptr);

    m_pill->hide();
    EXPECT_FALSE(m_pill->isShown());
    EXPECT_EQ(m_pill->text(), QString());
    EXPECT_FALSE(m_pill->isBusy());

    m_pill->show(QStringLiteral("Done"));
    EXPECT_EQ(m_pill->panel(), window);
    EXPECT_TRUE(m_pill->isShown());
}

TEST_F(ProgressPillPanelTest, AHideStillWaitingWhenThePanelGoesDoesNothing)
{
    m_pill->show(QStringLiteral("x"));
    scheduleHide();
    // A hide run outside hideTask is not cancelled by the panel's end.
    const TaskHandle<void> detached = TaskHandle<void>::start(
        [pill = m_pill.get()](CancelToken token) { return pill->hideLater(token); });
    m_pill.reset();
    EXPECT_EQ(m_sleeper.pendingCount(), 1);
    m_sleeper.releaseAll();
    EXPECT_TRUE(detached.isFinished());
}

TEST_F(ProgressPillPanelTest, DrawsACentredCapsuleBelowTheTopOfTheScreen)
{
    m_pill->show(QStringLiteral("Painting the Dock…"));
    const QRect plain = m_pill->panel()->geometry();
    m_pill->show(QStringLiteral("Painting the Dock…"), true);
    const QRect busy = m_pill->panel()->geometry();

    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_EQ(busy.height(), 30);
    EXPECT_EQ(busy.top(), available.top() + 28);
    EXPECT_LE(std::abs(busy.center().x() - available.center().x()), 1);
    EXPECT_EQ(busy.width() - plain.width(), 12 + 8); // the spinner and its gap

    const QImage image = m_pill->panel()->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    const qreal ratio = image.devicePixelRatio();
    const auto at = [&](qreal x, qreal y) {
        return image.pixelColor(int(x * ratio), int(y * ratio));
    };
    // Round ends: the corner is clear, the middle of the end is filled with the 85 % dark grey.
    EXPECT_EQ(at(0, 0).alpha(), 0);
    const QColor fill = at(4, 15);
    EXPECT_EQ(fill.alpha(), qRound(0.85 * 255));
    // Stored premultiplied, so a channel may come back one off.
    EXPECT_NEAR(fill.red(), 0x1C, 1);
    EXPECT_NEAR(fill.green(), 0x1C, 1);
    EXPECT_NEAR(fill.blue(), 0x1E, 1);
    // Something white (the spinner) in its 12-pixel square after the 14-pixel padding.
    bool spinnerDrawn = false;
    for (int y = 9; y < 21; ++y)
        for (int x = 14; x < 26; ++x)
            spinnerDrawn = spinnerDrawn || at(x, y).lightness() > 200;
    EXPECT_TRUE(spinnerDrawn);
}

} // namespace
} // namespace brivel
