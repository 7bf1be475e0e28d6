// SPDX-License-Identifier: MIT
#include "platform/hostdesktop/HostDockLaunchers.h"
#include "platform/hostdesktop/SystemHostSettings.h"
#include "support/HostDesktopServices.h"

#include <QDir>
#include <QProcess>

#include <gtest/gtest.h>

namespace brivel {
namespace {

const QString kFavourites = QStringLiteral("/org/gnome/shell/favorite-apps");
const QString kEnabledDocks = QStringLiteral("/net/launchpad/plank/enabled-docks");
const HostLauncher kBrivel{QStringLiteral("/usr/share/applications/com.quillforge.brivel.desktop"),
                           QStringLiteral("com.quillforge.brivel")};

// The docks' lists as the real dconf-service keeps them, on the test's own session bus, read
// back with dconf's own tool.
class HostDockLaunchersTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_services = test::HostDesktopServices::instance();
        if (!m_services)
            GTEST_SKIP() << qPrintable(test::HostDesktopServices::whyNot());
        m_settings = std::make_unique<SystemHostSettings>(m_services->bus());
        dconf({QStringLiteral("reset"), kFavourites});
        dconf({QStringLiteral("reset"), kEnabledDocks});
        QDir(m_services->configHome() + QStringLiteral("/plank")).removeRecursively();
    }
    void TearDown() override
    {
        if (m_services)
            dconf({QStringLiteral("reset"), kFavourites});
    }

    static QString dconf(const QStringList &arguments)
    {
        QProcess process;
        process.start(QStringLiteral("dconf"), arguments);
        process.waitForFinished(10000);
        return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
    }
    static QString favourites() { return dconf({QStringLiteral("read"), kFavourites}); }

    test::HostDesktopServices *m_services = nullptr;
    std::unique_ptr<SystemHostSettings> m_settings;
    const HostDesktopSession m_gnome{{QStringLiteral("org.gnome.Shell")}, {}, {}};
};

TEST_F(HostDockLaunchersTest, GnomesFavouritesEndWithTheAppOnceAndLetItGoKeepingTheirOrder)
{
    dconf({QStringLiteral("write"), kFavourites,
           QStringLiteral("['org.gnome.Nautilus.desktop', 'firefox-esr.desktop']")});
    HostDockLaunchers gnome(*m_settings, m_gnome);
    ASSERT_EQ(gnome.kind(), HostDockLaunchers::Kind::GnomeFavourites);
    EXPECT_EQ(gnome.pin(kBrivel), HostDockLaunchers::Change::Written);
    EXPECT_EQ(favourites(), QStringLiteral("['org.gnome.Nautilus.desktop', 'firefox-esr.desktop', "
                                           "'com.quillforge.brivel.desktop']"));
    EXPECT_EQ(gnome.pin(kBrivel), HostDockLaunchers::Change::Unchanged);
    // Its id stays where its entry moves.
    EXPECT_EQ(gnome.repoint(
                  HostLauncher{QStringLiteral("/opt/com.quillforge.brivel.desktop"), kBrivel.id}),
              HostDockLaunchers::Change::Unchanged);

    // The user moved Brivel to the front and pinned another app since.
    dconf({QStringLiteral("write"), kFavourites,
           QStringLiteral("['com.quillforge.brivel.desktop', 'org.gnome.Nautilus.desktop', "
                          "'firefox-esr.desktop', 'gimp.desktop']")});
    EXPECT_EQ(gnome.remove(kBrivel), HostDockLaunchers::Change::Written);
    EXPECT_EQ(favourites(), QStringLiteral("['org.gnome.Nautilus.desktop', 'firefox-esr.desktop', "
                                           "'gimp.desktop']"));
    EXPECT_EQ(gnome.remove(kBrivel), HostDockLaunchers::Change::Unchanged);
}

TEST_F(HostDockLaunchersTest, OnlyADockThatRunsIsPinnedIn)
{
    dconf({QStringLiteral("write"), kFavourites, QStringLiteral("['firefox-esr.desktop']")});
    // GNOME's settings and Plank's are installed, but neither runs; Xfce's panel keeps no list.
    const HostDesktopSession xfce{{QStringLiteral("org.xfce.Panel")}, {}, {}};
    for (const HostDesktopSession &session : {HostDesktopSession{}, xfce}) {
        HostDockLaunchers none(*m_settings, session);
        EXPECT_FALSE(none.isFound());
        EXPECT_EQ(none.pin(kBrivel), HostDockLaunchers::Change::Unchanged);
    }
    EXPECT_EQ(favourites(), QStringLiteral("['firefox-esr.desktop']"));
    EXPECT_FALSE(QFileInfo::exists(m_services->configHome() + QStringLiteral("/plank")));
}

TEST_F(HostDockLaunchersTest, PlankIsPinnedInItsFirstEnabledDockBeforeGnome)
{
    dconf({QStringLiteral("write"), kEnabledDocks, QStringLiteral("['side', 'dock1']")});
    const HostDesktopSession both{
        {QStringLiteral("org.gnome.Shell")}, {}, {QStringLiteral("plank")}};
    HostDockLaunchers plank(*m_settings, both);
    ASSERT_EQ(plank.kind(), HostDockLaunchers::Kind::PlankItems);
    EXPECT_EQ(plank.pin(kBrivel), HostDockLaunchers::Change::Written);
    EXPECT_TRUE(QFileInfo::exists(
        m_services->configHome()
        + QStringLiteral("/plank/side/launchers/com.quillforge.brivel.dockitem")));
    EXPECT_FALSE(QFileInfo::exists(m_services->configHome() + QStringLiteral("/plank/dock1")));
    EXPECT_TRUE(favourites().isEmpty()) << "GNOME's list is left as it was";

    // A dock name that would lead out of Plank's folder is no dock to pin in.
    dconf({QStringLiteral("write"), kEnabledDocks, QStringLiteral("['..', 'dock1']")});
    EXPECT_EQ(HostDockLaunchers(*m_settings, HostDesktopSession{{}, {}, {QStringLiteral("plank")}})
                  .kind(),
              HostDockLaunchers::Kind::None);
    dconf({QStringLiteral("reset"), kEnabledDocks});
}

} // namespace
} // namespace brivel
