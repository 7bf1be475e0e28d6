// SPDX-License-Identifier: MIT
#include "wish/WishBarView.h"

#include "WishBarTestSession.h"
#include "shortcuts/GlobalHotKey.h"
#include "support/Await.h"
#include "wish/WishBarModel.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace brivel::test {
namespace {

using namespace std::chrono_literals;

// Takes every shortcut.
class AcceptingRegistrar final : public HotKeyRegistering
{
public:
    HotKeyRegistrationResult registerShortcut(const HotKeyShortcut &) override
    {
        return HotKeyRegistrationResult::registered();
    }
    void unregister() override {}
};

class WishBarViewTest : public ::testing::Test
{
protected:
    WishBarView &view(bool isInline = false)
    {
        if (!m_view) {
            WishBarView::Options options;
            options.isInline = isInline;
            options.onSubmit = [this] { m_model.submit(); };
            m_view = std::make_unique<WishBarView>(m_model, &m_hotKey, m_parts.clock,
                                                   std::move(options));
            m_view->resize(660, 200);
        }
        return *m_view;
    }
    WishSession &session() { return *m_parts.session; }
    // The status row's buttons, after the replaced ones are gone.
    QList<QPushButton *> buttons()
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return view().findChildren<QPushButton *>();
    }

    WishBarTestSession m_parts;
    WishBarModel m_model{*m_parts.session};
    GlobalHotKey m_hotKey{HotKeyAction::wishBar(),
                          HotKeyShortcutStore(m_parts.defaults, HotKeyAction::wishBar()),
                          std::make_unique<AcceptingRegistrar>()};
    std::unique_ptr<WishBarView> m_view;
};

TEST_F(WishBarViewTest, IdleLineNamesTheVariantsKeysAndGivesWayToRecording)
{
    EXPECT_EQ(view().statusText(), WishBarModel::idleHint(false));
    session().setStatus(WishStatus::painting("Snow.", m_parts.clock.now()));
    m_hotKey.beginRecording();
    EXPECT_EQ(view().statusText(), WishBarModel::recordingHint());
    m_hotKey.cancelRecording();
    EXPECT_EQ(view().statusText(), "Brivel is painting… Snow.");
}

TEST_F(WishBarViewTest, InlineVariantHasItsOwnHintAndRecallsWithTheArrows)
{
    await(session().make("a"));
    await(session().make("b"));
    WishBarView &inlineView = view(true);
    session().dismiss();
    EXPECT_EQ(inlineView.statusText(), WishBarModel::idleHint(true));
    EXPECT_EQ(inlineView.controlsMenu(), nullptr);
    QTest::keyClick(inlineView.field(), Qt::Key_Up);
    QTest::keyClick(inlineView.field(), Qt::Key_Up);
    EXPECT_EQ(inlineView.field()->text(), "a");
    QTest::keyClick(inlineView.field(), Qt::Key_Down);
    EXPECT_EQ(m_model.text(), "b");
}

TEST_F(WishBarViewTest, FieldIsDisabledOnlyWhileTheSessionWorks)
{
    session().setStatus(WishStatus::thinking());
    EXPECT_FALSE(view().field()->isEnabled());
    EXPECT_EQ(view().statusText(), "Brivel is thinking…");
    session().setStatus(WishStatus::painting("Snow.", m_parts.clock.now()));
    EXPECT_TRUE(view().field()->isEnabled());
    session().setStatus(WishStatus::animating("Fjord", m_parts.clock.now()));
    EXPECT_FALSE(view().field()->isEnabled());
}

TEST_F(WishBarViewTest, FieldTakesTheFocusBackWhenTheReplyComes)
{
    view().show();
    view().field()->setFocus();
    session().setStatus(WishStatus::thinking());
    EXPECT_NE(view().focusWidget(), view().field());
    session().setStatus(WishStatus::painting("Snow.", m_parts.clock.now()));
    EXPECT_EQ(view().focusWidget(), view().field());

    // A control the user moved to keeps the focus.
    QPushButton other(&view());
    other.setFocusPolicy(Qt::StrongFocus);
    other.show();
    other.setFocus();
    session().setStatus(WishStatus::thinking());
    session().setStatus(WishStatus::painting("Snow.", m_parts.clock.now()));
    EXPECT_EQ(view().focusWidget(), &other);
}

TEST_F(WishBarViewTest, ProgressFollowsTheTimeSinceTheStatusBegan)
{
    session().setStatus(WishStatus::painting("Snow.", m_parts.clock.now()));
    m_parts.clock.advance(10s);
    EXPECT_DOUBLE_EQ(*view().progress(), 0.5);
    m_parts.clock.advance(9s);
    EXPECT_DOUBLE_EQ(*view().progress(), 0.95);
    session().setStatus(WishStatus::animating("Fjord", m_parts.clock.now()));
    m_parts.clock.advance(71250ms);
    EXPECT_DOUBLE_EQ(*view().progress(), 0.95);
    EXPECT_EQ(view().statusText(), "Bringing it to life… Fjord");
    session().setStatus(WishStatus::replied("Done."));
    EXPECT_EQ(view().progress(), std::nullopt);
}

TEST_F(WishBarViewTest, WorldChoiceButtonsShowNamesAsPlainTextAndChoose)
{
    m_parts.worlds.outcome = WorldApplyOutcome::applied("Salt & Pine", true);
    session().setStatus(WishStatus::choosingWorld(
        {{"w1", "Fjord", QStringLiteral("a fjord")}, {"w2", "Salt & Pine", std::nullopt}}));
    ASSERT_EQ(buttons().size(), 2);
    EXPECT_EQ(view().statusText(), "Which one?");
    EXPECT_EQ(buttons().at(1)->text(), "Salt && Pine");
    buttons().at(1)->click();
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return session().status().kind() == WishStatus::Kind::Replied; }));
    EXPECT_EQ(session().status().text(), "Back to Salt & Pine.");
    EXPECT_EQ(m_parts.worlds.appliedIDs, QStringList{"w2"});
}

TEST_F(WishBarViewTest, BringToLifeQuestionOffersDontAskOnlyForANewClip)
{
    session().setStatus(WishStatus::confirmingLife(LivingQuote{"Fjord", 0.4, false, 1.2}, {}));
    EXPECT_EQ(view().statusText(), "Bring Fjord to life? About $0.40 · $1.20 spent this month.");
    ASSERT_EQ(buttons().size(), 2);
    EXPECT_EQ(buttons().at(0)->text(), "Bring to Life");
    EXPECT_EQ(view().findChildren<QCheckBox *>().size(), 1);

    session().setStatus(WishStatus::confirmingLife(LivingQuote{"Fjord", 0, true, 0}, {"waves"}));
    ASSERT_EQ(buttons().size(), 2);
    EXPECT_TRUE(view().findChildren<QCheckBox *>().isEmpty());
    EXPECT_EQ(buttons().at(0)->text(), "Turn On");
    buttons().at(1)->click(); // Not Now
    EXPECT_EQ(session().status(), WishStatus::replied("Kept the still painting."));
}

TEST_F(WishBarViewTest, ResetItemIsDisabledAtTheDefaultShortcut)
{
    QMenu *menu = view().controlsMenu();
    ASSERT_NE(menu, nullptr);
    auto resetItem = [&] { return menu->findChild<QAction *>("resetShortcut"); };
    ASSERT_NE(resetItem(), nullptr);
    EXPECT_EQ(resetItem()->text(), "Reset to Ctrl+Alt+G");
    EXPECT_FALSE(resetItem()->isEnabled());

    m_hotKey.setShortcut({40, HotKeyShortcut::controlKey | HotKeyShortcut::optionKey, "K"});
    EXPECT_TRUE(resetItem()->isEnabled());
    resetItem()->trigger();
    EXPECT_EQ(m_hotKey.shortcut(), HotKeyAction::wishBar().defaultShortcut);
}

TEST_F(WishBarViewTest, ReturnSubmitsAndFailuresAndNoticesShow)
{
    QTest::keyClicks(view().field(), "make it snow");
    EXPECT_EQ(m_model.text(), "make it snow");
    QTest::keyClick(view().field(), Qt::Key_Return);
    EXPECT_EQ(m_model.text(), "");
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_parts.interpreter.wishes.size() == 1; }));

    session().setStatus(WishStatus::failed("Sign in to Brivel to make wishes."));
    EXPECT_EQ(view().statusText(), "Sign in to Brivel to make wishes.");
}

} // namespace
} // namespace brivel::test
