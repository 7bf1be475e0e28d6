// SPDX-License-Identifier: MIT
#include "dock/view/DockAccessibilityGuide.h"

#include "foundation/PermissionExplaining.h"
#include "dock/DockTestFakes.h"
#include "foundation/Preferences.h"
#include "support/TestHome.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <memory>

namespace brivel::test {
namespace {

class ScriptedExplainer final : public PermissionExplaining
{
public:
    bool answer = true;
    QList<PermissionKind> asked;

    bool explain(PermissionKind kind) override
    {
        asked.append(kind);
        return answer;
    }
};

class DockAccessibilityGuideTest : public ::testing::Test
{
protected:
    const QString key = QString::fromLatin1(DockAccessibilityGuide::showsMinimizedWindowsKey);

    std::unique_ptr<DockAccessibilityGuide>
    makeGuide(DockAccessibilityGuide::Kind kind = DockAccessibilityGuide::Kind::Live)
    {
        auto guide = std::make_unique<DockAccessibilityGuide>(windows, defaults, kind);
        guide->setExplainer(&explainer);
        guide->setOnChange([this] { ++changes; });
        return guide;
    }

    TestHome home;
    Preferences defaults{home.configHome() + QStringLiteral("/Brivel/defaults.json")};
    FakeMinimizedWindows windows;
    ScriptedExplainer explainer;
    int changes = 0;
};

TEST_F(DockAccessibilityGuideTest, FirstLaunchFollowsTrustUntilTheUserChose)
{
    struct Case
    {
        const char *name;
        bool trusted;
        QVariant stored;
        bool shows;
    };
    const Case cases[] = {
        {"never chose, trusted", true, {}, true},
        {"never chose, untrusted", false, {}, false},
        {"stored false wins over trust", true, false, false},
        {"stored true while untrusted", false, true, true},
        {"a stored text is no choice", true, QStringLiteral("false"), true},
        {"a stored number is no choice", false, 1, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        defaults.set(key, c.stored);
        windows.trusted = c.trusted;
        const auto guide = makeGuide();
        EXPECT_EQ(guide->isTrusted(), c.trusted);
        EXPECT_EQ(guide->showsMinimizedWindows(), c.shows);
    }
}

TEST_F(DockAccessibilityGuideTest, PreviewIsTrustedAndShowsUnlessItsDefaultsSayNo)
{
    windows.trusted = false;
    EXPECT_TRUE(makeGuide(DockAccessibilityGuide::Kind::Preview)->isTrusted());
    EXPECT_TRUE(makeGuide(DockAccessibilityGuide::Kind::Preview)->showsMinimizedWindows());
    defaults.set(key, false);
    EXPECT_FALSE(makeGuide(DockAccessibilityGuide::Kind::Preview)->showsMinimizedWindows());
}

TEST_F(DockAccessibilityGuideTest, TurningOnUntrustedExplainsThenPromptsAndKeepsTheChoice)
{
    const auto guide = makeGuide();
    QSignalSpy shows(guide.get(), &DockAccessibilityGuide::showsMinimizedWindowsChanged);
    QSignalSpy trust(guide.get(), &DockAccessibilityGuide::isTrustedChanged);
    windows.trustAfterRequest = true; // the user grants it in the system prompt

    guide->changeShowsMinimizedWindows(true);

    EXPECT_EQ(explainer.asked, QList<PermissionKind>{PermissionKind::Accessibility});
    EXPECT_EQ(windows.trustRequests, 1);
    EXPECT_TRUE(guide->showsMinimizedWindows());
    EXPECT_EQ(defaults.object(key), QVariant(true));
    EXPECT_TRUE(guide->isTrusted()); // trust was read again after the prompt
    EXPECT_EQ(shows.size(), 1);
    EXPECT_EQ(trust.size(), 1);
    EXPECT_EQ(changes, 1);
}

TEST_F(DockAccessibilityGuideTest, DecliningThePromptStillKeepsTheChoiceOn)
{
    const auto guide = makeGuide();
    guide->changeShowsMinimizedWindows(true);
    EXPECT_EQ(windows.trustRequests, 1);
    EXPECT_TRUE(guide->showsMinimizedWindows());
    EXPECT_FALSE(guide->isTrusted());
    EXPECT_EQ(defaults.object(key), QVariant(true));
    EXPECT_EQ(changes, 1);
}

TEST_F(DockAccessibilityGuideTest, NotNowOrNoExplainerChangesAndStoresNothing)
{
    const auto guide = makeGuide();
    QSignalSpy shows(guide.get(), &DockAccessibilityGuide::showsMinimizedWindowsChanged);
    explainer.answer = false;
    guide->changeShowsMinimizedWindows(true);
    EXPECT_EQ(explainer.asked.size(), 1);

    guide->setExplainer(nullptr);
    guide->changeShowsMinimizedWindows(true);

    EXPECT_EQ(windows.trustRequests, 0);
    EXPECT_FALSE(guide->showsMinimizedWindows());
    EXPECT_FALSE(defaults.contains(key));
    EXPECT_EQ(shows.size(), 0);
    EXPECT_EQ(changes, 0);
}

TEST_F(DockAccessibilityGuideTest, TurningOnWhileTrustedOrOffNeverAsks)
{
    windows.trusted = true;
    defaults.set(key, false);
    const auto guide = makeGuide();

    guide->changeShowsMinimizedWindows(true);
    EXPECT_TRUE(guide->showsMinimizedWindows());
    EXPECT_EQ(defaults.object(key), QVariant(true));

    windows.trusted = false;
    guide->changeShowsMinimizedWindows(false);
    EXPECT_FALSE(guide->showsMinimizedWindows());
    EXPECT_EQ(defaults.object(key), QVariant(false));
    EXPECT_FALSE(guide->isTrusted()); // the refresh at the end noticed the lost trust

    EXPECT_TRUE(explainer.asked.isEmpty());
    EXPECT_EQ(windows.trustRequests, 0);
    EXPECT_EQ(changes, 2);
}

TEST_F(DockAccessibilityGuideTest, RefreshTrustReportsOnlyAChange)
{
    const auto guide = makeGuide();
    QSignalSpy trust(guide.get(), &DockAccessibilityGuide::isTrustedChanged);
    EXPECT_FALSE(guide->refreshTrust());
    windows.trusted = true;
    EXPECT_TRUE(guide->refreshTrust());
    EXPECT_FALSE(guide->refreshTrust());
    EXPECT_EQ(trust.size(), 1);

    guide->setIsTrusted(true); // equal: silent
    guide->setShowsMinimizedWindows(false);
    EXPECT_EQ(trust.size(), 1);
    EXPECT_FALSE(defaults.contains(key)); // the setters never write the defaults
}

} // namespace
} // namespace brivel::test
