// SPDX-License-Identifier: MIT
#include "wish/WishBarModel.h"

#include "WishBarTestSession.h"
#include "WishTestRecipes.h"
#include "support/Await.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace brivel::test {
namespace {

class WishBarModelTest : public ::testing::Test
{
protected:
    // Wishes the session answers locally ("unsupported" from the idle fake), oldest first.
    void remember(const QStringList &wishes)
    {
        for (const QString &wish : wishes)
            await(m_parts.session->make(wish));
        ASSERT_EQ(m_parts.session->recentWishes(), wishes);
    }

    WishBarTestSession m_parts;
    WishBarModel m_model{*m_parts.session};
};

TEST_F(WishBarModelTest, RecallStepsUpToTheOldestAndDownPastTheNewest)
{
    remember({"a", "b", "c"});
    const struct
    {
        bool up;
        const char *text;
    } steps[] = {{true, "c"},  {true, "b"},  {true, "a"}, {true, "a"},
                 {false, "b"}, {false, "c"}, {false, ""}, {false, ""}};
    for (const auto &step : steps) {
        m_model.recall(step.up);
        EXPECT_EQ(m_model.text(), QString::fromUtf8(step.text));
    }
    EXPECT_EQ(m_model.recallIndex(), std::nullopt);
}

TEST_F(WishBarModelTest, RecallWithoutWishesKeepsAHalfTypedText)
{
    m_model.setText("half a wi");
    m_model.recall(true);
    m_model.recall(false);
    EXPECT_EQ(m_model.text(), "half a wi");
}

TEST_F(WishBarModelTest, EditingARecalledWishThenUpContinuesFromItsPlace)
{
    remember({"a", "b", "c"});
    m_model.recall(true);
    m_model.setText("c but bluer");
    m_model.recall(true);
    EXPECT_EQ(m_model.text(), "b");
}

TEST_F(WishBarModelTest, SubmitHandsTheTextAsTypedAndEmptiesTheField)
{
    remember({"a"});
    m_model.recall(true);
    m_model.setText("  make it snow ");
    m_model.submit();
    EXPECT_EQ(m_model.text(), "");
    EXPECT_EQ(m_model.recallIndex(), std::nullopt);
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_parts.interpreter.wishes.size() == 2; }));
    EXPECT_EQ(m_parts.interpreter.wishes.last(), "make it snow"); // trimmed by the session
    EXPECT_EQ(m_parts.session->recentWishes().last(), "make it snow");
}

TEST_F(WishBarModelTest, SubmitOfOnlySpacesKeepsThemAndStartsNothing)
{
    m_model.setText(" \n ");
    m_model.submit();
    QTest::qWait(20); // room for a wish to start, which it must not
    EXPECT_EQ(m_model.text(), " \n ");
    EXPECT_TRUE(m_parts.session->recentWishes().isEmpty());
    EXPECT_TRUE(m_parts.interpreter.wishes.isEmpty());
}

TEST_F(WishBarModelTest, TextAndFocusNotifyOnlyOnChange)
{
    QSignalSpy texts(&m_model, &WishBarModel::textChanged);
    QSignalSpy focus(&m_model, &WishBarModel::focusRequestChanged);
    m_model.setText("x");
    m_model.setText("x");
    m_model.setFocusRequest(1);
    m_model.setFocusRequest(1);
    EXPECT_EQ(texts.count(), 1);
    EXPECT_EQ(focus.count(), 1);
}

// Super+Z while the model still thinks: the plan that arrives afterwards is not staged and the
// undo's reply stays.
TEST_F(WishBarModelTest, UndoWhileThinkingDropsTheLaterPlan)
{
    m_parts.interpreter.holding = true;
    m_parts.interpreter.script.push_back(WishInterpretation{
        ResolvedWish::apply(ThemeRecipe::defaultRecipe()), QStringLiteral("Snow!"), {}});
    m_model.setText("make it snow");
    m_model.submit();
    ASSERT_EQ(m_parts.session->status().kind(), WishStatus::Kind::Thinking);
    const qint64 before = m_parts.session->wishGeneration();

    await(m_model.undoLastChange());
    EXPECT_EQ(m_parts.session->wishGeneration(), before + 1);
    EXPECT_EQ(m_parts.session->status(), WishStatus::replied("There's nothing to undo yet."));
    ASSERT_TRUE(m_parts.session->lastOutcome());
    EXPECT_EQ(m_parts.session->lastOutcome()->wish, "undo");

    m_parts.interpreter.release();
    QTest::qWait(20); // room for the late plan to be taken, which it must not
    EXPECT_EQ(m_parts.themes.staged.size(), 0);
    EXPECT_EQ(m_parts.session->status(), WishStatus::replied("There's nothing to undo yet."));
}

TEST_F(WishBarModelTest, NotNowKeepsTheStillPaintingOnlyWhileTheQuestionIsOpen)
{
    m_parts.session->setStatus(WishStatus::confirmingLife(LivingQuote{"Fjord", 0.4, false, 1}, {}));
    m_model.declineBringToLife();
    EXPECT_EQ(m_parts.session->status(), WishStatus::replied("Kept the still painting."));

    m_parts.session->setStatus(WishStatus::replied("Back to Fjord."));
    m_model.declineBringToLife();
    EXPECT_EQ(m_parts.session->status(), WishStatus::replied("Back to Fjord."));
}

TEST(WishBarModelProgress, BarsFillTowardsNinetyFivePercent)
{
    EXPECT_DOUBLE_EQ(WishBarModel::paintingProgress(0), 0);
    EXPECT_DOUBLE_EQ(WishBarModel::paintingProgress(10), 0.5);
    EXPECT_DOUBLE_EQ(WishBarModel::paintingProgress(19), 0.95);
    EXPECT_DOUBLE_EQ(WishBarModel::paintingProgress(600), 0.95);
    EXPECT_DOUBLE_EQ(WishBarModel::animatingProgress(71.25), 0.95);
    EXPECT_DOUBLE_EQ(WishBarModel::animatingProgress(37.5), 0.5);
    // A clock set back never gives a negative bar.
    EXPECT_DOUBLE_EQ(WishBarModel::paintingProgress(-3), 0);
}

TEST(WishBarModelTexts, HintsNameTheKeysAsThisDesktopDoes)
{
    EXPECT_EQ(WishBarModel::idleHint(false),
              "Return to wish · ↑ for recent · Ctrl+Z to undo · Esc to close");
    EXPECT_EQ(WishBarModel::idleHint(true),
              "Return to wish · ↑ for recent wishes · Ctrl+Alt+G opens the floating Zuda Rur");
    EXPECT_EQ(WishBarModel::recordingHint(),
              "Press the new shortcut (with Ctrl, Alt, or Super) · Esc to cancel");
}

} // namespace
} // namespace brivel::test
