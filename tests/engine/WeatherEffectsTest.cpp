// SPDX-License-Identifier: MIT
#include "look/WeatherEffectSettings.h"
#include "settings/window/WeatherEffectsSection.h"

#include "foundation/Preferences.h"
#include "support/TestHome.h"

#include <QCheckBox>
#include <QLabel>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace brivel {
namespace {

using Option = WeatherEffectSettings::Option;

class WeatherEffectsTest : public test::TestHomeTest
{
protected:
    QString storedChoice() const
    {
        return m_defaults.string(QLatin1String(WeatherEffectSettings::choiceKey))
            .value_or(QString());
    }

    Preferences m_defaults{m_home.configHome() + QStringLiteral("/Brivel/defaults.json")};
};

TEST_F(WeatherEffectsTest, ChoiceStartsFromTheStoredTextOrOff)
{
    EXPECT_EQ(WeatherEffectSettings(m_defaults).choice(), QStringLiteral("off"));
    m_defaults.set(QLatin1String(WeatherEffectSettings::choiceKey), QStringLiteral("snow"));
    EXPECT_EQ(WeatherEffectSettings(m_defaults).choice(), QStringLiteral("snow"));
}

TEST_F(WeatherEffectsTest, SettingTheChoiceNotifiesOnlyOnAChangeAndNeverWrites)
{
    WeatherEffectSettings settings(m_defaults);
    int runs = 0;
    settings.setOnChange([&runs] { ++runs; });
    QSignalSpy changes(&settings, &WeatherEffectSettings::choiceChanged);
    QSignalSpy writes(&m_defaults, &Preferences::valueChanged);

    settings.setChoice(QStringLiteral("off"));
    EXPECT_EQ(changes.count(), 0);
    settings.setChoice(QStringLiteral("rain"));
    settings.setChoice(QStringLiteral("rain"));
    EXPECT_EQ(changes.count(), 1);
    EXPECT_EQ(settings.choice(), QStringLiteral("rain"));
    EXPECT_EQ(writes.count(), 0);
    EXPECT_EQ(runs, 0);
}

TEST_F(WeatherEffectsTest, ShowingSuggestedAlwaysWritesAndRunsOnChange)
{
    WeatherEffectSettings settings(m_defaults);
    int runs = 0;
    settings.setOnChange([&runs] { ++runs; });
    QSignalSpy changes(&settings, &WeatherEffectSettings::choiceChanged);

    settings.setShowsSuggested(false); // unchanged, still stored and announced
    EXPECT_EQ(storedChoice(), QStringLiteral("off"));
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(changes.count(), 0);

    settings.setShowsSuggested(true);
    EXPECT_EQ(settings.choice(), QStringLiteral("suggested"));
    EXPECT_EQ(storedChoice(), QStringLiteral("suggested"));
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(changes.count(), 1);
    EXPECT_EQ(WeatherEffectSettings(m_defaults).choice(), QStringLiteral("suggested"));
}

TEST(WeatherEffectOptions, ListOffTheWorldsSuggestionThenEveryEffect)
{
    const QList<Option> embers = WeatherEffectSettings::options(AmbientEffect::Embers);
    const QList<Option> expected{
        {QStringLiteral("off"), QStringLiteral("Off")},
        {QStringLiteral("suggested"), QStringLiteral("On \u2014 Embers (suggested)")},
        {QStringLiteral("snow"), QStringLiteral("Snow")},
        {QStringLiteral("rain"), QStringLiteral("Rain")},
        {QStringLiteral("leaves"), QStringLiteral("Leaves")},
        {QStringLiteral("petals"), QStringLiteral("Petals")},
        {QStringLiteral("fireflies"), QStringLiteral("Fireflies")},
        {QStringLiteral("stars"), QStringLiteral("Stars")},
        {QStringLiteral("embers"), QStringLiteral("Embers")},
        {QStringLiteral("bubbles"), QStringLiteral("Bubbles")},
    };
    EXPECT_EQ(embers, expected);

    const QList<Option> none = WeatherEffectSettings::options(AmbientEffect::None);
    ASSERT_EQ(none.size(), 10);
    EXPECT_EQ(none[1], (Option{QStringLiteral("suggested"),
                               QStringLiteral("On (no suggestion for this world)")}));
    EXPECT_EQ(none.mid(2), expected.mid(2));
}

TEST_F(WeatherEffectsTest, SectionShowsTheTextsAndSwitchesBetweenOffAndSuggested)
{
    m_defaults.set(QLatin1String(WeatherEffectSettings::choiceKey), QStringLiteral("snow"));
    WeatherEffectSettings settings(m_defaults);
    WeatherEffectsSection section(settings);
    EXPECT_EQ(section.findChild<QLabel *>(QStringLiteral("header"))->text(),
              QStringLiteral("Weather Effects"));
    EXPECT_EQ(
        section.toggle()->text(),
        QStringLiteral("Show each world's suggested weather (rain, snow, falling particles)"));
    EXPECT_EQ(section.findChild<QLabel *>(QStringLiteral("caption"))->text(),
              QStringLiteral("Off by default. A world can turn its own on or off in Customize This "
                             "World\u2026 or from the desktop's menu."));

    // An effect name reads as on; off then on again replaces it by "suggested".
    EXPECT_TRUE(section.toggle()->isChecked());
    section.toggle()->click();
    EXPECT_EQ(storedChoice(), QStringLiteral("off"));
    section.toggle()->click();
    EXPECT_EQ(storedChoice(), QStringLiteral("suggested"));

    // A choice set elsewhere shows at once.
    settings.setChoice(QStringLiteral("off"));
    EXPECT_FALSE(section.toggle()->isChecked());
    settings.setChoice(QStringLiteral("bubbles"));
    EXPECT_TRUE(section.toggle()->isChecked());
}

TEST_F(WeatherEffectsTest, SectionStartsOffWithNothingStored)
{
    WeatherEffectSettings settings(m_defaults);
    WeatherEffectsSection section(settings);
    EXPECT_FALSE(section.toggle()->isChecked());
    EXPECT_FALSE(m_defaults.contains(QLatin1String(WeatherEffectSettings::choiceKey)));
}

} // namespace
} // namespace brivel
