// SPDX-License-Identifier: MIT
#include "desktop/layer/ShowDesktopTriggers.h"
#include "desktop/layer/DesktopRevealController.h"
#include "desktop/layer/ShowDesktopPreference.h"
#include "platform/preferences/FakePreferenceDomains.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

using namespace brivel;
using namespace std::chrono_literals;

namespace {

class CountingRevealWay final : public ShowDesktopTriggering
{
public:
    explicit CountingRevealWay(int &count)
        : m_count(count)
    {
    }
    QString name() const override { return QStringLiteral("counting"); }
    bool trigger() override
    {
        ++m_count;
        return true;
    }

private:
    int &m_count;
};

class DesktopRevealTest : public ::testing::Test
{
protected:
    DesktopRevealTest()
    {
        std::vector<std::unique_ptr<ShowDesktopTriggering>> ways;
        ways.push_back(std::make_unique<CountingRevealWay>(m_toggles));
        m_chain = std::make_unique<ShowDesktopChain>(std::move(ways));
        m_controller = std::make_unique<DesktopRevealController>(
            m_preference, *m_chain, [] { return 500ms; }, [this] { return m_time; });
        // Turned on, as a user may: off by default.
        setWindowManager(SystemShowDesktopPreference::clickKey, true);
    }

    void setWindowManager(const char *key, const QVariant &value)
    {
        m_domains.seed(QString::fromLatin1(SystemShowDesktopPreference::domain),
                       QString::fromLatin1(key), value);
    }

    FakePreferenceDomains m_domains;
    SystemShowDesktopPreference m_preference{m_domains};
    std::unique_ptr<ShowDesktopChain> m_chain;
    DesktopRevealController::Instant m_time{10s};
    std::unique_ptr<DesktopRevealController> m_controller;
    int m_toggles = 0;
};

TEST_F(DesktopRevealTest, OnlyAPlainSingleClickToggles)
{
    using B = WallpaperClick::Button;
    const WallpaperClick ignored[] = {
        {B::Secondary, 1, false, false}, {B::Other, 1, false, false},
        {B::Primary, 2, false, false},   {B::Primary, 0, false, false},
        {B::Primary, 1, true, false},    {B::Primary, 1, false, true}};
    for (const WallpaperClick &click : ignored)
        m_controller->click(click);
    EXPECT_EQ(m_toggles, 0);
    EXPECT_FALSE(m_controller->lastToggle());

    m_controller->click({});
    EXPECT_EQ(m_toggles, 1);
}

TEST_F(DesktopRevealTest, ClicksWithinTheDoubleClickIntervalToggleOnce)
{
    m_controller->click({});
    m_time += 499ms;
    m_controller->click({});
    EXPECT_EQ(m_toggles, 1);
    m_time += 1ms; // 500 ms after the toggle: a new toggle
    m_controller->click({});
    EXPECT_EQ(m_toggles, 2);
}

TEST_F(DesktopRevealTest, OnlyAStoredChoiceRevealsTheDesktopByAClick)
{
    struct Case
    {
        QVariant click;
        bool toggles;
    };
    // No desktop here keeps such a choice, and people click the wallpaper to clear a selection:
    // only a stored "on" reveals the desktop.
    const Case cases[] = {{QVariant(), false},
                          {QVariant(false), false},
                          {QVariant(0), false},
                          {QVariant(0.0), false},
                          {QVariant(true), true},
                          {QVariant(1), true},
                          {QVariant(QStringLiteral("true")), false}};
    for (const Case &c : cases) {
        setWindowManager(SystemShowDesktopPreference::clickKey, c.click);
        const int before = m_toggles;
        m_time += 1s;
        m_controller->click({});
        EXPECT_EQ(m_toggles - before, c.toggles ? 1 : 0) << c.click.toString().toStdString();
    }
}

TEST_F(DesktopRevealTest, StageManagerOnlyLogs)
{
    test::LogCapture log;
    setWindowManager(SystemShowDesktopPreference::stageManagerKey, true);
    m_controller->click({});
    EXPECT_EQ(m_toggles, 0);
    EXPECT_FALSE(m_controller->lastToggle());
    EXPECT_TRUE(log.contains(QStringLiteral("Wallpaper click left to Stage Manager"),
                             QStringLiteral("DesktopLayer")));

    setWindowManager(SystemShowDesktopPreference::stageManagerKey, QStringLiteral("true"));
    m_controller->click({});
    EXPECT_EQ(m_toggles, 1);
}

} // namespace
