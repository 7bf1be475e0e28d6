// SPDX-License-Identifier: MIT
#include "app/AppProcess.h"
#include "account/AccountSessionStore.h"
#include "foundation/Preferences.h"
#include "platform/secrets/LibsecretBackend.h"
#include "support/BrivelRunState.h"
#include "support/FakeBrivelServices.h"
#include "support/FakeHttpServer.h"
#include "support/TestHome.h"
#include "support/ThrowawayKeyring.h"
#include "support/X11TestServer.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QJsonObject>
#include <QScreen>

#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace brivel {
namespace {

using test::FakeBrivelServices;
using test::FakeHttpServer;

const QString launchWish = QStringLiteral("a misty Japanese garden at dusk");
const QString worldName = FakeBrivelServices::worldName;
const QString accessToken = FakeBrivelServices::accessToken;
const QColor paintedCorner = FakeBrivelServices::paintedCorner;
const QColor shelfColor = FakeBrivelServices::shelfColor;

bool closeTo(QColor actual, QColor expected, int tolerance)
{
    return FakeBrivelServices::closeTo(actual, expected, tolerance);
}

// One wish from the command line to the screen and back: the real app, its account session in
// a real keyring, every service a local fake, the X server and the stored files watched from
// outside; then a logout-style SIGTERM gives the system its settings back.
class WishEndToEndX11Test : public test::TestHomeTest
{
protected:
    void SetUp() override
    {
        test::TestHomeTest::SetUp();
        if (!m_x11.waitForWindowManager())
            GTEST_SKIP() << "needs an X server with a window manager";
        if (const QString reason = m_keyring.start(); !reason.isEmpty())
            GTEST_SKIP() << qPrintable(reason);
        ASSERT_TRUE(m_http.isListening());
        ASSERT_TRUE(QDir(m_home.home()).mkpath(QStringLiteral("Desktop")));

        m_services.pointAppAt(m_home);
        AccountSessionStore{SecretItem::accountSession(QStringLiteral("com.quillforge.brivel")),
                            std::make_shared<LibsecretBackend>()}
            .save(FakeBrivelServices::session());

        Preferences defaults;
        defaults.set(QStringLiteral("launch.welcomed"), true);
        defaults.set(QStringLiteral("permissions.desktopFolderAllowed"), true);
        defaults.set(QStringLiteral("brivelDock.enabled"), true);
        // A world with painted art shelves its Dock in the painted frame material unless the
        // user chose a shelf material; the bevel shows the recipe's own shelf colour.
        defaults.set(QStringLiteral("brivelDock.shelfMaterial"), QStringLiteral("bevel"));
    }

    QString supportFolder() const { return m_state.supportFolder(); }
    QJsonObject currentHistoryEntry() const { return m_state.currentHistoryEntry(); }
    bool savedWorldHoldsTheWish() const { return m_state.savedWorldHolds(worldName); }
    QList<FakeHttpServer::Request> messages() const { return m_services.messages(); }

    static QImage screenshot()
    {
        QImage image = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
        if (const QByteArray folder = qgetenv("BRIVEL_TEST_SCREENSHOTS"); !folder.isEmpty())
            image.save(QString::fromLocal8Bit(folder) + QStringLiteral("/wish-end-to-end.png"));
        return image;
    }

    QString restoreEntry() const { return m_state.restoreEntry(); }

    test::X11TestServer m_x11;
    test::ThrowawayKeyring m_keyring;
    FakeHttpServer m_http;
    FakeBrivelServices m_services{m_http};
    test::BrivelRunState m_state{m_home.dataHome(), m_home.configHome()};
};

TEST_F(WishEndToEndX11Test, AWishPassedAtLaunchPaintsTheDesktopAndDockAndQuittingGivesTheSystemBack)
{
    test::AppProcess app("xcb", test::AppProcess::Run::Ordinary);
    app.start({QStringLiteral("-BrivelLaunchWish"), launchWish});
    const QDeadlineTimer deadline(60000);
    const auto within = [&](const std::function<bool()> &done) {
        return QTest::qWaitFor([&] { return done() || !app.isRunning(); },
                               int(deadline.remainingTime()))
               && done();
    };

    ASSERT_TRUE(app.waitForOutput(QStringLiteral("Making the wish passed at launch"),
                                  int(deadline.remainingTime())))
        << qPrintable(app.output());

    // The wish became the current world, painted and saved.
    ASSERT_TRUE(within([&] {
        const QJsonObject entry = currentHistoryEntry();
        const QString artID = entry.value(QLatin1String("artID")).toString();
        return entry.value(QLatin1String("recipe"))
                       .toObject()
                       .value(QLatin1String("name"))
                       .toString()
                   == worldName
               && !artID.isEmpty()
               && QDir(supportFolder() + QStringLiteral("/art/") + artID).exists();
    })) << qPrintable(app.output());
    ASSERT_FALSE(messages().isEmpty());
    for (const FakeHttpServer::Request &request : messages())
        EXPECT_EQ(request.header("Authorization"), "Bearer " + accessToken.toUtf8());
    EXPECT_TRUE(within([&] { return savedWorldHoldsTheWish(); })) << "a saved world holds the wish";

    // The painting fills the desktop, and the Dock stands on the world's red shelf.
    QImage shot;
    EXPECT_TRUE(within([&] {
        return closeTo((shot = screenshot()).pixelColor(40, 40), paintedCorner, 10);
    })) << qPrintable(shot.pixelColor(40, 40).name());
    std::optional<QRect> dock;
    QColor shelf;
    EXPECT_TRUE(within([&] {
        dock = m_x11.largestViewableWindowOfType("_NET_WM_WINDOW_TYPE_DOCK");
        if (!dock)
            return false;
        shelf = screenshot().pixelColor(dock->left() + dock->width() / 10, dock->center().y());
        return closeTo(shelf, shelfColor, 12);
    })) << qPrintable(shelf.name());

    // No desktop dock or icon program runs under openbox alone: nothing of the desktop is hidden,
    // recorded or given a restore helper, and the log says what was found rather than claiming a
    // hide (Plank's and the panels' takeovers are tested against the real programs).
    EXPECT_TRUE(within([&] {
        return app.output().contains(
            QStringLiteral("No dock or panel of the desktop was found; nothing of it is hidden"));
    })) << qPrintable(app.output());
    EXPECT_FALSE(app.output().contains(QStringLiteral("Hid the")));
    EXPECT_FALSE(app.output().contains(QStringLiteral("Registered Brivel's restore helper")));
    EXPECT_FALSE(QFile::exists(restoreEntry()));
    {
        const Preferences running;
        EXPECT_FALSE(running.contains(QStringLiteral("systemDock.record")));
        EXPECT_FALSE(running.contains(QStringLiteral("finderDesktop.record")));
    }

    // Logout: the app quits on SIGTERM and puts everything back.
    app.terminate();
    ASSERT_TRUE(app.waitForExit(10000)) << qPrintable(app.output());
    EXPECT_EQ(app.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(app.exitCode(), 0) << qPrintable(app.output());
    const Preferences after;
    EXPECT_FALSE(after.contains(QStringLiteral("systemDock.record")));
    EXPECT_FALSE(after.contains(QStringLiteral("finderDesktop.record")));
    EXPECT_FALSE(QFile::exists(restoreEntry()));
    EXPECT_FALSE(app.output().contains(accessToken)) << "the session token reached the log";
}

} // namespace
} // namespace brivel
