// SPDX-License-Identifier: MIT
#include "app/AppProcess.h"
#include "app/takeover/CrashRestoreHelper.h"
#include "app/takeover/RestoreHelperService.h"
#include "app/takeover/SystemTakeover.h"
#include "foundation/Preferences.h"
#include "platform/autostart/AutostartEntry.h"
#include "platform/preferences/FilePreferenceDomains.h"
#include "support/LogCapture.h"
#include "support/TestHome.h"

#include <QFile>

#include <dirent.h>
#include <sys/stat.h>

namespace brivel {
namespace {

const QString dockDomain = QStringLiteral("com.apple.dock");

// The processes here are ordinary runs (they may change the "system"), but HOME and every XDG
// folder are the test's own.
class RestoreModeProcessTest : public test::TestHomeTest
{
protected:
    RestoreModeProcessTest() { m_home.setEnv("BRIVEL_HOSTED_RUN", std::nullopt); }

    void seedDock(const QVariant &autohide, const QVariant &delay)
    {
        FilePreferenceDomains domains;
        domains.setValue(dockDomain, QStringLiteral("autohide"), autohide);
        domains.setValue(dockDomain, QStringLiteral("autohide-delay"), delay);
        ASSERT_TRUE(domains.synchronize(dockDomain));
    }
    QVariant dockValue(const QString &key)
    {
        FilePreferenceDomains domains; // a fresh reader sees what is on disk
        return domains.copyValue(dockDomain, key);
    }
    bool hasDockRecord()
    {
        Preferences defaults;
        return defaults.contains(QStringLiteral("systemDock.record"));
    }
};

// No desktop dock or icon program runs here (the test's session has none): a run hides nothing
// and registers no restore helper, and a record an earlier version left of its stand-in is
// forgotten without being written back.
TEST_F(RestoreModeProcessTest, WithNothingOfTheDesktopFoundARunHidesNothingAndForgetsAStandInRecord)
{
    seedDock(true, 1000.0);
    {
        Preferences defaults;
        defaults.set(QStringLiteral("systemDock.record"),
                     QByteArray(R"({"originalAutohide":false})"));
        defaults.set(QStringLiteral("brivelDock.enabled"), true);
    }
    test::AppProcess app("offscreen", test::AppProcess::Run::Ordinary);
    app.start();
    ASSERT_TRUE(app.waitForOutput(QStringLiteral("launched, version"))) << qPrintable(app.output());
    EXPECT_TRUE(app.waitForOutput(
        QStringLiteral("Forgot a record of the dock that named nothing on this computer")))
        << qPrintable(app.output());
    EXPECT_FALSE(hasDockRecord());

    app.terminate();
    ASSERT_TRUE(app.waitForExit());
    EXPECT_EQ(app.exitCode(), 0);
    EXPECT_FALSE(AutostartEntry(SystemRestoreHelperService::entryFileName()).isEnabled());
    EXPECT_FALSE(app.output().contains(QStringLiteral("Registered Brivel's restore helper")));
    EXPECT_FALSE(app.output().contains(QStringLiteral("Hid ")));
    EXPECT_FALSE(app.output().contains(QStringLiteral("Restored")));
    EXPECT_EQ(dockValue(QStringLiteral("autohide")), QVariant(true)) << "the stand-in is not read";
    EXPECT_FALSE(hasDockRecord());
}

// How many entries the folder named by these bytes holds (Qt could not open it by its name).
int entriesIn(const QByteArray &folder)
{
    DIR *dir = ::opendir(folder.constData());
    if (!dir)
        return -1;
    int count = 0;
    while (const dirent *entry = ::readdir(dir))
        count += qstrcmp(entry->d_name, ".") != 0 && qstrcmp(entry->d_name, "..") != 0;
    ::closedir(dir);
    return count;
}

// Qt names files as UTF-8 text: a home named otherwise would be read with a replacement
// character, and every store would land in a look-alike folder beside the user's own. The app and
// its restore helper say why they end, and write nothing anywhere in the test's home.
TEST_F(RestoreModeProcessTest, AHomeNotNamedInUtf8IsRefusedAndNothingIsWrittenBesideIt)
{
    const QByteArray base = QFile::encodeName(m_home.root()) + "/homes";
    const QByteArray home = base + "/caf\xE9 \xC3\xBC";
    ASSERT_EQ(::mkdir(base.constData(), 0700), 0);
    ASSERT_EQ(::mkdir(home.constData(), 0700), 0);
    m_home.setEnv("HOME", home);
    for (const char *variable :
         {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"})
        m_home.setEnv(variable, std::nullopt); // each is then a folder in the home

    for (const QStringList &arguments :
         {QStringList(), QStringList{QString::fromLatin1(CrashRestoreHelper::restoreSwitch)}}) {
        SCOPED_TRACE(qPrintable(arguments.join(u' ')));
        test::AppProcess app("offscreen", test::AppProcess::Run::Ordinary);
        app.start(arguments);
        EXPECT_TRUE(app.waitForOutput(QStringLiteral("isn’t valid UTF-8 text")))
            << qPrintable(app.output());
        EXPECT_TRUE(app.output().contains(QStringLiteral("(HOME)"))) << qPrintable(app.output());
        if (arguments.isEmpty())
            app.terminate(); // the app's question, which nobody answers here; the helper ends
        ASSERT_TRUE(!app.isRunning() || app.waitForExit()); // it may have ended already
        EXPECT_EQ(app.exitCode(), 1);
        EXPECT_EQ(entriesIn(base), 1) << "no look-alike of the home was made";
        EXPECT_EQ(entriesIn(home), 0) << "nothing was written in the home itself";
    }
}

} // namespace
} // namespace brivel
