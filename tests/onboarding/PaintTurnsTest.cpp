// SPDX-License-Identifier: MIT
#include "ui/PaintTurns.h"

#include <QAbstractEventDispatcher>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>

namespace brivel {
namespace {

// A window that notes the turn of the event loop each of its paints happens in.
class TurnNotingWindow final : public QWidget
{
public:
    explicit TurnNotingWindow(const int &turn)
        : m_turn(turn)
    {
        resize(200, 120);
    }

    QList<int> paintTurns;
    std::function<void()> onPaint;

protected:
    void paintEvent(QPaintEvent *) override
    {
        paintTurns.append(m_turn);
        if (onPaint)
            std::exchange(onPaint, {})();
    }

private:
    const int &m_turn;
};

class PaintTurnsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Either signal ends a turn; one of them comes at every turn.
        QAbstractEventDispatcher *dispatcher = QAbstractEventDispatcher::instance();
        QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, &m_counter,
                         [this] { ++m_turn; });
        QObject::connect(dispatcher, &QAbstractEventDispatcher::awake, &m_counter,
                         [this] { ++m_turn; });
        for (TurnNotingWindow *window : {&m_first, &m_second}) {
            window->show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        }
        QTest::qWait(50); // the paints of the first frames come and go: no sign says the last came
        m_first.paintTurns.clear();
        m_second.paintTurns.clear();
    }

    // Updates the windows, in that order, and posts a call that runs for `runMs` in the turn
    // that paints them: a window's update reaches it as a request posted at low priority, handled
    // after the posted call; notes that turn.
    void updateThenRunInOneTurn(QList<QWidget *> windows, int runMs)
    {
        for (QWidget *window : windows)
            window->update();
        QMetaObject::invokeMethod(
            &m_counter,
            [this, runMs] {
                m_updateTurn = m_turn;
                m_sinceUpdateTurn.start();
                while (m_sinceUpdateTurn.elapsed() < runMs) {
                }
            },
            Qt::QueuedConnection);
    }

    // Runs an event loop of its own, as the app does, until `done` or a second has passed.
    static bool loopUntil(const std::function<bool()> &done)
    {
        QEventLoop loop;
        QTimer looking;
        QObject::connect(&looking, &QTimer::timeout, &loop, [&] {
            if (done())
                loop.quit();
        });
        looking.start(1);
        QTimer::singleShot(1000, &loop, &QEventLoop::quit);
        loop.exec();
        return done();
    }

    int m_turn = 0;
    int m_updateTurn = -1;
    QElapsedTimer m_sinceUpdateTurn;
    QObject m_counter;
    PaintTurns m_paintTurns;
    TurnNotingWindow m_first{m_turn};
    TurnNotingWindow m_second{m_turn};
};

TEST_F(PaintTurnsTest, WindowsUpdatedInAShortTurnPaintInIt)
{
    qint64 paintedAfterMs = -1;
    m_second.onPaint = [&] { paintedAfterMs = m_sinceUpdateTurn.elapsed(); };
    updateThenRunInOneTurn({&m_first, &m_second}, 0);
    ASSERT_TRUE(loopUntil([&] { return !m_second.paintTurns.isEmpty(); }));
    if (paintedAfterMs >= PaintTurns::budgetMs)
        GTEST_SKIP() << "the machine held the turn up for " << paintedAfterMs << " ms";
    EXPECT_EQ(m_first.paintTurns, QList<int>{m_updateTurn});
    EXPECT_EQ(m_second.paintTurns, QList<int>{m_updateTurn});
}

TEST_F(PaintTurnsTest, WindowsUpdatedInALongTurnPaintEachInATurnOfItsOwnAfterIt)
{
    updateThenRunInOneTurn({&m_first, &m_second}, PaintTurns::budgetMs + 10);
    ASSERT_TRUE(loopUntil([&] { return !m_second.paintTurns.isEmpty(); }));
    ASSERT_EQ(m_first.paintTurns.size(), 1);
    ASSERT_EQ(m_second.paintTurns.size(), 1);
    EXPECT_GT(m_first.paintTurns.first(), m_updateTurn) << "not in the long turn";
    EXPECT_GT(m_second.paintTurns.first(), m_first.paintTurns.first()) << "one window per turn";
    EXPECT_FALSE(m_paintTurns.isPuttingOff(&m_first) || m_paintTurns.isPuttingOff(&m_second));
}

TEST_F(PaintTurnsTest, AWindowClosedWhileItsPaintWaitsIsLeftOut)
{
    QPointer<TurnNotingWindow> gone = new TurnNotingWindow(m_turn);
    gone->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(gone));
    QTest::qWait(20); // the paints of its first frame come and go: no sign says the last came
    // The first window paints in the turn after the long one; the second waits behind it.
    m_first.onPaint = [&] {
        EXPECT_TRUE(m_paintTurns.isPuttingOff(gone));
        delete gone;
    };
    updateThenRunInOneTurn({&m_first, gone, &m_second}, PaintTurns::budgetMs + 10);
    ASSERT_TRUE(loopUntil([&] { return !m_second.paintTurns.isEmpty(); }));
    EXPECT_TRUE(gone.isNull());
    EXPECT_EQ(m_first.paintTurns.size(), 1);
}

} // namespace
} // namespace brivel
