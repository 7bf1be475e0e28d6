// SPDX-License-Identifier: MIT
#include "desktop/items/DesktopFolderAccess.h"
#include "desktop/items/DesktopFolderGate.h"

#include "DesktopLayerFakes.h"
#include "foundation/Preferences.h"
#include "support/TestHome.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <memory>

namespace brivel {
namespace {

const QString kFolderAllowed = QString::fromLatin1(DesktopFolderAccess::allowedKey);

class DesktopFolderAccessTest : public test::TestHomeTest
{
protected:
    std::unique_ptr<DesktopFolderAccess> makeAccess(bool allowedByDefault = false)
    {
        return std::make_unique<DesktopFolderAccess>(m_defaults, m_explainer, allowedByDefault);
    }

    Preferences m_defaults{m_home.configHome() + QStringLiteral("/Brivel/defaults.json")};
    test::ScriptedExplainer m_explainer;
};

TEST_F(DesktopFolderAccessTest, AsksOnceAndKeepsTheAnswer)
{
    m_explainer.answer = false;
    const auto access = makeAccess();
    QSignalSpy allowedChanges(access.get(), &DesktopFolderAccess::isAllowedChanged);

    EXPECT_FALSE(access->askOnce());
    EXPECT_EQ(m_explainer.explained, QList<PermissionKind>{PermissionKind::DesktopFolder});
    EXPECT_EQ(m_defaults.object(kFolderAllowed), QVariant(false));
    EXPECT_FALSE(access->askOnce()); // settled: no second explanation
    EXPECT_EQ(m_explainer.explained.size(), 1);
    EXPECT_EQ(allowedChanges.count(), 0);

    // A relaunch reads the decline, whatever the default.
    EXPECT_FALSE(makeAccess(true)->isAllowed());
    EXPECT_FALSE(makeAccess(true)->askOnce());
    EXPECT_EQ(m_explainer.explained.size(), 1);
}

TEST_F(DesktopFolderAccessTest, AYesIsStoredAndAnyStoredValueCountsAsAsked)
{
    const auto access = makeAccess();
    EXPECT_TRUE(access->askOnce());
    EXPECT_TRUE(access->isAllowed());
    EXPECT_EQ(m_defaults.object(kFolderAllowed), QVariant(true));
    EXPECT_TRUE(makeAccess()->isAllowed());

    // A stored "yes" that is not a Boolean: the default applies and nobody is asked.
    m_defaults.set(kFolderAllowed, QStringLiteral("yes"));
    EXPECT_FALSE(makeAccess()->askOnce());
    EXPECT_TRUE(makeAccess(true)->askOnce());
    EXPECT_EQ(m_explainer.explained.size(), 1);

    // Allowed by default (the layout file exists): never asked, nothing stored.
    m_defaults.remove(kFolderAllowed);
    EXPECT_TRUE(makeAccess(true)->askOnce());
    EXPECT_FALSE(m_defaults.contains(kFolderAllowed));
    EXPECT_EQ(m_explainer.explained.size(), 1);
}

TEST_F(DesktopFolderAccessTest, AllowGrantsOnceWithoutAsking)
{
    m_defaults.set(kFolderAllowed, false);
    const auto access = makeAccess();
    int grants = 0;
    access->setOnAllow([&grants] { ++grants; });
    QSignalSpy allowedChanges(access.get(), &DesktopFolderAccess::isAllowedChanged);

    access->allow();
    access->allow();
    EXPECT_TRUE(access->isAllowed());
    EXPECT_EQ(grants, 1);
    EXPECT_EQ(allowedChanges.count(), 1);
    EXPECT_EQ(m_defaults.object(kFolderAllowed), QVariant(true));
    EXPECT_TRUE(m_explainer.explained.isEmpty());
}

TEST_F(DesktopFolderAccessTest, ARefusalAlertsOncePerRunOfRefusalsWhileAllowed)
{
    const auto access = makeAccess(false);
    int alerts = 0;
    access->setOnDeniedBySystem([&alerts] { ++alerts; });
    QSignalSpy deniedChanges(access.get(), &DesktopFolderAccess::isDeniedBySystemChanged);

    access->noteDenial(true); // the user has not agreed: nothing
    EXPECT_FALSE(access->isDeniedBySystem());
    EXPECT_EQ(alerts, 0);

    access->allow();
    access->noteDenial(true);
    access->noteDenial(true);
    EXPECT_TRUE(access->isDeniedBySystem());
    EXPECT_EQ(alerts, 1);

    access->noteDenial(false); // a read that went through clears it
    EXPECT_FALSE(access->isDeniedBySystem());
    access->noteDenial(true);
    EXPECT_EQ(alerts, 2);
    EXPECT_EQ(deniedChanges.count(), 3);
}

class DesktopFolderGateTest : public DesktopFolderAccessTest
{
protected:
    std::function<void()> counter()
    {
        return [this] { ++m_reads; };
    }
    int m_reads = 0;
};

TEST_F(DesktopFolderGateTest, ReadsOncePerStartOfTheLayer)
{
    const auto access = makeAccess(true);
    DesktopFolderGate gate(access.get(), counter());
    gate.start(true);
    gate.start(true);
    EXPECT_EQ(m_reads, 1);
    EXPECT_TRUE(gate.isReading());

    gate.setReading(false); // the layer stopped
    gate.start(true);
    EXPECT_EQ(m_reads, 2);
}

TEST_F(DesktopFolderGateTest, WithoutAnAccessRecordReadsOnlyWhenAskedToReadNow)
{
    DesktopFolderGate gate(nullptr, counter());
    gate.start(false);
    EXPECT_EQ(m_reads, 0);
    EXPECT_FALSE(gate.isReading());
    gate.start(true);
    EXPECT_EQ(m_reads, 1);
    gate.askAndRead();
    EXPECT_EQ(m_reads, 1);
}

TEST_F(DesktopFolderGateTest, AWaitingGateReadsOnTheGrantAndADeclineKeepsItShut)
{
    m_explainer.answer = false;
    const auto access = makeAccess();
    DesktopFolderGate gate(access.get(), counter());

    gate.start(false); // before the welcome: nobody is asked
    EXPECT_TRUE(m_explainer.explained.isEmpty());
    gate.askAndRead(); // the welcome finished; the user declines
    EXPECT_EQ(m_explainer.explained.size(), 1);
    EXPECT_EQ(m_reads, 0);
    gate.start(true);
    EXPECT_EQ(m_reads, 0);

    access->allow(); // from the settings: the open gate reads at once
    EXPECT_EQ(m_reads, 1);
    access->allow();
    gate.askAndRead();
    EXPECT_EQ(m_reads, 1);
}

TEST_F(DesktopFolderGateTest, AGrantAfterTheGateIsGoneReadsNothing)
{
    const auto access = makeAccess();
    {
        DesktopFolderGate gate(access.get(), counter());
        gate.start(false);
    }
    access->allow();
    EXPECT_EQ(m_reads, 0);
    EXPECT_TRUE(access->isAllowed());
}

} // namespace
} // namespace brivel
