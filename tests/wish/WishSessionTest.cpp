// SPDX-License-Identifier: MIT
#include "wish/WishSession.h"

#include "WishSessionFakes.h"
#include "WishTestRecipes.h"
#include "foundation/Preferences.h"
#include "recipe/DockStyleMapping.h"
#include "support/Await.h"
#include "support/FakeClock.h"
#include "support/FakeSleeper.h"
#include "support/LogCapture.h"
#include "support/TestHome.h"
#include "look/AppIconStylePreference.h"

#include <gtest/gtest.h>

#include <memory>

namespace brivel::test {
namespace {

using namespace std::chrono_literals;
using namespace Qt::StringLiterals;

const QString kSessionCapabilityText = QStringLiteral(
    "I can restyle your desktop: wallpaper, colors, fonts, icons, the clock, and gentle effects.");
const QString kSessionOfflineText = QStringLiteral(
    "Couldn't reach the model; check the connection. Nothing changed.");

WishInterpretation plannedLook(const ThemeRecipe &recipe, const QString &reply = {})
{
    WishStats stats;
    stats.action = WishAction::ApplyTheme;
    return {ResolvedWish::apply(recipe), reply, stats};
}

WishInterpretation plannedReply(const QString &reply)
{
    return {ResolvedWish::unsupported(), reply, FakeWishInterpreter::unsupportedStats()};
}

WishInterpreterError networkFailure()
{
    return WishInterpreterError::api(AnthropicError::network(QStringLiteral("offline")));
}

class WishSessionTest : public ::testing::Test
{
protected:
    WishSessionTest()
        : m_defaults(m_home.configHome() + QStringLiteral("/Brivel/defaults.json"))
        , m_livingSettings(m_defaults)
        , m_themes(ThemeRecipe::defaultRecipe())
        , m_living(m_livingSettings)
        , m_iconStyle(m_defaults)
    {
    }

    WishSession &session(bool withWorlds = true, bool withLiving = true)
    {
        if (!m_session) {
            WishSession::Collaborators parts;
            parts.interpreter = &m_interpreter;
            parts.themes = &m_themes;
            parts.worlds = withWorlds ? &m_worlds : nullptr;
            parts.living = withLiving ? &m_living : nullptr;
            parts.iconStyle = &m_iconStyle;
            parts.sleeper = &m_sleeper;
            parts.clock = &m_clock;
            m_session = std::make_unique<WishSession>(parts);
            QObject::connect(m_session.get(), &WishSession::statusChanged,
                             [this](const WishStatus &status) { m_statuses.append(status); });
        }
        return *m_session;
    }

    void make(const QString &wish) { await(session().make(wish)); }
    QString statusText() const { return m_session->status().text(); }
    WishStatus::Kind statusKind() const { return m_session->status().kind(); }
    QList<WishStatus::Kind> statusKinds() const
    {
        QList<WishStatus::Kind> kinds;
        for (const WishStatus &status : m_statuses)
            kinds.append(status.kind());
        return kinds;
    }

    TestHome m_home;
    Preferences m_defaults;
    LivingWorldSettings m_livingSettings;
    FakeClock m_clock;
    FakeSleeper m_sleeper{&m_clock};
    FakeWishInterpreter m_interpreter;
    FakeThemes m_themes;
    FakeWorldDirectory m_worlds;
    FakeLivingDirector m_living;
    AppIconStylePreference m_iconStyle;
    LogCapture m_log;
    QList<WishStatus> m_statuses;
    std::unique_ptr<WishSession> m_session;
};

TEST_F(WishSessionTest, BlankWishesChangeNothingAndRecentWishesKeepTheLastTwentyDistinct)
{
    make(QStringLiteral("  \n\t "));
    EXPECT_TRUE(session().recentWishes().isEmpty());
    EXPECT_TRUE(m_interpreter.wishes.isEmpty());
    EXPECT_EQ(statusKind(), WishStatus::Kind::Idle);
    EXPECT_EQ(session().wishGeneration(), 0);
    EXPECT_FALSE(session().lastOutcome());

    for (int i = 1; i <= 21; ++i)
        make(QStringLiteral("wish %1").arg(i));
    ASSERT_EQ(session().recentWishes().size(), 20);
    EXPECT_EQ(session().recentWishes().first(), QStringLiteral("wish 2"));
    EXPECT_EQ(session().recentWishes().last(), QStringLiteral("wish 21"));

    make(QStringLiteral("  wish 5 "));
    EXPECT_EQ(session().recentWishes().size(), 20);
    EXPECT_EQ(session().recentWishes().last(), QStringLiteral("wish 5"));
    EXPECT_EQ(session().recentWishes().count(QStringLiteral("wish 5")), 1);
}

TEST_F(WishSessionTest, WishesWhileThinkingOrAnimatingLeaveNoTrace)
{
    m_interpreter.holding = true;
    QCoro::Task<> first = session().make(QStringLiteral("a cabin"));
    ASSERT_EQ(statusKind(), WishStatus::Kind::Thinking);
    make(QStringLiteral("a beach"));
    EXPECT_EQ(session().recentWishes(), QStringList{QStringLiteral("a cabin")});
    EXPECT_EQ(m_interpreter.wishes.size(), 1);
    m_interpreter.release();
    await(std::move(first));

    session().setStatus(WishStatus::animating(QStringLiteral("Fjord"), m_clock.now()));
    make(QStringLiteral("undo"));
    EXPECT_EQ(statusKind(), WishStatus::Kind::Animating);
    EXPECT_EQ(session().recentWishes().size(), 1);
}

struct LocalCase
{
    const char *name;
    int looksBefore; // new looks staged before the wish
    const char *wish;
    const char *reply;
    bool changed;
    const char *logged;
};

class WishSessionLocal
    : public WishSessionTest
    , public ::testing::WithParamInterface<LocalCase>
{};

TEST_P(WishSessionLocal, AnswersAndRecordsEachCommand)
{
    const LocalCase &c = GetParam();
    for (int i = 0; i < c.looksBefore; ++i)
        await(m_themes.stageWorld(wishTestRecipe(), QStringLiteral("cabin")));
    m_log.clear();

    make(QString::fromUtf8(c.wish));

    EXPECT_EQ(statusKind(), WishStatus::Kind::Replied);
    EXPECT_EQ(statusText(), QString::fromUtf8(c.reply));
    ASSERT_TRUE(session().lastOutcome());
    const WishOutcome &outcome = *session().lastOutcome();
    EXPECT_EQ(outcome.route, WishOutcome::Route::Local);
    EXPECT_EQ(outcome.reply, QString::fromUtf8(c.reply));
    EXPECT_EQ(outcome.changedTheme, c.changed);
    EXPECT_FALSE(outcome.stats);
    EXPECT_EQ(outcome.art, ArtPaintResult::notNeeded());
    EXPECT_TRUE(m_interpreter.wishes.isEmpty());
    // A moved world has its cached art brought back, never a new painting.
    EXPECT_EQ(m_themes.paintRequests, c.changed ? QList<bool>{false} : QList<bool>{});
    EXPECT_TRUE(m_log.contains(QString::fromUtf8(c.logged), QStringLiteral("WishInterpreter")));
}

INSTANTIATE_TEST_SUITE_P(
    Commands, WishSessionLocal,
    ::testing::Values(LocalCase{"undo_nothing", 0, "undo", "There's nothing to undo yet.", false,
                                "Wish handled via local: undo, changed: false"},
                      LocalCase{"undo_moves", 1, "Undo!", "Back to the previous look.", true,
                                "Wish handled via local: undo, changed: true"},
                      LocalCase{"redo_nothing", 1, "redo", "There's nothing to redo.", false,
                                "Wish handled via local: undo, changed: false"},
                      LocalCase{"reset_first_world", 0, "reset",
                                "Your desktop is already in its original look.", false,
                                "Wish handled via local: reset, changed: false"},
                      LocalCase{"reset_moves", 1, "reset", "Back to your original desktop.", true,
                                "Wish handled via local: reset, changed: true"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(WishSessionTest, UnsupportedPlansAnswerWithTheirReplyOrTheCapabilityText)
{
    m_interpreter.script = {plannedReply({}), plannedReply(QStringLiteral("I only do desktops."))};
    make(QStringLiteral("book a flight"));
    EXPECT_EQ(session().status(), WishStatus::replied(kSessionCapabilityText));
    EXPECT_TRUE(m_log.contains(u"Wish handled via model: unsupported, changed: false"_s));
    make(QStringLiteral("order pizza"));
    EXPECT_EQ(session().status(), WishStatus::replied(QStringLiteral("I only do desktops.")));
    EXPECT_EQ(session().lastOutcome()->route, WishOutcome::Route::Model);
    EXPECT_EQ(session().lastOutcome()->stats, FakeWishInterpreter::unsupportedStats());
}

TEST_F(WishSessionTest, ANewLookIsStagedPaintedAndAnnounced)
{
    m_iconStyle.setStyle(DockAppIconStyle::Tinted);
    ThemeRecipe look = wishTestRecipe();
    look.dock->appIcons.reset();
    m_interpreter.script = {plannedLook(look)};
    ArtStats art;
    art.cacheHit = true;
    m_themes.paintResult = ArtPaintResult::painted(art);
    const QString wish = QStringLiteral("a cabin with a sign saying \"Hello Snow\"");

    make(wish);

    ASSERT_EQ(m_themes.staged.size(), 1);
    const ThemeRecipe &staged = m_themes.staged.first();
    ASSERT_TRUE(staged.art->requiredText);
    ASSERT_EQ(staged.art->requiredText->size(), 1);
    EXPECT_EQ(staged.art->requiredText->first().text, QStringLiteral("Hello Snow"));
    ASSERT_TRUE(staged.dock->appIcons);
    DockAppIcons expected = resolvedAppIcons(look);
    expected.style = DockAppIconStyle::Tinted;
    EXPECT_EQ(*staged.dock->appIcons, expected);

    EXPECT_EQ(statusKinds(),
              (QList<WishStatus::Kind>{WishStatus::Kind::Thinking, WishStatus::Kind::Replied,
                                       WishStatus::Kind::Painting, WishStatus::Kind::Replied}));
    // Without a reply of its own the plan is announced by the world's name.
    EXPECT_EQ(session().status(), WishStatus::replied(QStringLiteral("Ember Cabin")));
    EXPECT_EQ(m_statuses[2], WishStatus::painting(QStringLiteral("Ember Cabin"), m_clock.now()));
    EXPECT_EQ(m_themes.paintRequests, QList<bool>{true});
    EXPECT_TRUE(m_themes.explicitApplyPending());
    EXPECT_EQ(m_themes.saves, 1);
    EXPECT_TRUE(m_log.contains(u"Wish handled via model: applyTheme, changed: true"_s));
    EXPECT_TRUE(m_log.contains(QStringLiteral("Look painted: ")));
    ASSERT_TRUE(session().lastOutcome());
    EXPECT_EQ(session().lastOutcome()->art, ArtPaintResult::painted(art));
    EXPECT_TRUE(session().lastOutcome()->changedTheme);
}

// A reply speaks of its world: once another world comes on screen by other means it goes.
TEST_F(WishSessionTest, AReplyGoesWhenAnotherWorldComesOnScreen)
{
    m_interpreter.script = {plannedLook(wishTestRecipe())};
    m_themes.paintResult = ArtPaintResult::painted(ArtStats());
    make(QStringLiteral("a cabin"));
    ASSERT_EQ(statusKind(), WishStatus::Kind::Replied);

    session().noteHistoryChanged(); // the same world: the artwork came in
    EXPECT_EQ(statusKind(), WishStatus::Kind::Replied);
    await(m_themes.undo());
    session().noteHistoryChanged();
    EXPECT_EQ(statusKind(), WishStatus::Kind::Idle);
}

TEST_F(WishSessionTest, ARecipeWithItsOwnIconLookOrAFailedPaintingKeepsWhatItHas)
{
    const ThemeRecipe look = wishTestRecipe(); // its dock sets tinted sepia 0.3
    m_interpreter.script = {plannedLook(look, QStringLiteral("Snow falls."))};
    m_themes.paintResult = ArtPaintResult::failed(ImageGenerationError::rejected({}));
    make(QStringLiteral("a cabin"));
    EXPECT_EQ(m_themes.staged.first().dock->appIcons, look.dock->appIcons);
    EXPECT_EQ(session().status(),
              WishStatus::replied(u"The painter declined that one. Kept the colors and fonts."_s));
    EXPECT_EQ(m_themes.saves, 1); // the world is kept with its colours and fonts
    EXPECT_EQ(session().lastOutcome()->reply, QStringLiteral("Snow falls."));
}

TEST_F(WishSessionTest, PaintingsThatCouldNotBeKeptAreSaidSoNotAnnouncedAsAllWell)
{
    m_interpreter.script = {plannedLook(wishTestRecipe(), QStringLiteral("Snow falls."))};
    m_themes.paintResult = ArtPaintResult::painted(ArtStats(),
                                                   QStringLiteral("No space left on device"));
    make(QStringLiteral("a cabin"));
    EXPECT_EQ(session().status(),
              WishStatus::replied(
                  u"Painted, but this computer couldn’t keep the paintings (No space left on "
                  u"device): they show until Brivel quits."_s));
    EXPECT_EQ(m_themes.saves, 1);
}

TEST_F(WishSessionTest, TransientFailuresRepeatAfter30And120And600SecondsThenStop)
{
    m_sleeper.setHolding(true);
    m_interpreter.script = {networkFailure(), networkFailure(), networkFailure(), networkFailure()};

    make(QStringLiteral("a cabin"));
    const QString firstText = kSessionOfflineText + u" Trying again in 30 seconds."_s;
    EXPECT_EQ(session().status(), WishStatus::failed(firstText));
    ASSERT_TRUE(session().lastOutcome());
    EXPECT_EQ(session().lastOutcome()->error, networkFailure());
    EXPECT_FALSE(session().lastOutcome()->action);
    EXPECT_EQ(session().lastOutcome()->reply, firstText);
    // Each failure says when the wish goes again, and the last that it does not.
    const QStringList after{u" Trying again in 2 minutes."_s, u" Trying again in 10 minutes."_s,
                            QString()};
    for (int repeat = 0; repeat < 3; ++repeat) {
        m_sleeper.releaseAll();
        EXPECT_EQ(session().status(), WishStatus::failed(kSessionOfflineText + after.at(repeat)));
    }

    EXPECT_EQ(m_interpreter.wishes.size(), 4);
    EXPECT_EQ(m_sleeper.requested(), (QList<std::chrono::milliseconds>{30s, 120s, 600s}));
    EXPECT_EQ(m_sleeper.pendingCount(), 0);
    EXPECT_EQ(session().recentWishes(), QStringList{QStringLiteral("a cabin")});
}

TEST_F(WishSessionTest, AWishMadeWhileARepeatThinksReplacesIt)
{
    m_sleeper.setHolding(true);
    m_interpreter.script = {networkFailure(), networkFailure(), plannedLook(wishTestRecipe())};
    make(QStringLiteral("a cabin"));
    ASSERT_EQ(m_sleeper.pendingCount(), 1);
    EXPECT_TRUE(session().acceptsWish());

    // The repeat waits for the model; the field stays open and the user's next wish is taken.
    m_interpreter.holding = true;
    m_sleeper.releaseAll();
    ASSERT_EQ(statusKind(), WishStatus::Kind::Thinking);
    EXPECT_TRUE(session().isRepeating());
    EXPECT_TRUE(session().acceptsWish());
    QCoro::Task<> newer = session().make(QStringLiteral("a beach"));
    EXPECT_EQ(m_interpreter.wishes, (QStringList{u"a cabin"_s, u"a cabin"_s, u"a beach"_s}));
    EXPECT_FALSE(session().isRepeating());
    EXPECT_FALSE(session().acceptsWish()) << "the user's own wish is not replaced";
    make(QStringLiteral("a forest"));
    EXPECT_EQ(m_interpreter.wishes.size(), 3);

    // The repeat's failure comes back first: it is recorded, says nothing and repeats nothing.
    m_interpreter.holding = false;
    m_interpreter.release();
    await(std::move(newer));
    EXPECT_EQ(session().status(), WishStatus::replied(wishTestRecipe().name));
    EXPECT_EQ(m_sleeper.pendingCount(), 0);
    EXPECT_EQ(m_themes.staged.size(), 1);
    EXPECT_EQ(session().recentWishes(), (QStringList{u"a cabin"_s, u"a beach"_s}));
}

TEST_F(WishSessionTest, AnotherWishOrTheSessionGoingAwayCancelsThePendingRepeat)
{
    m_sleeper.setHolding(true);
    m_interpreter.script = {networkFailure(), networkFailure()};
    make(QStringLiteral("a cabin"));
    ASSERT_EQ(m_sleeper.pendingCount(), 1);
    make(QStringLiteral("undo"));
    EXPECT_EQ(m_sleeper.pendingCount(), 0);
    m_sleeper.releaseAll();
    EXPECT_EQ(m_interpreter.wishes.size(), 1);

    make(QStringLiteral("a beach"));
    ASSERT_EQ(m_sleeper.pendingCount(), 1);
    m_session.reset();
    EXPECT_EQ(m_sleeper.pendingCount(), 0);
    EXPECT_EQ(m_interpreter.wishes.size(), 2); // nothing was sent at the end
}

TEST_F(WishSessionTest, InterpreterFailuresAnswerTheirTextAndOnlyTransientOnesRepeat)
{
    struct FailureCase
    {
        WishInterpreterError error;
        QString text;
        bool repeats;
    };
    const QList<FailureCase> cases{
        {WishInterpreterError::refused(),
         u"I can't help with that one, but I'd love to restyle your desktop."_s, false},
        {WishInterpreterError::invalidOutput(QStringLiteral("no tool call")),
         u"I couldn't quite picture that. Nothing changed. Try saying it another way?"_s, false},
        {WishInterpreterError::api(AnthropicError::missingAPIKey()),
         QStringLiteral("Sign in to Brivel to make wishes."), false},
        {WishInterpreterError::api(AnthropicError::invalidRequest(400, QStringLiteral("bad"))),
         QStringLiteral("Something went wrong. Nothing changed."), false},
        {WishInterpreterError::api(AnthropicError::invalidResponse(QStringLiteral("?"))),
         u"The model's answer couldn't be read. Nothing changed. Try again?"_s, false},
        {WishInterpreterError::api(AnthropicError::timeout()),
         u"The model took too long to answer. Nothing changed. Trying again in 30 seconds."_s,
         true},
        {networkFailure(), kSessionOfflineText + u" Trying again in 30 seconds."_s, true},
        {WishInterpreterError::api(AnthropicError::rateLimited(std::nullopt)),
         u"The model has too many requests right now. Nothing changed. Trying again in 30 "
         u"seconds."_s,
         true},
        {WishInterpreterError::api(AnthropicError::server(502, u"bad gateway"_s)),
         u"The model's service had a problem. Nothing changed. Trying again in 30 seconds."_s,
         true},
        {WishInterpreterError::api(AnthropicError::overloaded()),
         u"The model is overloaded right now. Nothing changed. Trying again in 30 seconds."_s,
         true},
    };
    m_sleeper.setHolding(true);
    for (const FailureCase &c : cases) {
        SCOPED_TRACE(c.error.what());
        const qsizetype pausesBefore = m_sleeper.requested().size();
        m_interpreter.script = {c.error};
        make(QStringLiteral("wish %1").arg(pausesBefore + m_interpreter.wishes.size()));
        EXPECT_EQ(session().status(), WishStatus::failed(c.text));
        EXPECT_EQ(m_sleeper.requested().size() - pausesBefore, c.repeats ? 1 : 0);
    }
}

TEST_F(WishSessionTest, SeveralMatchingWorldsOpenAChoiceAndPickingOneBringsItBack)
{
    m_interpreter.script = {
        {WishInterpretation{ResolvedWish::applyWorld(QStringLiteral("fjord")), {}, {}}}};
    m_worlds.found = QList<WorldChoice>{{QStringLiteral("w1"), QStringLiteral("Fjord"), {}},
                                        {QStringLiteral("w2"), QStringLiteral("Fjord Night"), {}}};
    m_worlds.outcome = WorldApplyOutcome::applied(QStringLiteral("Fjord"), false);

    make(QStringLiteral("back to the fjord"));
    EXPECT_EQ(session().status(),
              WishStatus::choosingWorld(std::get<QList<WorldChoice>>(m_worlds.found)));
    EXPECT_EQ(m_worlds.queries, QStringList{QStringLiteral("fjord")});
    ASSERT_TRUE(session().lastOutcome());
    EXPECT_EQ(session().lastOutcome()->action, WishAction::ApplyWorld);
    EXPECT_EQ(session().lastOutcome()->reply, QString());
    EXPECT_FALSE(m_log.contains(QStringLiteral("Wish handled via")));

    await(session().chooseWorld(QStringLiteral("w1")));
    EXPECT_EQ(m_worlds.appliedIDs, QStringList{QStringLiteral("w1")});
    EXPECT_EQ(session().status(),
              WishStatus::replied(QStringLiteral(
                  "Back to Fjord. Its painting isn't saved anymore; choose Repaint in My "
                  "Worlds to paint it again.")));
    EXPECT_EQ(m_themes.paintRequests, QList<bool>{false});
    EXPECT_FALSE(m_log.contains(QStringLiteral("Wish handled via")));
}

TEST_F(WishSessionTest, OneMatchingWorldIsAppliedAndNoMatchOrNoLibraryAnswersNotFound)
{
    m_worlds.savedSummaries = {{QStringLiteral("Fjord"), QStringLiteral("a fjord")}};
    m_worlds.found = WorldChoice{QStringLiteral("w1"), QStringLiteral("Fjord"), {}};
    m_worlds.outcome = WorldApplyOutcome::applied(QStringLiteral("Fjord"), true);
    const WishInterpretation back{ResolvedWish::applyWorld(QStringLiteral("fjord")), {}, {}};
    m_interpreter.script = {back, back};

    make(QStringLiteral("the fjord again"));
    EXPECT_EQ(m_interpreter.worldsSeen, m_worlds.savedSummaries);
    EXPECT_EQ(session().status(), WishStatus::replied(QStringLiteral("Back to Fjord.")));
    EXPECT_TRUE(m_log.contains(u"Wish handled via model: applyWorld, changed: true"_s));

    m_worlds.found = std::monostate();
    make(QStringLiteral("the moon base"));
    EXPECT_EQ(session().status(), WishStatus::replied(QStringLiteral(
                                      "I couldn't find a world like that in My Worlds.")));
    EXPECT_FALSE(session().lastOutcome()->changedTheme);
}

TEST_F(WishSessionTest, BringToLifeWithoutADirectorOrWhenUnavailableExplains)
{
    session(true, false);
    make(QStringLiteral("bring it to life"));
    EXPECT_EQ(session().status(), WishStatus::replied(kSessionCapabilityText));
    ASSERT_TRUE(session().lastOutcome());
    EXPECT_EQ(session().lastOutcome()->action, WishAction::BringToLife);
    EXPECT_FALSE(m_log.contains(QStringLiteral("Wish handled via")));
    await(session().confirmBringToLife(false)); // nothing is open, nothing happens
    EXPECT_EQ(statusKind(), WishStatus::Kind::Replied);

    m_session.reset();
    m_living.answer = LivingUnavailable{LivingUnavailable::Reason::NotPainted};
    make(QStringLiteral("animate it"));
    EXPECT_EQ(session().status(), WishStatus::replied(QStringLiteral(
                                      "Only painted worlds can come to life. Wish for a painted "
                                      "look first.")));
}

TEST_F(WishSessionTest, AnUncachedClipAsksFirstUnlessTheQuestionIsOff)
{
    const LivingQuote quote{QStringLiteral("Fjord"), 0.4, false, 1.2};
    m_living.answer = quote;
    make(QStringLiteral("bring it to life"));
    EXPECT_EQ(session().status(), WishStatus::confirmingLife(quote, std::nullopt));
    EXPECT_TRUE(m_living.runHints.isEmpty());

    m_living.holdingRun = true;
    QCoro::Task<> run = session().confirmBringToLife(true);
    EXPECT_EQ(session().status(), WishStatus::animating(QStringLiteral("Fjord"), m_clock.now()));
    EXPECT_FALSE(m_livingSettings.asksBeforeSpending());
    m_living.releaseRun();
    await(std::move(run));
    EXPECT_EQ(session().status(), WishStatus::replied(QStringLiteral("It's alive.")));

    // With the question off the same wish goes straight on.
    m_statuses.clear();
    m_living.holdingRun = false;
    make(QStringLiteral("make the waves gently move"));
    EXPECT_EQ(statusKinds(),
              (QList<WishStatus::Kind>{WishStatus::Kind::ConfirmingLife,
                                       WishStatus::Kind::Animating, WishStatus::Kind::Replied}));
    EXPECT_EQ(m_living.runHints.last(), QStringLiteral("make the waves gently move"));
}

TEST_F(WishSessionTest, ACachedClipWithoutAHintStartsAtOnceWithoutAQuestion)
{
    const LivingQuote quote{QStringLiteral("Fjord"), 0, true, 0};
    m_living.answer = quote;
    make(QStringLiteral("bring it to life"));
    EXPECT_EQ(statusKinds(), QList<WishStatus::Kind>{WishStatus::Kind::Replied});
    EXPECT_EQ(m_living.runHints, (QList<std::optional<QString>>{std::nullopt}));

    make(QStringLiteral("make the waves gently move"));
    EXPECT_EQ(session().status(),
              WishStatus::confirmingLife(quote, QStringLiteral("make the waves gently move")));
}

TEST_F(WishSessionTest, AnUndoWhileTheModelThinksKeepsTheLaterPlanOffScreen)
{
    await(m_themes.stageWorld(wishTestRecipe(), QStringLiteral("cabin")));
    m_interpreter.holding = true;
    m_interpreter.script = {plannedLook(wishTestRecipe(), QStringLiteral("Snow."))};
    QCoro::Task<> wish = session().make(QStringLiteral("a snowy cabin"));
    ASSERT_EQ(statusKind(), WishStatus::Kind::Thinking);

    session().raiseWishGeneration();
    await(session().apply(ResolvedWish::undo(), QStringLiteral("undo"), std::nullopt,
                          WishOutcome::Route::Local, std::nullopt));
    EXPECT_EQ(session().status(), WishStatus::replied(u"Back to the previous look."_s));
    m_interpreter.release();
    await(std::move(wish));

    EXPECT_EQ(m_themes.staged.size(), 1); // only the look staged before the wish
    EXPECT_EQ(m_themes.history().currentIndex, 0);
    EXPECT_EQ(session().status(), WishStatus::replied(u"Back to the previous look."_s));
    ASSERT_TRUE(session().lastOutcome());
    EXPECT_EQ(session().lastOutcome()->wish, QStringLiteral("a snowy cabin"));
    EXPECT_FALSE(session().lastOutcome()->changedTheme);
    EXPECT_TRUE(m_log.contains(u"Wish handled via model: applyTheme, changed: false"_s));
}

TEST_F(WishSessionTest, ALateFailureWritesNoStatusAndSchedulesNoRepeat)
{
    m_sleeper.setHolding(true);
    m_interpreter.holding = true;
    m_interpreter.script = {networkFailure()};
    m_worlds.outcome = WorldApplyOutcome::applied(QStringLiteral("Fjord"), true);
    QCoro::Task<> wish = session().make(QStringLiteral("a snowy cabin"));
    await(session().chooseWorld(QStringLiteral("w1")));
    m_interpreter.release();
    await(std::move(wish));

    EXPECT_EQ(session().status(), WishStatus::replied(QStringLiteral("Back to Fjord.")));
    EXPECT_TRUE(m_sleeper.requested().isEmpty());
    EXPECT_EQ(session().lastOutcome()->error, networkFailure());
}

TEST_F(WishSessionTest, APaintingEndingAfterANewerWishLeavesTheNewerStatus)
{
    m_themes.holdingPainting = true;
    m_interpreter.script = {plannedLook(wishTestRecipe(), QStringLiteral("Snow.")),
                            plannedReply(QStringLiteral("Only desktops."))};
    QCoro::Task<> first = session().make(QStringLiteral("a snowy cabin"));
    ASSERT_EQ(session().status(), WishStatus::painting(QStringLiteral("Snow."), m_clock.now()));

    make(QStringLiteral("book a flight")); // painting does not block a new wish
    EXPECT_EQ(session().status(), WishStatus::replied(QStringLiteral("Only desktops.")));
    m_themes.releasePainting();
    await(std::move(first));
    EXPECT_EQ(session().status(), WishStatus::replied(QStringLiteral("Only desktops.")));
    EXPECT_EQ(m_themes.saves, 1);
}

TEST_F(WishSessionTest, APortraitUnusedByTheWishIsDroppedWithAnExplanation)
{
    const PersonPortrait portrait{QByteArray("jpeg"), PortraitRole::Hero};
    m_themes.setPendingPortrait(portrait);
    await(session().make(QStringLiteral("undo"), portrait));
    EXPECT_EQ(session().status(),
              WishStatus::replied(QStringLiteral(
                  "Zir Oz Ar Ur paints you into a new world. This wish changed the one on "
                  "screen, so your photo wasn't used.")));
    EXPECT_FALSE(m_themes.pendingPortrait());

    m_interpreter.script = {plannedLook(wishTestRecipe())};
    await(session().make(QStringLiteral("me in a cabin"), portrait));
    EXPECT_EQ(m_themes.pendingPortrait(), portrait);
    EXPECT_EQ(session().status(), WishStatus::replied(QStringLiteral("Ember Cabin")));
}

TEST_F(WishSessionTest, APortraitWishTheCheckRefusesEndsWithItsMessageAlone)
{
    const PersonPortrait portrait{QByteArray("jpeg"), PortraitRole::Hero};
    m_interpreter.script = {plannedLook(wishTestRecipe())};
    await(session().make(QStringLiteral("me on the Dead Sea"), portrait));
    EXPECT_EQ(
        session().status(),
        WishStatus::failed(QStringLiteral(
            "Zir Oz Ar Ur won't paint you hurt. Try another moment, or turn Zir Oz Ar Ur off.")));
    EXPECT_TRUE(session().recentWishes().isEmpty());
    EXPECT_FALSE(m_themes.pendingPortrait());

    // Without the photo the same words are an ordinary wish.
    await(session().make(QStringLiteral("me on the Dead Sea"), std::nullopt));
    EXPECT_EQ(session().status(), WishStatus::replied(QStringLiteral("Ember Cabin")));
}

TEST_F(WishSessionTest, DismissClearsOnlyFinishedStatuses)
{
    const QList<std::pair<WishStatus, bool>> cases{
        {WishStatus::replied(QStringLiteral("ok")), true},
        {WishStatus::failed(QStringLiteral("no")), true},
        {WishStatus::choosingWorld({}), true},
        {WishStatus::thinking(), false},
        {WishStatus::painting(QStringLiteral("p"), m_clock.now()), false},
        {WishStatus::confirmingLife(LivingQuote{}, std::nullopt), false},
        {WishStatus::animating(QStringLiteral("Fjord"), m_clock.now()), false},
    };
    for (const auto &[status, clears] : cases) {
        session().setStatus(status);
        session().dismiss();
        EXPECT_EQ(session().status(), clears ? WishStatus::idle() : status);
    }
}

} // namespace
} // namespace brivel::test
