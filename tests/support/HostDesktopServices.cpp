// SPDX-License-Identifier: MIT
#include "support/HostDesktopServices.h"

#include <QCoreApplication>
#include <QDBusConnectionInterface>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTest>

#include <gio/gio.h>

namespace brivel::test {
namespace {

QString s_whyNot;
std::unique_ptr<HostDesktopServices> s_services;

const QString kDconfService = QStringLiteral("/usr/libexec/dconf-service");
const QString kXfconfd = QStringLiteral("/usr/lib/x86_64-linux-gnu/xfce4/xfconf/xfconfd");

} // namespace

HostDesktopServices *HostDesktopServices::instance()
{
    static bool s_tried = false;
    if (!s_tried) {
        s_tried = true;
        std::unique_ptr<HostDesktopServices> services(new HostDesktopServices);
        s_whyNot = services->start();
        if (s_whyNot.isEmpty()) {
            s_services = std::move(services);
            // Ended while the application object still runs: ended at static destruction,
            // QProcess no longer knows its children and the signal reached the test itself.
            qAddPostRoutine([] { s_services.reset(); });
        }
    }
    return s_services.get();
}

QString HostDesktopServices::whyNot()
{
    return s_whyNot;
}

HostDesktopServices::~HostDesktopServices()
{
    // GSettings talks to dconf over GLib's own connection to this bus, which by default ends the
    // whole process with SIGTERM when the bus goes away: the tests end it on purpose.
    if (GDBusConnection *session = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr)) {
        g_dbus_connection_set_exit_on_close(session, FALSE);
        g_object_unref(session);
    }
    for (auto it = m_programs.rbegin(); it != m_programs.rend(); ++it)
        stop(it->get());
}

QString HostDesktopServices::home() const
{
    return m_root.path() + QStringLiteral("/home");
}

QDBusConnection HostDesktopServices::bus() const
{
    return QDBusConnection::connectToBus(m_busAddress, QStringLiteral("host-desktop-services"));
}

QString HostDesktopServices::start()
{
    const QString daemon = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
    if (daemon.isEmpty() || !QFile::exists(kDconfService) || !QFile::exists(kXfconfd))
        return QStringLiteral("needs dbus-daemon, dconf-service and xfconfd (scripts/setup)");
    if (!m_root.isValid())
        return QStringLiteral("no temporary folder");
    const QString runtime = m_root.path() + QStringLiteral("/runtime");
    for (const QString &folder :
         {home() + QStringLiteral("/.config"), home() + QStringLiteral("/.local/share"),
          home() + QStringLiteral("/.cache"), runtime})
        QDir().mkpath(folder);
    QFile::setPermissions(runtime,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    qputenv("HOME", home().toUtf8());
    qputenv("XDG_CONFIG_HOME", (home() + QStringLiteral("/.config")).toUtf8());
    qputenv("XDG_DATA_HOME", (home() + QStringLiteral("/.local/share")).toUtf8());
    qputenv("XDG_CACHE_HOME", (home() + QStringLiteral("/.cache")).toUtf8());
    qputenv("XDG_RUNTIME_DIR", runtime.toUtf8());
    qunsetenv("XDG_CURRENT_DESKTOP");
    // The schemas of the programs the tests drive, copied from what their packages installed,
    // and Dash to Dock's and Cinnamon's panel keys, whose packages would pull in a whole shell:
    // compiled here from the names they use. Nothing else of the machine's: no schema whose
    // presence a test decides (Cinnamon's own window-manager bindings, Cinnamon's and Dash to
    // Dock's keys), no vendor override of a default. The data folders are the machine's but for
    // their schemas, which GLib would read there too.
    const QString share = m_root.path() + QStringLiteral("/share");
    const QString schemas = share + QStringLiteral("/glib-2.0/schemas");
    QDir().mkpath(schemas);
    const QDir systemShare(QStringLiteral("/usr/share"));
    for (const QString &entry : systemShare.entryList(QDir::AllEntries | QDir::NoDotAndDotDot)) {
        if (entry != QLatin1String("glib-2.0"))
            QFile::link(systemShare.filePath(entry), share + QLatin1Char('/') + entry);
    }
    // Only the schemas of the programs the tests start (Plank, Nemo with the Cinnamon desktop
    // library it reads, Caja and MATE's panel, the GTK and GNOME settings every GTK program
    // reads, the Shell's extension lists) and of the desktops' key bindings the tests write
    // (GNOME's, Marco's, MATE's and Cinnamon's), named here: another desktop installed on the
    // machine adds nothing a test sees.
    const QStringList programSchemas{
        QStringLiteral("net.launchpad.plank.*"),
        QStringLiteral("org.nemo.*"),
        QStringLiteral("org.cinnamon.desktop.*"),
        QStringLiteral("org.mate.*"),
        QStringLiteral("org.gtk.*"),
        QStringLiteral("org.gnome.desktop.*"),
        QStringLiteral("org.gnome.system.*"),
        QStringLiteral("org.gnome.settings-daemon.plugins.media-keys.*"),
        QStringLiteral("org.gnome.shell.gschema.xml"),
        QStringLiteral("org.x.*")};
    const QDir systemSchemas(QStringLiteral("/usr/share/glib-2.0/schemas"));
    for (const QString &file : systemSchemas.entryList(programSchemas, QDir::Files)) {
        // Whether Cinnamon's own window-manager bindings exist is what a test decides.
        if (file.endsWith(QLatin1String(".xml"))
            && !file.startsWith(QLatin1String("org.cinnamon.desktop.keybindings.wm")))
            QFile::copy(systemSchemas.filePath(file), schemas + QLatin1Char('/') + file);
    }
    QFile dashToDock(schemas
                     + QStringLiteral("/org.gnome.shell.extensions.dash-to-dock.gschema.xml"));
    if (!dashToDock.open(QIODevice::WriteOnly))
        return QStringLiteral("could not write a schema");
    dashToDock.write(R"(<schemalist>
  <schema id="org.gnome.shell.extensions.dash-to-dock" path="/org/gnome/shell/extensions/dash-to-dock/">
    <key name="dock-fixed" type="b"><default>false</default></key>
    <key name="autohide" type="b"><default>true</default></key>
    <key name="intellihide" type="b"><default>true</default></key>
    <key name="dock-position" type="s"><default>'BOTTOM'</default></key>
    <key name="dash-max-icon-size" type="i"><default>48</default></key>
  </schema>
  <schema id="org.cinnamon" path="/org/cinnamon/">
    <key name="panels-enabled" type="as"><default>['1:0:bottom']</default></key>
    <key name="panels-autohide" type="as"><default>['1:false']</default></key>
    <key name="panels-show-delay" type="as"><default>['1:0']</default></key>
    <key name="panels-hide-delay" type="as"><default>['1:0']</default></key>
  </schema>
</schemalist>
)");
    dashToDock.close();
    if (QProcess::execute(QStringLiteral("glib-compile-schemas"), {schemas}) != 0)
        return QStringLiteral("glib-compile-schemas failed");
    qputenv("XDG_DATA_DIRS", share.toUtf8());
    qputenv("GSETTINGS_SCHEMA_DIR", schemas.toUtf8());
    qputenv("GSETTINGS_BACKEND", "dconf");
    // The user's database alone: none of the machine's system databases (a vendor's defaults
    // and locks).
    const QString profile = m_root.path() + QStringLiteral("/dconf-profile");
    QFile profileFile(profile);
    if (!profileFile.open(QIODevice::WriteOnly) || profileFile.write("user-db:user\n") < 0)
        return QStringLiteral("could not write the dconf profile");
    profileFile.close();
    qputenv("DCONF_PROFILE", profile.toUtf8());
    // xfconfd's defaults, and every program's, are read from the configuration folders: the
    // session has one of its own, empty unless a test puts something there.
    const QString configDirs = m_root.path() + QStringLiteral("/etc-xdg");
    QDir().mkpath(configDirs);
    qputenv("XDG_CONFIG_DIRS", configDirs.toUtf8());

    const QString config = QStringLiteral(BRIVEL_TESTS_DIR "/support/session-bus.conf");
    auto bus = std::make_unique<QProcess>();
    bus->start(daemon, {QStringLiteral("--config-file=") + config, QStringLiteral("--nofork"),
                        QStringLiteral("--print-address=1")});
    if (!bus->waitForStarted(5000) || !QTest::qWaitFor([&] { return bus->canReadLine(); }, 5000))
        return QStringLiteral("dbus-daemon did not start");
    m_busAddress = QString::fromUtf8(bus->readLine()).trimmed();
    m_programs.push_back(std::move(bus));
    qputenv("DBUS_SESSION_BUS_ADDRESS", m_busAddress.toUtf8());

    if (!startProgram(kDconfService) || !waitForName(QStringLiteral("ca.desrt.dconf")))
        return QStringLiteral("dconf-service did not come up");
    // xfconfd reads the channels' system-wide defaults from /etc/xdg whatever XDG_CONFIG_DIRS
    // says: it runs where an empty folder stands in for /etc/xdg, when this machine lets a
    // process have a mount namespace of its own.
    const QString emptyEtc = m_root.path() + QStringLiteral("/empty-etc-xdg");
    QDir().mkpath(emptyEtc);
    const QString unshare = QStandardPaths::findExecutable(QStringLiteral("unshare"));
    if (!unshare.isEmpty()
        && QProcess::execute(unshare, {QStringLiteral("--user"), QStringLiteral("--map-root-user"),
                                       QStringLiteral("--mount"), QStringLiteral("true")})
               == 0) {
        QProcess *xfconfd = startProgram(
            unshare,
            {QStringLiteral("--user"), QStringLiteral("--map-root-user"), QStringLiteral("--mount"),
             QStringLiteral("sh"), QStringLiteral("-c"),
             QStringLiteral("mount --bind \"$0\" /etc/xdg && exec \"$1\""), emptyEtc, kXfconfd});
        m_ownXfconfDefaults = xfconfd && waitForName(QStringLiteral("org.xfce.Xfconf"));
        if (!m_ownXfconfDefaults)
            stop(xfconfd);
    }
    if (!m_ownXfconfDefaults
        && (!startProgram(kXfconfd) || !waitForName(QStringLiteral("org.xfce.Xfconf"))))
        return QStringLiteral("xfconfd did not come up");
    return {};
}

QProcess *HostDesktopServices::startProgram(const QString &program, const QStringList &arguments)
{
    auto process = std::make_unique<QProcess>();
    process->setProcessChannelMode(QProcess::MergedChannels);
    process->start(program, arguments);
    if (!process->waitForStarted(5000))
        return nullptr;
    m_programs.push_back(std::move(process));
    return m_programs.back().get();
}

bool HostDesktopServices::hasOwnXfconfDefaults() const
{
    return m_ownXfconfDefaults;
}

QProcess *HostDesktopServices::started(const QString &fileName) const
{
    for (const auto &process : m_programs) {
        // A program started through unshare names itself last.
        const QString program = process->arguments().isEmpty()
                                        || QFileInfo(process->program()).fileName()
                                               != QLatin1String("unshare")
                                    ? process->program()
                                    : process->arguments().constLast();
        if (QFileInfo(program).fileName() == fileName && process->state() == QProcess::Running)
            return process.get();
    }
    return nullptr;
}

bool HostDesktopServices::waitForName(const QString &busName, int timeoutMs) const
{
    const QDBusConnection connection = bus();
    return QTest::qWaitFor(
        [&] {
            return connection.interface()
                   && connection.interface()->isServiceRegistered(busName).value();
        },
        timeoutMs);
}

void HostDesktopServices::stop(QProcess *process)
{
    if (!process || process->state() == QProcess::NotRunning || process->processId() <= 0)
        return;
    process->terminate();
    if (!process->waitForFinished(3000)) {
        process->kill();
        process->waitForFinished(3000);
    }
}

} // namespace brivel::test
