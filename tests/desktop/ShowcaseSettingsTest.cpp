// SPDX-License-Identifier: MIT
#include "look/ShowcaseSettings.h"

#include "desktop/layer/ShownIcons.h"
#include "foundation/Preferences.h"
#include "support/TestHome.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace brivel {
namespace {

class ShowcaseSettingsTest : public test::TestHomeTest
{
protected:
    Preferences m_defaults{m_home.configHome() + QStringLiteral("/Brivel/defaults.json")};
};

TEST_F(ShowcaseSettingsTest, OnlyStoredBooleansCount)
{
    const ShowcaseSettings fresh(&m_defaults);
    EXPECT_TRUE(fresh.appliesToNewWorlds());
    EXPECT_TRUE(fresh.lanes().isEmpty());

    for (const QVariant &notBoolean : {QVariant(0), QVariant(QStringLiteral("false"))}) {
        m_defaults.set(ShowcaseSettings::newWorldsKey, notBoolean);
        EXPECT_TRUE(ShowcaseSettings(&m_defaults).appliesToNewWorlds());
    }
    m_defaults.set(ShowcaseSettings::newWorldsKey, false);
    EXPECT_FALSE(ShowcaseSettings(&m_defaults).appliesToNewWorlds());

    m_defaults.set(ShowcaseSettings::lanesKey, QVariantMap{{"a", true}, {"b", false}});
    EXPECT_EQ(ShowcaseSettings(&m_defaults).lanes(),
              (QMap<QString, bool>{{"a", true}, {"b", false}}));
    m_defaults.set(ShowcaseSettings::lanesKey, QVariantMap{{"a", true}, {"b", 1}});
    EXPECT_TRUE(ShowcaseSettings(&m_defaults).lanes().isEmpty());
    m_defaults.set(ShowcaseSettings::lanesKey,
                   QVariantMap{{"a", true}, {"b", QStringLiteral("yes")}});
    EXPECT_TRUE(ShowcaseSettings(&m_defaults).lanes().isEmpty());
}

TEST_F(ShowcaseSettingsTest, SettersNotifyOnlyOnAChange)
{
    ShowcaseSettings settings(&m_defaults);
    QSignalSpy applies(&settings, &ShowcaseSettings::appliesToNewWorldsChanged);
    QSignalSpy lanes(&settings, &ShowcaseSettings::lanesChanged);

    settings.setAppliesToNewWorlds(true);
    settings.setAppliesToNewWorlds(false);
    settings.setLanes({});
    settings.setLanes({{"w", true}});
    settings.setLanes({{"w", true}});

    EXPECT_EQ(applies.count(), 1);
    EXPECT_EQ(lanes.count(), 1);
    EXPECT_FALSE(settings.appliesToNewWorlds());
}

TEST(ShownIcons, KeepsOneIconPerWorldAndFileAndForgetsRemovedFiles)
{
    const QUrl kept = QUrl::fromLocalFile(QStringLiteral("/home/u/Desktop/kept.txt"));
    const QUrl gone = QUrl::fromLocalFile(QStringLiteral("/home/u/Desktop/gone.txt"));
    const ThemedIcon inA = ThemedIcon::plain(PaintedImage(QImage(4, 4, QImage::Format_ARGB32)));
    const ThemedIcon inB = ThemedIcon::plain(PaintedImage(QImage(4, 4, QImage::Format_ARGB32)));
    const ThemedIcon noWorld = ThemedIcon::plain(PaintedImage(QImage(2, 2, QImage::Format_ARGB32)));

    ShownIcons shown;
    shown.store(QStringLiteral("A"), gone, inA);
    shown.store(QStringLiteral("B"), gone, inB);
    shown.store(std::nullopt, gone, noWorld);
    shown.store(QString(), gone, inB);
    shown.store(QStringLiteral("A"), kept, inA);
    EXPECT_EQ(shown.lookup(QStringLiteral("A"), gone), inA);
    EXPECT_EQ(shown.lookup(QStringLiteral("B"), gone), inB);
    EXPECT_EQ(shown.lookup(std::nullopt, gone), noWorld);
    EXPECT_EQ(shown.lookup(QString(), gone), inB);
    EXPECT_EQ(shown.lookup(QStringLiteral("B"), kept), std::nullopt);

    shown.retain({kept});
    EXPECT_EQ(shown.icons().size(), 1);
    EXPECT_EQ(shown.lookup(QStringLiteral("A"), kept), inA);
}

} // namespace
} // namespace brivel
