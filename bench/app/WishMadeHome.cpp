// SPDX-License-Identifier: MIT
#include "app/WishMadeHome.h"

#include "account/AccountSessionStore.h"
#include "dock/model/DockPinStore.h"
#include "foundation/AppFolders.h"
#include "foundation/Preferences.h"
#include "platform/secrets/LibsecretBackend.h"
#include "support/BrivelRunState.h"
#include "support/ThrowawayKeyring.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTest>
#include <QUrl>

namespace brivel {

namespace {

bool writeFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

struct Launcher
{
    const char *name;
    const char *icon;
};

constexpr Launcher kLaunchers[] = {
    {"Files", "system-file-manager"},
    {"Terminal", "utilities-terminal"},
    {"Web", "web-browser"},
    {"Text Editor", "accessories-text-editor"},
    {"Calculator", "accessories-calculator"},
    {"Calendar", "x-office-calendar"},
    {"Music", "audio-x-generic"},
    {"Photos", "image-x-generic"},
    {"Dictionary", "accessories-dictionary"},
    {"Games", "applications-games"},
    {"Software", "system-software-install"},
    {"Settings", "preferences-system"},
};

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

// Qt keeps the first session bus it reached for the whole process, and libsecret the first
// keyring: both are started once and serve every home this process makes.
OwnSessionBus &sessionBus()
{
    static OwnSessionBus bus;
    return bus;
}
const QString &sessionBusAddress()
{
    static const QString address = sessionBus().start();
    return address;
}

QString keyringFailure()
{
    // The keyring keeps its file in a folder of its own, as the homes come and go.
    static QTemporaryDir keyringHome;
    static test::ThrowawayKeyring keyring;
    static const QString failure = [] {
        const QByteArray dataHome = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", keyringHome.path().toLocal8Bit());
        const QString why = keyring.start();
        qputenv("XDG_DATA_HOME", dataHome);
        return why;
    }();
    return failure;
}

void pinInBrivelDock(const QString &dockJson, const QStringList &launchers)
{
    DockPinList pins;
    for (const QString &launcher : launchers)
        pins.apps.append(DockPin::fromUrl(DockPinKind::App, QUrl::fromLocalFile(launcher),
                                          QFileInfo(launcher).completeBaseName()));
    DockPinStore(dockJson).save(pins);
}

} // namespace

void pointAtHome(QProcessEnvironment &environment, const QString &base, bool thisProcessToo)
{
    const auto folder = [&](const char *name, const QString &path) {
        QDir().mkpath(base + QLatin1Char('/') + path);
        environment.insert(QString::fromLatin1(name), base + QLatin1Char('/') + path);
        if (thisProcessToo)
            qputenv(name, (base + QLatin1Char('/') + path).toLocal8Bit());
    };
    folder("HOME", QStringLiteral("home"));
    folder("XDG_CONFIG_HOME", QStringLiteral("home/.config"));
    folder("XDG_DATA_HOME", QStringLiteral("home/.local/share"));
    folder("XDG_CACHE_HOME", QStringLiteral("home/.cache"));
    folder("XDG_STATE_HOME", QStringLiteral("home/.local/state"));
    folder("XDG_RUNTIME_DIR", QStringLiteral("runtime"));
    folder("XDG_CONFIG_DIRS", QStringLiteral("etc-xdg"));
    folder("XDG_DATA_DIRS", QStringLiteral("usr-share"));
    folder("XDG_DESKTOP_DIR", QStringLiteral("home/Desktop"));
    QFile::setPermissions(base + QStringLiteral("/runtime"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QFile::link(QStringLiteral("/usr/share/mime"), base + QStringLiteral("/usr-share/mime"));
    QFile::link(QStringLiteral("/usr/share/icons"), base + QStringLiteral("/usr-share/icons"));
}

void fillDesktop(const QString &desktop, int count)
{
    QDir().mkpath(desktop);
    const int present = int(
        QDir(desktop).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot).size());
    for (int i = 1; i <= count - present; ++i)
        writeFile(desktop + QStringLiteral("/file %1.txt").arg(i, 5, 10, QLatin1Char('0')),
                  "A few lines of a note on the desktop.\n");
}

QStringList writeLaunchers(const QString &applicationsFolder)
{
    QDir().mkpath(applicationsFolder);
    QStringList paths;
    for (const Launcher &launcher : kLaunchers) {
        const QString id = QString::fromLatin1(launcher.name).toLower().remove(QLatin1Char(' '));
        const QString path = applicationsFolder + QStringLiteral("/bench-%1.desktop").arg(id);
        writeFile(path,
                  QStringLiteral("[Desktop Entry]\nType=Application\nName=%1\nIcon=%2\nExec=true\n")
                      .arg(QString::fromLatin1(launcher.name), QString::fromLatin1(launcher.icon))
                      .toUtf8());
        paths.append(path);
    }
    return paths;
}

WishingServices::WishingServices(bool varied)
{
    if (sessionBusAddress().isEmpty()) {
        m_failure = QStringLiteral("dbus-daemon did not start");
        return;
    }
    if (m_failure = keyringFailure(); !m_failure.isEmpty())
        return;
    const AccountSessionStore sessions{
        SecretItem::accountSession(QStringLiteral("com.quillforge.brivel")),
        std::make_shared<LibsecretBackend>()};
    sessions.save(test::FakeBrivelServices::session());
    if (!sessions.load()) {
        m_failure = QStringLiteral("the sign-in could not be kept in the keyring");
        return;
    }
    if (!m_http.isListening()) {
        m_failure = QStringLiteral("the fake services could not listen");
        return;
    }
    m_services.setPaintsObjects(true);
    m_services.setPaintsFolders(true);
    m_services.setVariesWorlds(varied);
}

QString WishingServices::sessionBus()
{
    return sessionBusAddress();
}

QProcessEnvironment WishingServices::pointed(QProcessEnvironment environment) const
{
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), sessionBusAddress());
    environment.insert(QStringLiteral("BrivelFunctionsURL"),
                       m_http.url(QStringLiteral("/functions/v1")).toString());
    environment.insert(QStringLiteral("BrivelURLScheme"), QStringLiteral("brivel"));
    environment.insert(QStringLiteral("BrivelSiteURL"), m_http.url(QStringLiteral("")).toString());
    return environment;
}

WishMadeHome::WishMadeHome(const QString &keptAt)
{
    if (!keptAt.isEmpty()) {
        m_dir.setAutoRemove(false);
        QDir().mkpath(keptAt);
    }
    m_base = keptAt.isEmpty() ? m_dir.path() : QDir(keptAt).absolutePath();
    pointAtHome(m_environment, m_base, true);
    m_environment.remove(QStringLiteral("BRIVEL_HOSTED_RUN"));
    for (int i = 1; i <= 12; ++i)
        writeFile(desktopFolder() + QStringLiteral("/note %1.txt").arg(i),
                  "A few lines of a note on the desktop.\n");
    Preferences defaults;
    for (const char *key :
         {"launch.welcomed", "permissions.desktopFolderAllowed", "brivelDock.enabled"})
        defaults.set(QString::fromLatin1(key), true);
    pinInBrivelDock(appSupportFolder() + QStringLiteral("/dock.json"),
                    writeLaunchers(m_environment.value(QStringLiteral("XDG_DATA_HOME"))
                                   + QStringLiteral("/applications")));

    const WishingServices services;
    if (m_failure = services.failure(); !m_failure.isEmpty())
        return;
    QProcess app;
    app.setProcessEnvironment(services.pointed(offscreenEnvironment(QSize(1920, 1080))));
    app.setProcessChannelMode(QProcess::MergedChannels);
    app.start(
        QCoreApplication::applicationDirPath() + QStringLiteral("/brivel"),
        {QStringLiteral("-BrivelLaunchWish"), QStringLiteral("a misty Japanese garden at dusk")});
    if (!app.waitForStarted(10000)) {
        m_failure = QStringLiteral("brivel did not start");
        return;
    }

    const test::BrivelRunState state(m_environment.value(QStringLiteral("XDG_DATA_HOME")),
                                     m_environment.value(QStringLiteral("XDG_CONFIG_HOME")));
    const QString support = state.supportFolder();
    // Made: the wish's world current with its painting, its Dock objects, their lights' pictures
    // and its folders' paintings on disk, and then three seconds in which the app used under a
    // tenth of a second.
    const auto made = [&] {
        const QJsonObject entry = state.currentHistoryEntry();
        return entry.value(QLatin1String("recipe")).toObject().value(QLatin1String("name"))
                   == test::FakeBrivelServices::worldName
               && !entry.value(QLatin1String("artID")).toString().isEmpty()
               && filesBelow(support + QStringLiteral("/app-symbols"), QStringLiteral("*.png"),
                             QStringLiteral("/apps/"))
                      > 0
               && filesBelow(support + QStringLiteral("/app-symbols"), QStringLiteral("*.png"),
                             QStringLiteral("/lights/"))
                      > 0
               && filesBelow(support, QStringLiteral("*.png"), QStringLiteral("vignette")) > 0;
    };
    const QDeadlineTimer deadline(180000);
    if (!QTest::qWaitFor([&] { return made() || app.state() == QProcess::NotRunning; },
                         deadline.remainingTime())
        || !made()) {
        m_failure = QStringLiteral("the wish did not make its world: ")
                    + QString::fromLocal8Bit(app.readAll().right(4000));
    }
    double cpu = cpuSeconds(app.processId());
    while (m_failure.isEmpty() && !deadline.hasExpired()) {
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
}

QProcessEnvironment WishMadeHome::offscreenEnvironment(QSize size) const
{
    QFile screens(m_base + QStringLiteral("/screens.json"));
    if (screens.open(QIODevice::WriteOnly))
        screens.write(
            QJsonDocument(QJsonObject{{"screens", QJsonArray{QJsonObject{{"name", "bench"},
                                                                         {"x", 0},
                                                                         {"y", 0},
                                                                         {"width", size.width()},
                                                                         {"height", size.height()},
                                                                         {"logicalDpi", 96},
                                                                         {"dpr", 1}}}}})
                .toJson());
    QProcessEnvironment offscreen = m_environment;
    offscreen.insert(QStringLiteral("QT_QPA_PLATFORM"),
                     QStringLiteral("offscreen:configfile=") + screens.fileName());
    return offscreen;
}

QProcessEnvironment WishMadeHome::benchEnvironment(QSize size) const
{
    QProcessEnvironment environment = offscreenEnvironment(size);
    if (const QString display = qEnvironmentVariable("BRIVEL_BENCH_DISPLAY"); !display.isEmpty()) {
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        environment.insert(QStringLiteral("DISPLAY"), display);
    }
    return environment;
}

} // namespace brivel
