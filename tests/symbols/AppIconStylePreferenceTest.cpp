// SPDX-License-Identifier: MIT
#include "look/AppIconStylePreference.h"

#include "foundation/Preferences.h"
#include "support/TestHome.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace brivel::test {
namespace {

TEST(AppIconStylePreference, ReadsTheStoredStyleAndStoresOnlyChanges)
{
    TestHome home;
    Preferences defaults(home.configHome() + QStringLiteral("/Brivel/defaults.json"));
    const QString key = QStringLiteral("appIcons.defaultStyle");

    EXPECT_EQ(AppIconStylePreference(defaults).style(), DockAppIconStyle::Painted);
    for (const char *text : {"Framed", "Painted"}) { // raw values are exact
        defaults.set(key, QString::fromLatin1(text));
        EXPECT_EQ(AppIconStylePreference(defaults).style(), DockAppIconStyle::Painted) << text;
    }
    defaults.set(key, QStringLiteral("tinted"));

    AppIconStylePreference preference(defaults);
    EXPECT_EQ(preference.style(), DockAppIconStyle::Tinted);
    QSignalSpy changes(&preference, &AppIconStylePreference::styleChanged);
    defaults.remove(key);
    preference.setStyle(DockAppIconStyle::Tinted);
    EXPECT_EQ(changes.size(), 0);
    EXPECT_FALSE(defaults.contains(key));
    preference.setStyle(DockAppIconStyle::Framed);
    EXPECT_EQ(changes.size(), 1);
    EXPECT_EQ(defaults.string(key), QStringLiteral("framed"));
}

} // namespace
} // namespace brivel::test
