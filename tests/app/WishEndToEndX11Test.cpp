// SPDX-License-Identifier: MIT
#include "app/AppProcess.h"
#include "account/AccountSession.h"
#include "account/AccountSessionStore.h"
#include "foundation/UserDefaults.h"
#include "platform/preferences/FilePreferenceDomains.h"
#include "platform/secrets/LibsecretBackend.h"
#include "recipe/ThemeRecipe.h"
#include "wish/WishPlan.h"
#include "support/FakeHttpServer.h"
#include "support/TestHome.h"
#include "support/ThrowawayKeyring.h"
#include "support/X11TestServer.h"

#include <QBuffer>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QScreen>

#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace brivel {
namespace {

using test::FakeHttpServer;

const QString launchWish = QStringLiteral("a misty Japanese garden at dusk");
const QString worldName = QStringLiteral("Misty Garden");
const QString accessToken = QStringLiteral("tok-e2e");
const QColor paintedCorner(0x2E, 0x6B, 0x5A);
const QColor shelfColor(0xC0, 0x39, 0x2B);

/// The world the fake model plans: painted art, icons on the right, nothing laid over the
/// painting, and a bevelled red Dock.
ThemeRecipe mistyGarden()
{
    ThemeRecipe recipe = ThemeRecipe::defaultRecipe();
    recipe.name = worldName;
    recipe.mood = QStringLiteral("Quiet moss and lanterns as the light goes.");
    recipe.grid.alignment = GridAlignment::Right;
    recipe.wallpaper.tintOpacity = 0;
    recipe.wallpaper.vignette = 0;
    recipe.wallpaper.grain = 0;
    recipe.wallpaper.pattern = WallpaperPattern::None;
    recipe.ambient.effect = AmbientEffect::None;
    ThemeArt art;
    art.subject = QStringLiteral("a stone lantern by a pond");
    art.setting = QStringLiteral("a moss garden with maples");
    art.timeOfDay = QStringLiteral("dusk");
    art.weather = QStringLiteral("light mist");
    art.medium = QStringLiteral("gouache illustration");
    art.style = QStringLiteral("soft greens, low light");
    art.iconStyle = QStringLiteral("small painted stones");
    recipe.art = art;
    ThemeDock dock = recipe.dock.value_or(ThemeDock());
    dock.shelf = DockShelf::Bevel;
    dock.shelfColor = *ThemeColor::initHex(shelfColor.name());
    recipe.dock = dock;
    return recipe;
}

/// A picture of the wallpaper's proportions whose top-left quadrant is the painted corner colour.
/// The Dock's shelf colour leans toward the painting behind the wish pill, at the bottom centre:
/// a bottom half in the shelf's own red keeps it the recipe's colour.
QByteArray paintedPicture()
{
    QImage image(2304, 1440, QImage::Format_RGB32);
    image.fill(QColor(0xD9, 0xC7, 0xA0));
    QPainter painter(&image);
    painter.fillRect(QRect(0, 0, 1152, 720), paintedCorner);
    painter.fillRect(QRect(0, 720, 2304, 720), shelfColor);
    painter.end();
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return buffer.data();
}

bool closeTo(QColor actual, QColor expected, int tolerance)
{
    return qAbs(actual.red() - expected.red()) <= tolerance && qAbs(actual.green() - expected.green()) <= tolerance
        && qAbs(actual.blue() - expected.blue()) <= tolerance;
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

        m_home.setEnv("BrivelFunctionsURL", m_http.url(QStringLiteral("/functions/v1")).toString().toUtf8());
        m_home.setEnv("BrivelURLScheme", QByteArray("brivel"));
        m_home.setEnv("BrivelSiteURL", m_http.url(QStringLiteral("")).toString().toUtf8());

        const AccountSession session{accessToken, QStringLiteral("refresh-e2e"),
                                     double(QDateTime::currentSecsSinceEpoch() + 3600),
                                     QStringLiteral("ada@example.org")};
        AccountSessionStore{KeychainItem::accountSession(QStringLiteral("com.quillforge.brivel")),
                            std::make_shared<LibsecretBackend>()}
            .save(session);

        UserDefaults defaults;
        defaults.set(QStringLiteral("launch.welcomed"), true);
        defaults.set(QStringLiteral("permissions.desktopFolderAllowed"), true);
        defaults.set(QStringLiteral("brivelDock.enabled"), true);
        // A world with painted art shelves its Dock in the painted frame material unless the
        // user chose a shelf material; the bevel shows the recipe's own shelf colour.
        defaults.set(QStringLiteral("brivelDock.shelfMaterial"), QStringLiteral("bevel"));

        m_http.setHandler([picture = paintedPicture().toBase64()](const FakeHttpServer::Request &request) {
            return answer(request, picture);
        });
    }

    static FakeHttpServer::Response answer(const FakeHttpServer::Request &request, const QByteArray &picture)
    {
        using Response = FakeHttpServer::Response;
        const QString path = request.path;
        if (path.endsWith(QLatin1String("/begin-world")))
            return Response::json(QJsonObject{{"worldToken", "world-token-e2e"}});
        if (path.endsWith(QLatin1String("/claim-worlds")))
            return Response::json(QJsonObject{{"worlds", QJsonArray()}});
        if (path.endsWith(QLatin1String("/ai-proxy/capabilities")))
            return Response::json(QJsonObject{{"video", false}});
        if (path.endsWith(QLatin1String("/ai-proxy/touch-up/register")))
            return Response::json(QJsonObject());
        if (path.endsWith(QLatin1String("/v1/messages")))
            return messagesAnswer(request);
        if (path.contains(QLatin1String("/v1/images/"))) {
            const QJsonObject image{{"b64_json", QString::fromLatin1(picture)}};
            return Response::json(QJsonObject{{"data", QJsonArray{image}}});
        }
        return Response::json(QJsonObject{{"error", "not part of this test"}}, 404);
    }

    /// The wish's plan for a request offering "plan_wish"; every other tool is refused.
    static FakeHttpServer::Response messagesAnswer(const FakeHttpServer::Request &request)
    {
        const QJsonObject body = request.jsonBody();
        bool plansWish = false;
        for (const QJsonValue &tool : body.value(QLatin1String("tools")).toArray())
            plansWish = plansWish || tool.toObject().value(QLatin1String("name")).toString() == WishPlan::toolName();
        if (!plansWish) {
            return FakeHttpServer::Response::json(
                QJsonObject{{"type", "error"},
                            {"error", QJsonObject{{"type", "invalid_request_error"}, {"message", "not in this test"}}}},
                400);
        }
        WishPlan plan;
        plan.action = WishAction::ApplyTheme;
        plan.recipe = mistyGarden();
        plan.reply = QStringLiteral("A misty garden, lanterns lit.");
        const QJsonObject toolUse{{"type", "tool_use"}, {"id", "toolu_e2e"}, {"name", WishPlan::toolName()},
                                  {"input", plan.toJson()}};
        return FakeHttpServer::Response::json(
            QJsonObject{{"id", "msg_e2e"},
                        {"type", "message"},
                        {"role", "assistant"},
                        {"model", body.value(QLatin1String("model"))},
                        {"content", QJsonArray{toolUse}},
                        {"stop_reason", "tool_use"},
                        {"usage", QJsonObject{{"input_tokens", 100}, {"output_tokens", 100}}}});
    }

    QString supportFolder() const { return m_home.dataHome() + QStringLiteral("/Brivel"); }

    /// The current entry of the stored history; empty when there is none yet.
    QJsonObject currentHistoryEntry() const
    {
        QFile file(supportFolder() + QStringLiteral("/themes/history.json"));
        if (!file.open(QIODevice::ReadOnly))
            return {};
        const QJsonObject history = QJsonDocument::fromJson(file.readAll()).object();
        return history.value(QLatin1String("entries"))
            .toArray()
            .at(history.value(QLatin1String("currentIndex")).toInt())
            .toObject();
    }

    bool savedWorldHoldsTheWish() const
    {
        const QDir worlds(supportFolder() + QStringLiteral("/worlds"));
        for (const QString &world : worlds.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            QFile file(worlds.filePath(world + QStringLiteral("/world.json")));
            if (file.open(QIODevice::ReadOnly) && file.readAll().contains(worldName.toUtf8()))
                return true;
        }
        return false;
    }

    QList<FakeHttpServer::Request> messages() const
    {
        QList<FakeHttpServer::Request> found;
        for (const FakeHttpServer::Request &request : m_http.requests()) {
            if (request.path.endsWith(QLatin1String("/v1/messages")))
                found.append(request);
        }
        return found;
    }

    static QVariant hostPreference(const QString &domain, const QString &key)
    {
        return FilePreferenceDomains().copyValue(domain, key); // a fresh read of the file
    }

    static QImage screenshot()
    {
        QImage image = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
        if (const QByteArray folder = qgetenv("BRIVEL_TEST_SCREENSHOTS"); !folder.isEmpty())
            image.save(QString::fromLocal8Bit(folder) + QStringLiteral("/wish-end-to-end.png"));
        return image;
    }

    QString restoreEntry() const
    {
        return m_home.configHome() + QStringLiteral("/autostart/com.quillforge.brivel.restore.desktop");
    }

    test::X11TestServer m_x11;
    test::ThrowawayKeyring m_keyring;
    FakeHttpServer m_http;
};

TEST_F(WishEndToEndX11Test, AWishPassedAtLaunchPaintsTheDesktopAndDockAndQuittingGivesTheSystemBack)
{
    test::AppProcess app("xcb", test::AppProcess::Run::Ordinary);
    app.start({QStringLiteral("-BrivelLaunchWish"), launchWish});
    const QDeadlineTimer deadline(60000);
    const auto within = [&](const std::function<bool()> &done) {
        return QTest::qWaitFor([&] { return done() || !app.isRunning(); }, int(deadline.remainingTime())) && done();
    };

    ASSERT_TRUE(app.waitForOutput(QStringLiteral("Making the wish passed at launch"), int(deadline.remainingTime())))
        << qPrintable(app.output());

    // The wish became the current world, painted and saved.
    ASSERT_TRUE(within([&] {
        const QJsonObject entry = currentHistoryEntry();
        const QString artID = entry.value(QLatin1String("artID")).toString();
        return entry.value(QLatin1String("recipe")).toObject().value(QLatin1String("name")).toString() == worldName
            && !artID.isEmpty() && QDir(supportFolder() + QStringLiteral("/art/") + artID).exists();
    })) << qPrintable(app.output());
    ASSERT_FALSE(messages().isEmpty());
    for (const FakeHttpServer::Request &request : messages())
        EXPECT_EQ(request.header("Authorization"), "Bearer " + accessToken.toUtf8());
    EXPECT_TRUE(within([&] { return savedWorldHoldsTheWish(); })) << "a saved world holds the wish";

    // The painting fills the desktop, and the Dock stands on the world's red shelf.
    QImage shot;
    EXPECT_TRUE(within([&] { return closeTo((shot = screenshot()).pixelColor(40, 40), paintedCorner, 10); }))
        << qPrintable(shot.pixelColor(40, 40).name());
    std::optional<QRect> dock;
    QColor shelf;
    EXPECT_TRUE(within([&] {
        dock = m_x11.largestViewableWindowOfType("_NET_WM_WINDOW_TYPE_DOCK");
        if (!dock)
            return false;
        shelf = screenshot().pixelColor(dock->left() + dock->width() / 10, dock->center().y());
        return closeTo(shelf, shelfColor, 12);
    })) << qPrintable(shelf.name());

    // The system's own Dock hides and its desktop icons are off, each with its record and the
    // agent that restores them after a crash.
    EXPECT_EQ(hostPreference(QStringLiteral("com.apple.dock"), QStringLiteral("autohide")), QVariant(true));
    EXPECT_EQ(hostPreference(QStringLiteral("com.apple.dock"), QStringLiteral("autohide-delay")).toDouble(), 1000);
    EXPECT_EQ(hostPreference(QStringLiteral("com.apple.finder"), QStringLiteral("CreateDesktop")), QVariant(false));
    EXPECT_TRUE(QFile::exists(restoreEntry()));
    {
        const UserDefaults running;
        EXPECT_TRUE(running.contains(QStringLiteral("systemDock.record")));
        EXPECT_TRUE(running.contains(QStringLiteral("finderDesktop.record")));
    }

    // Logout: the app quits on SIGTERM and puts everything back.
    app.terminate();
    ASSERT_TRUE(app.waitForExit(10000)) << qPrintable(app.output());
    EXPECT_EQ(app.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(app.exitCode(), 0) << qPrintable(app.output());
    EXPECT_FALSE(hostPreference(QStringLiteral("com.apple.dock"), QStringLiteral("autohide")).isValid());
    EXPECT_FALSE(hostPreference(QStringLiteral("com.apple.dock"), QStringLiteral("autohide-delay")).isValid());
    EXPECT_FALSE(hostPreference(QStringLiteral("com.apple.finder"), QStringLiteral("CreateDesktop")).isValid());
    const UserDefaults after;
    EXPECT_FALSE(after.contains(QStringLiteral("systemDock.record")));
    EXPECT_FALSE(after.contains(QStringLiteral("finderDesktop.record")));
    EXPECT_FALSE(QFile::exists(restoreEntry()));
    EXPECT_FALSE(app.output().contains(accessToken)) << "the session token reached the log";
}

} // namespace
} // namespace brivel
