// SPDX-License-Identifier: MIT
#include "ui/CaretBlinkTimeout.h"

#include <QGuiApplication>
#include <QLineEdit>
#include <QStyleHints>
#include <QTest>

#include <gtest/gtest.h>

namespace brivel {
namespace {

// How much of the field is drawn in the caret's dark colour.
int darkPixels(QLineEdit &field)
{
    const QImage picture = field.grab().toImage();
    int dark = 0;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x)
            dark += qGray(picture.pixel(x, y)) < 80;
    }
    return dark;
}

class CaretBlinkTimeoutTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_systemFlashTime = QGuiApplication::styleHints()->cursorFlashTime();
        QGuiApplication::styleHints()->setCursorFlashTime(200);
        m_field.show();
        m_field.activateWindow();
        m_field.setFocus();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&m_field));
    }
    void TearDown() override
    {
        QGuiApplication::styleHints()->setCursorFlashTime(m_systemFlashTime);
    }

    QLineEdit m_field;
    int m_systemFlashTime = 0;
};

TEST_F(CaretBlinkTimeoutTest, CaretStaysShownAfterQuietSpellAndBlinksAgainOnInput)
{
    // A quiet spell long enough for a loaded machine's event loop to show a few blinks in it.
    CaretBlinkTimeout timeout(std::chrono::milliseconds(1500));
    // Blinking at first: the caret is drawn, then not.
    QSet<int> seen;
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            seen.insert(darkPixels(m_field));
            return seen.size() >= 2;
        },
        1400));
    EXPECT_EQ(seen.size(), 2);

    ASSERT_TRUE(QTest::qWaitFor([&] { return !timeout.isBlinking(); }, 4000));
    const int shown = darkPixels(m_field);
    EXPECT_GT(shown, 0) << "the caret stops in its shown state";
    for (int i = 0; i < 5; ++i) {
        QTest::qWait(60); // more than one blink's time: room for a blink, which must not come
        EXPECT_EQ(darkPixels(m_field), shown);
    }

    // Typing brings the blink back at the system's pace, and with it the next quiet spell.
    QTest::keyClick(&m_field, Qt::Key_A);
    EXPECT_TRUE(timeout.isBlinking());
    EXPECT_EQ(QGuiApplication::styleHints()->cursorFlashTime(), 200);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !timeout.isBlinking(); }, 4000));
    // So does a click.
    QTest::mouseClick(&m_field, Qt::LeftButton);
    EXPECT_TRUE(timeout.isBlinking());
}

TEST_F(CaretBlinkTimeoutTest, SystemWithoutBlinkingIsLeftAlone)
{
    QGuiApplication::styleHints()->setCursorFlashTime(0);
    CaretBlinkTimeout timeout(std::chrono::milliseconds(50));
    QTest::keyClick(&m_field, Qt::Key_A);
    QTest::qWait(100); // past the quiet spell: room for a change of the blink, which must not come
    QTest::keyClick(&m_field, Qt::Key_B);
    EXPECT_EQ(QGuiApplication::styleHints()->cursorFlashTime(), 0);
}

TEST_F(CaretBlinkTimeoutTest, EndingWatcherGivesTheSystemBlinkBack)
{
    {
        CaretBlinkTimeout timeout(std::chrono::milliseconds(50));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !timeout.isBlinking(); }, 4000));
    }
    EXPECT_EQ(QGuiApplication::styleHints()->cursorFlashTime(), 200);
}

} // namespace
} // namespace brivel
