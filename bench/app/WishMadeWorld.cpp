// SPDX-License-Identifier: MIT
#include "app/WishMadeWorld.h"

#include "account/AccountSessionStore.h"
#include "app/PaintedWorldHome.h"
#include "platform/secrets/LibsecretBackend.h"
#include "support/BrivelRunState.h"
#include "support/FakeBrivelServices.h"
#include "support/FakeHttpServer.h"
#include "support/ThrowawayKeyring.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace brivel {

namespace {

int filesBelow(const QString &folder, const QString &pattern, const QString &containing)
{
    int count = 0;
    for (QDirIterator it(folder, {pattern}, QDir::Files, QDirIterator::Subdirectories);
         it.hasNext();)
        count += it.next().contains(containing);
    return count;
}

// A session bus of this process's own, for the keyring the sign-in is kept in: started before
// anything here reaches the session bus, which Qt connects to once.
class OwnSessionBus
{
public:
    QString start()
    {
        m_daemon.start(QStringLiteral("dbus-daemon"),
                       {QStringLiteral("--session"), QStringLiteral("--nofork"),
                        QStringLiteral("--print-address=1")});
        if (!m_daemon.waitForStarted(5000) || !m_daemon.waitForReadyRead(5000))
            return {};
        const QString address = QString::fromLocal8Bit(m_daemon.readLine().trimmed());
        qputenv("DBUS_SESSION_BUS_ADDRESS", address.toLocal8Bit());
        return address;
    }
    ~OwnSessionBus()
    {
        if (m_daemon.state() != QProcess::NotRunning) {
            m_daemon.terminate();
            m_daemon.waitForFinished(5000);
        }
    }

private:
    QProcess m_daemon;
};

} // namespace

QString makeWorldByWish(const QString &program, const QProcessEnvironment &environment)
{
    // Qt keeps the first session bus it reached for the whole process, and libsecret the first
    // keyring: both are started once and serve every world this process makes.
    static OwnSessionBus bus;
    static const QString address = bus.start();
    if (address.isEmpty())
        return QStringLiteral("dbus-daemon did not start");
    // The keyring keeps its file in a folder of its own, as the homes come and go.
    static QTemporaryDir keyringHome;
    static test::ThrowawayKeyring keyring;
    static const QString keyringFailure = [] {
        const QByteArray dataHome = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", keyringHome.path().toLocal8Bit());
        const QString failure = keyring.start();
        qputenv("XDG_DATA_HOME", dataHome);
        return failure;
    }();
    if (!keyringFailure.isEmpty())
        return keyringFailure;
    const AccountSessionStore sessions{
        SecretItem::accountSession(QStringLiteral("com.quillforge.brivel")),
        std::make_shared<LibsecretBackend>()};
    sessions.save(test::FakeBrivelServices::session());
    if (!sessions.load())
        return QStringLiteral("the sign-in could not be kept in the keyring");

    test::FakeHttpServer http;
    if (!http.isListening())
        return QStringLiteral("the fake services could not listen");
    test::FakeBrivelServices services(http);
    services.setPaintsObjects(true);
    services.setPaintsFolders(true);

    QProcessEnvironment wishing = environment;
    wishing.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), address);
    wishing.insert(QStringLiteral("BrivelFunctionsURL"),
                   http.url(QStringLiteral("/functions/v1")).toString());
    wishing.insert(QStringLiteral("BrivelURLScheme"), QStringLiteral("brivel"));
    wishing.insert(QStringLiteral("BrivelSiteURL"), http.url(QStringLiteral("")).toString());
    QProcess app;
    app.setProcessEnvironment(wishing);
    app.setProcessChannelMode(QProcess::MergedChannels);
    app.start(program, {QStringLiteral("-BrivelLaunchWish"),
                        QStringLiteral("a misty Japanese garden at dusk")});
    if (!app.waitForStarted(10000))
        return QStringLiteral("brivel did not start");

    const test::BrivelRunState state(environment.value(QStringLiteral("XDG_DATA_HOME")),
                                     environment.value(QStringLiteral("XDG_CONFIG_HOME")));
    const QString support = state.supportFolder();
    // Made: the wish's world current with its painting, its Dock objects and its folders'
    // paintings on disk, and then three seconds in which the app used under a tenth of a second.
    const auto made = [&] {
        const QJsonObject entry = state.currentHistoryEntry();
        return entry.value(QLatin1String("recipe")).toObject().value(QLatin1String("name"))
                   == test::FakeBrivelServices::worldName
               && !entry.value(QLatin1String("artID")).toString().isEmpty()
               && filesBelow(support + QStringLiteral("/app-symbols"), QStringLiteral("*.png"),
                             QStringLiteral("/apps/"))
                      > 0
               && filesBelow(support, QStringLiteral("*.png"), QStringLiteral("vignette")) > 0;
    };
    QString outcome;
    const QDeadlineTimer deadline(180000);
    if (!QTest::qWaitFor([&] { return made() || app.state() == QProcess::NotRunning; },
                         deadline.remainingTime())
        || !made()) {
        outcome = QStringLiteral("the wish did not make its world: ")
                  + QString::fromLocal8Bit(app.readAll().right(4000));
    }
    double cpu = cpuSeconds(app.processId());
    while (outcome.isEmpty() && !deadline.hasExpired()) {
        QTest::qWait(3000);
        const double now = cpuSeconds(app.processId());
        if (now - cpu < 0.1)
            break;
        cpu = now;
    }
    app.terminate();
    if (!app.waitForFinished(15000))
        app.kill();
    app.waitForFinished(5000);
    return outcome;
}

} // namespace brivel
