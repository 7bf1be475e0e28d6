// SPDX-License-Identifier: MIT
#include "platform/hostdesktop/HostDesktop.h"

#include "platform/files/LocalPath.h"
#include "platform/files/RegularFile.h"
#include "platform/x11/X11Keysyms.h"

#include <QDBusConnectionInterface>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <QUrl>

#include <gio/gio.h>

#include <algorithm>

#include <unistd.h>

namespace brivel {
namespace {

// The delay before a hidden dock comes back, in milliseconds: long enough that it never slides
// in while Brivel's own Dock is on.
const QString kNeverUnhideMs = QStringLiteral("1000000");
// The mode of a running program that draws the desktop.
const QString kDesktopMode = QStringLiteral("desktop");

HostSettingAddress gsettings(const QString &schema, const QString &key,
                             const QString &path = QString())
{
    return HostSettingAddress{HostBackend::GSettings, schema, path, key};
}

HostSettingAddress xfconf(const QString &channel, const QString &property)
{
    return HostSettingAddress{HostBackend::Xfconf, channel, QString(), property};
}

// Adds the items whose settings exist here; a plan never names a key it cannot read.
void addIfReadable(HostTakeoverPlan &plan, HostSettings &settings,
                   const HostSettingAddress &address, const QString &takenValue)
{
    if (settings.read(address))
        plan.items.append(HostTakeoverItem{address, takenValue});
}

void addIfReadable(HostTakeoverPlan &plan, HostSettings &settings,
                   const HostSettingAddress &address, HostListEdit edit, HostListEdit shown)
{
    if (settings.read(address) && settings.readStringList(address))
        plan.items.append(HostTakeoverItem{address, QString(), std::move(edit), std::move(shown)});
}

void addPlank(HostTakeoverPlan &plan, HostSettings &settings)
{
    const QStringList docks = settings
                                  .readStringList(gsettings(QStringLiteral("net.launchpad.plank"),
                                                            QStringLiteral("enabled-docks")))
                                  .value_or(QStringList{QStringLiteral("dock1")});
    static const QRegularExpression safeName(QStringLiteral("^(?!\\.\\.?$)[A-Za-z0-9_.-]+$"));
    for (const QString &dock : docks) {
        if (!safeName.match(dock).hasMatch())
            continue;
        const QString path = QStringLiteral("/net/launchpad/plank/docks/%1/").arg(dock);
        const QString schema = QStringLiteral("net.launchpad.plank.dock.settings");
        addIfReadable(plan, settings, gsettings(schema, QStringLiteral("hide-mode"), path),
                      QStringLiteral("'auto'"));
        addIfReadable(plan, settings, gsettings(schema, QStringLiteral("unhide-delay"), path),
                      kNeverUnhideMs);
    }
    if (!plan.isEmpty())
        plan.name = QStringLiteral("Plank's auto-hide");
}

void addDashToDock(HostTakeoverPlan &plan, HostSettings &settings)
{
    const QString schema = QStringLiteral("org.gnome.shell.extensions.dash-to-dock");
    addIfReadable(plan, settings, gsettings(schema, QStringLiteral("dock-fixed")),
                  QStringLiteral("false"));
    addIfReadable(plan, settings, gsettings(schema, QStringLiteral("autohide")),
                  QStringLiteral("true"));
    addIfReadable(plan, settings, gsettings(schema, QStringLiteral("intellihide")),
                  QStringLiteral("false"));
    if (!plan.isEmpty())
        plan.name = QStringLiteral("the dock's auto-hide");
}

void addXfcePanels(HostTakeoverPlan &plan, HostSettings &settings)
{
    static const QRegularExpression panelProperty(QStringLiteral("^/panels/panel-(\\d+)/"));
    QSet<QString> seen;
    for (const QString &property :
         settings.xfconfProperties(QStringLiteral("xfce4-panel"), QStringLiteral("/panels"))) {
        const QRegularExpressionMatch match = panelProperty.match(property);
        if (!match.hasMatch() || seen.contains(match.captured(1)))
            continue;
        seen.insert(match.captured(1));
        // 2: always hidden, shown when the pointer reaches the panel's edge.
        plan.items.append(HostTakeoverItem{
            xfconf(QStringLiteral("xfce4-panel"),
                   QStringLiteral("/panels/panel-%1/autohide-behavior").arg(match.captured(1))),
            QStringLiteral("uint32 2")});
    }
    if (!plan.isEmpty())
        plan.name = QStringLiteral("Xfce's panel auto-hide");
}

void addMatePanels(HostTakeoverPlan &plan, HostSettings &settings)
{
    static const QRegularExpression safeName(QStringLiteral("^(?!\\.\\.?$)[A-Za-z0-9_.-]+$"));
    const QStringList toplevels = settings
                                      .readStringList(gsettings(QStringLiteral("org.mate.panel"),
                                                                QStringLiteral("toplevel-id-list")))
                                      .value_or(QStringList());
    for (const QString &toplevel : toplevels) {
        if (!safeName.match(toplevel).hasMatch())
            continue;
        addIfReadable(plan, settings,
                      gsettings(QStringLiteral("org.mate.panel.toplevel"),
                                QStringLiteral("auto-hide"),
                                QStringLiteral("/org/mate/panel/toplevels/%1/").arg(toplevel)),
                      QStringLiteral("true"));
    }
    if (!plan.isEmpty())
        plan.name = QStringLiteral("MATE's panel auto-hide");
}

// Cinnamon keeps one entry per panel in each list: "1:0:bottom" in panels-enabled (id, monitor,
// edge), "1:true" in panels-autohide ("true" hides, "false" shows, "intel" hides under windows)
// and "1:0" in the delay lists, in milliseconds.
void addCinnamonPanels(HostTakeoverPlan &plan, HostSettings &settings)
{
    const QString schema = QStringLiteral("org.cinnamon");
    static const QRegularExpression panelId(QStringLiteral("^\\d+$"));
    QStringList ids;
    const QStringList panels =
        settings.readStringList(gsettings(schema, QStringLiteral("panels-enabled")))
            .value_or(QStringList());
    for (const QString &panel : panels) {
        const QString id = panel.section(QLatin1Char(':'), 0, 0);
        if (panelId.match(id).hasMatch() && !ids.contains(id))
            ids.append(id);
    }
    if (ids.isEmpty())
        return;
    const auto each = [&](const QString &value) {
        QStringList entries;
        for (const QString &id : std::as_const(ids))
            entries.append(id + QLatin1Char(':') + value);
        return HostListEdit{ids, entries};
    };
    addIfReadable(plan, settings, gsettings(schema, QStringLiteral("panels-autohide")),
                  each(QStringLiteral("true")), each(QStringLiteral("false")));
    if (plan.isEmpty())
        return;
    // The wait before a hidden panel comes back; older Cinnamons have no such key.
    addIfReadable(plan, settings, gsettings(schema, QStringLiteral("panels-show-delay")),
                  each(kNeverUnhideMs), each(QStringLiteral("0")));
    plan.name = QStringLiteral("Cinnamon's panel auto-hide");
}

// GNOME's desktop icons are an extension of the Shell: Desktop Icons NG, or the older Desktop
// Icons. One is on when it is in the Shell's enabled list and not in its disabled one, or (where
// the session itself turns it on, as Ubuntu's does) when it runs: Desktop Icons NG draws the
// icons from a program of its own that holds a name on the bus. The Shell follows both lists
// as they change, so writing them turns the icons off and on at once; recording both lists
// exactly lets them be given back as they were, also unset, also after a crash while the Shell
// is not yet on the bus. The Shell's own DisableExtension call writes the same two lists.
// With `lostRecord`, the extensions found are those the two lists hold off as Brivel leaves them
// (disabled, not enabled): what a run whose record is lost may have turned off.
void addGnomeDesktopIcons(HostTakeoverPlan &plan, const HostDesktopSession &session,
                          HostSettings &settings, bool lostRecord = false)
{
    const HostSettingAddress enabledKey = gsettings(QStringLiteral("org.gnome.shell"),
                                                    QStringLiteral("enabled-extensions"));
    const HostSettingAddress disabledKey = gsettings(QStringLiteral("org.gnome.shell"),
                                                     QStringLiteral("disabled-extensions"));
    const std::optional<QStringList> enabled = settings.readStringList(enabledKey);
    const std::optional<QStringList> disabled = settings.readStringList(disabledKey);
    if (!enabled || !disabled)
        return;
    const QList<std::pair<QString, QString>> extensions{
        {QStringLiteral("ding@rastersoft.com"), QStringLiteral("com.rastersoft.ding")},
        {QStringLiteral("desktop-icons@csoriano"), QString()},
    };
    QStringList on;
    for (const auto &[uuid, busName] : extensions) {
        const bool isOn = (enabled->contains(uuid) && !disabled->contains(uuid))
                          || session.runs(busName, QString());
        const bool isOff = !enabled->contains(uuid) && disabled->contains(uuid)
                           && !session.runs(busName, QString());
        if (lostRecord ? isOff : isOn)
            on.append(uuid);
    }
    if (on.isEmpty())
        return;
    addIfReadable(plan, settings, enabledKey, HostListEdit{on, {}}, HostListEdit{on, on});
    addIfReadable(plan, settings, disabledKey, HostListEdit{on, on}, HostListEdit{on, {}});
    if (plan.items.size() != 2) {
        plan.items.clear();
        return;
    }
    plan.name = QStringLiteral("GNOME's desktop icons");
}

// Nemo 5 follows "desktop-layout" ("<primary monitor>::<other monitors>", each "true" or "false")
// and keeps "show-desktop-icons" only as a deprecated key it no longer reads; older Nemos have
// only the latter. Only the key the installed Nemo follows is taken over.
void addNemoDesktop(HostTakeoverPlan &plan, HostSettings &settings)
{
    const QString schema = QStringLiteral("org.nemo.desktop");
    addIfReadable(plan, settings, gsettings(schema, QStringLiteral("desktop-layout")),
                  QStringLiteral("'false::false'"));
    if (plan.isEmpty())
        addIfReadable(plan, settings, gsettings(schema, QStringLiteral("show-desktop-icons")),
                      QStringLiteral("false"));
    if (!plan.isEmpty())
        plan.name = QStringLiteral("Nemo's desktop icons");
}

// Caja started for the desktop alone ("caja --force-desktop -n") quits once its key turns the
// desktop off, so giving the key back is not enough: the run is recorded as well, and a Caja
// that ran before is started again when the key is given back. `instance` is the run: the one
// that runs now, or for a lost record this session's, which Caja would have run in.
void addCajaDesktop(HostTakeoverPlan &plan, HostSettings &settings, const QString &instance)
{
    addIfReadable(
        plan, settings,
        gsettings(QStringLiteral("org.mate.background"), QStringLiteral("show-desktop-icons")),
        QStringLiteral("false"));
    if (plan.isEmpty())
        return;
    const QString program = QStringLiteral("caja");
    if (!instance.isEmpty()) {
        const HostSettingAddress address{HostBackend::RunningProgram, program, instance,
                                         kDesktopMode};
        if (settings.read(address))
            plan.items.append(HostTakeoverItem{address, QStringLiteral("false")});
    }
    plan.name = QStringLiteral("Caja's desktop icons");
}

// PCManFM-Qt draws the desktop when started with --desktop and turns it off and on again on
// request; the change lasts only for that run, so no file of its own is written. `instance` is
// the run that draws it now, or for a lost record the one whose desktop is off (`drawing` false).
void addPcmanfmQtDesktop(HostTakeoverPlan &plan, HostSettings &settings, const QString &instance,
                         bool drawing = true)
{
    const QString program = QStringLiteral("pcmanfm-qt");
    if (instance.isEmpty())
        return;
    const HostSettingAddress address{HostBackend::RunningProgram, program, instance, kDesktopMode};
    const std::optional<HostSettingValue> value = settings.read(address);
    if (!value || value->value != (drawing ? QLatin1String("true") : QLatin1String("false")))
        return;
    plan.items.append(HostTakeoverItem{address, QStringLiteral("false")});
    plan.name = QStringLiteral("PCManFM-Qt's desktop icons");
}

// A setting's value as a plain string or number (an enum's nick, "bottom"); none when it cannot
// be read or is of another type.
std::optional<QString> stringSetting(HostSettings &settings, const HostSettingAddress &address)
{
    const std::optional<HostSettingValue> value = settings.read(address);
    if (!value)
        return std::nullopt;
    GVariant *parsed = g_variant_parse(nullptr, value->value.toUtf8().constData(), nullptr, nullptr,
                                       nullptr);
    if (!parsed)
        return std::nullopt;
    g_variant_ref_sink(parsed);
    std::optional<QString> text;
    if (g_variant_is_of_type(parsed, G_VARIANT_TYPE_STRING))
        text = QString::fromUtf8(g_variant_get_string(parsed, nullptr));
    else if (g_variant_is_of_type(parsed, G_VARIANT_TYPE_INT32))
        text = QString::number(g_variant_get_int32(parsed));
    else if (g_variant_is_of_type(parsed, G_VARIANT_TYPE_UINT32))
        text = QString::number(g_variant_get_uint32(parsed));
    else if (g_variant_is_of_type(parsed, G_VARIANT_TYPE_BOOLEAN))
        text = g_variant_get_boolean(parsed) ? QStringLiteral("true") : QStringLiteral("false");
    g_variant_unref(parsed);
    return text;
}

std::optional<int> intSetting(HostSettings &settings, const HostSettingAddress &address)
{
    bool ok = false;
    const int number = stringSetting(settings, address).value_or(QString()).toInt(&ok);
    return ok ? std::optional<int>(number) : std::nullopt;
}

void addLauncher(HostDockLayout &layout, const std::optional<DesktopEntry> &entry)
{
    const auto same = [&entry](const DesktopEntry &e) { return e.path == entry->path; };
    if (entry && std::none_of(layout.launchers.cbegin(), layout.launchers.cend(), same))
        layout.launchers.append(*entry);
}

// A desktop entry a launcher names: an absolute path, a file URL, or a desktop-file id.
std::optional<DesktopEntry> launcherEntry(const QString &location)
{
    if (location.startsWith(QLatin1String("file:"))) {
        // By the name's own bytes, and "file://localhost/…" as this computer's file.
        const QString path = LocalPath::fromUrl(QUrl(location));
        return path.startsWith(QLatin1Char('/')) ? DesktopEntry::read(path) : std::nullopt;
    }
    if (location.startsWith(QLatin1Char('/')))
        return DesktopEntry::read(location);
    return DesktopEntry::find(location);
}

QString configHome()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
}

// Plank keeps one ".dockitem" file per launcher ("Launcher=file:///…/app.desktop") and their
// order in "dock-items"; files not in the list yet come after it, by name.
std::optional<HostDockLayout> plankLayout(HostSettings &settings)
{
    static const QRegularExpression safeName(QStringLiteral("^(?!\\.\\.?$)[A-Za-z0-9_.-]+$"));
    const std::optional<QString> firstDock = HostDesktop::plankFirstDock(settings);
    if (!firstDock)
        return std::nullopt;
    const QString &dock = *firstDock;
    const QString schema = QStringLiteral("net.launchpad.plank.dock.settings");
    const QString path = QStringLiteral("/net/launchpad/plank/docks/%1/").arg(dock);
    const auto key = [&](const char *name) {
        return gsettings(schema, QString::fromLatin1(name), path);
    };

    HostDockLayout layout{QStringLiteral("Plank"), {}, {}, {}, {}};
    const QDir folder(HostDesktop::plankLaunchersFolder(dock));
    QStringList files = settings.readStringList(key("dock-items")).value_or(QStringList());
    for (const QString &file :
         folder.entryList({QStringLiteral("*.dockitem")}, QDir::Files, QDir::Name)) {
        if (!files.contains(file))
            files.append(file);
    }
    static const QRegularExpression launcherLine(QStringLiteral("^Launcher=(.+)$"),
                                                 QRegularExpression::MultilineOption);
    for (const QString &file : std::as_const(files)) {
        if (!safeName.match(file).hasMatch())
            continue;
        const RegularFileRead read = readRegularFile(folder.filePath(file), 64 * 1024);
        const QRegularExpressionMatch match = launcherLine.match(QString::fromUtf8(read.bytes));
        if (read.isRead() && match.hasMatch())
            addLauncher(layout, launcherEntry(match.captured(1).trimmed()));
    }
    layout.edge = stringSetting(settings, key("position"));
    layout.iconSize = intSetting(settings, key("icon-size"));
    const std::optional<QString> mode = stringSetting(settings, key("hide-mode"));
    // Auto-hide with the delay Brivel writes is Brivel's hiding, not the user's choice.
    if (mode
        && !(*mode == QLatin1String("auto")
             && intSetting(settings, key("unhide-delay")) == kNeverUnhideMs.toInt()))
        layout.autohide = *mode != QLatin1String("none");
    return layout;
}

// GNOME's favourites, shown by the Shell's dash or by Dash to Dock (whose place, size and
// auto-hide are its own).
std::optional<HostDockLayout> gnomeLayout(HostSettings &settings)
{
    const std::optional<QStringList> favourites = settings.readStringList(
        gsettings(QStringLiteral("org.gnome.shell"), QStringLiteral("favorite-apps")));
    if (!favourites)
        return std::nullopt;
    HostDockLayout layout{QStringLiteral("GNOME's dock"), {}, {}, {}, {}};
    for (const QString &id : *favourites)
        addLauncher(layout, DesktopEntry::find(id));
    const QString dash = QStringLiteral("org.gnome.shell.extensions.dash-to-dock");
    if (const std::optional<QString> edge = stringSetting(
            settings, gsettings(dash, QStringLiteral("dock-position"))))
        layout.edge = edge->toLower();
    layout.iconSize = intSetting(settings, gsettings(dash, QStringLiteral("dash-max-icon-size")));
    const std::optional<QString> fixed = stringSetting(
        settings, gsettings(dash, QStringLiteral("dock-fixed")));
    const std::optional<QString> autohide = stringSetting(
        settings, gsettings(dash, QStringLiteral("autohide")));
    if (fixed && autohide)
        layout.autohide = *fixed == QLatin1String("false") && *autohide == QLatin1String("true");
    return layout;
}

// Xfce's panels in their order, each panel's plugins in theirs; a launcher plugin keeps its
// entries' files in its own folder, listed in its "items".
std::optional<HostDockLayout> xfceLayout(HostSettings &settings)
{
    const QString channel = QStringLiteral("xfce4-panel");
    const QStringList panels = settings.xfconfArray(channel, QStringLiteral("/panels"));
    if (panels.isEmpty())
        return std::nullopt;
    HostDockLayout layout{QStringLiteral("Xfce's panel"), {}, {}, {}, {}};
    // Panels and plugins are numbered; a plugin's number names its folder, so nothing else may
    // stand there ("../x" would lead out of the panel's own launcher folders).
    static const QRegularExpression number(QStringLiteral("^\\d+$"));
    for (const QString &panel : panels) {
        if (!number.match(panel).hasMatch())
            continue;
        const QString base = QStringLiteral("/panels/panel-%1/").arg(panel);
        bool any = false;
        for (const QString &plugin :
             settings.xfconfArray(channel, base + QStringLiteral("plugin-ids"))) {
            if (!number.match(plugin).hasMatch())
                continue;
            const QString pluginBase = QStringLiteral("/plugins/plugin-%1").arg(plugin);
            if (stringSetting(settings, xfconf(channel, pluginBase)) != QLatin1String("launcher"))
                continue;
            const QDir folder(configHome()
                              + QStringLiteral("/xfce4/panel/launcher-%1").arg(plugin));
            for (const QString &item :
                 settings.xfconfArray(channel, pluginBase + QStringLiteral("/items"))) {
                if (!item.contains(QLatin1Char('/')) && DesktopEntry::isEntryPath(item)) {
                    addLauncher(layout, DesktopEntry::read(folder.filePath(item)));
                    any = true;
                }
            }
        }
        // The panel that holds launchers is the one the Brivel Dock stands in for.
        if (any && !layout.iconSize) {
            layout.iconSize = intSetting(settings, xfconf(channel, base + QStringLiteral("size")));
            // 0 never hides, 1 hides intelligently; 2 (always) is also what Brivel writes.
            const std::optional<int> hides = intSetting(
                settings, xfconf(channel, base + QStringLiteral("autohide-behavior")));
            if (hides == 0 || hides == 1)
                layout.autohide = hides == 1;
        }
    }
    return layout;
}

// MATE's launchers: objects of type "launcher", each on a toplevel at a position, naming an
// entry by path or by a file of the panel's own launchers folder.
std::optional<HostDockLayout> mateLayout(HostSettings &settings)
{
    static const QRegularExpression safeName(QStringLiteral("^(?!\\.\\.?$)[A-Za-z0-9_.-]+$"));
    const std::optional<QStringList> toplevels = settings.readStringList(
        gsettings(QStringLiteral("org.mate.panel"), QStringLiteral("toplevel-id-list")));
    const std::optional<QStringList> objects = settings.readStringList(
        gsettings(QStringLiteral("org.mate.panel"), QStringLiteral("object-id-list")));
    if (!toplevels || !objects)
        return std::nullopt;
    struct Launcher
    {
        qsizetype toplevel;
        int position;
        QString location;
    };
    QList<Launcher> launchers;
    const QString objectSchema = QStringLiteral("org.mate.panel.object");
    for (const QString &object : *objects) {
        if (!safeName.match(object).hasMatch())
            continue;
        const QString path = QStringLiteral("/org/mate/panel/objects/%1/").arg(object);
        if (stringSetting(settings, gsettings(objectSchema, QStringLiteral("object-type"), path))
            != QLatin1String("launcher"))
            continue;
        const qsizetype toplevel = toplevels->indexOf(
            stringSetting(settings, gsettings(objectSchema, QStringLiteral("toplevel-id"), path))
                .value_or(QString()));
        const QString location = stringSetting(settings,
                                               gsettings(objectSchema,
                                                         QStringLiteral("launcher-location"), path))
                                     .value_or(QString());
        if (toplevel >= 0 && !location.isEmpty())
            launchers.append(
                {toplevel,
                 intSetting(settings, gsettings(objectSchema, QStringLiteral("position"), path))
                     .value_or(0),
                 location});
    }
    std::stable_sort(launchers.begin(), launchers.end(), [](const Launcher &a, const Launcher &b) {
        return std::pair(a.toplevel, a.position) < std::pair(b.toplevel, b.position);
    });
    HostDockLayout layout{QStringLiteral("MATE's panel"), {}, {}, {}, {}};
    const QDir own(configHome() + QStringLiteral("/mate/panel2.d/default/launchers"));
    for (const Launcher &launcher : std::as_const(launchers)) {
        const bool ownFile = !launcher.location.contains(QLatin1Char('/'));
        addLauncher(layout, ownFile ? DesktopEntry::read(own.filePath(launcher.location))
                                    : launcherEntry(launcher.location));
    }
    if (!launchers.isEmpty()) {
        const QString path = QStringLiteral("/org/mate/panel/toplevels/%1/")
                                 .arg(toplevels->at(launchers.constFirst().toplevel));
        const QString schema = QStringLiteral("org.mate.panel.toplevel");
        layout.edge = stringSetting(settings,
                                    gsettings(schema, QStringLiteral("orientation"), path));
        layout.iconSize = intSetting(settings, gsettings(schema, QStringLiteral("size"), path));
    }
    return layout;
}

// This user's processes that share our session bus (or, without one, have none either): a
// program of another session of the same user is not ours to change.
struct SessionProcess
{
    pid_t pid;
    QString name; // as /proc/<pid>/comm gives it
};

// This user's processes that share the session's bus.
QList<SessionProcess> sessionProcesses()
{
    const QByteArray ourBus = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    const QByteArray busEntry = QByteArrayLiteral("DBUS_SESSION_BUS_ADDRESS=");
    const uint uid = ::getuid();
    QList<SessionProcess> processes;
    const QStringList pids =
        QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &pid : pids) {
        bool isNumber = false;
        const int number = pid.toInt(&isNumber);
        if (!isNumber || QFileInfo(QStringLiteral("/proc/") + pid).ownerId() != uid)
            continue;
        QFile environ(QStringLiteral("/proc/%1/environ").arg(pid));
        if (!environ.open(QIODevice::ReadOnly))
            continue;
        QByteArray theirBus;
        for (const QByteArray &entry : environ.readAll().split('\0')) {
            if (entry.startsWith(busEntry)) {
                theirBus = entry.mid(busEntry.size());
                break;
            }
        }
        if (theirBus != ourBus)
            continue;
        QFile comm(QStringLiteral("/proc/%1/comm").arg(pid));
        if (comm.open(QIODevice::ReadOnly))
            processes.append({pid_t(number), QString::fromUtf8(comm.readAll().trimmed())});
    }
    return processes;
}

// GNOME's (or Cinnamon's) show-desktop key: a list of accelerators, "disabled" or none when off.
std::optional<HostShortcut> gsettingsShortcut(HostSettings &settings, const QString &schema,
                                              const QString &name)
{
    const HostSettingAddress address = gsettings(schema, QStringLiteral("show-desktop"));
    const std::optional<HostSettingValue> value = settings.read(address);
    const std::optional<QStringList> list = settings.readStringList(address);
    if (!value || !list)
        return std::nullopt;
    HostShortcut shortcut{name, {HostSettingRecord{address, *value}}, {}};
    for (const QString &accelerator : *list) {
        if (!accelerator.isEmpty() && accelerator != QLatin1String("disabled"))
            shortcut.accelerators.append(accelerator);
    }
    return shortcut;
}

const QString kXfceShortcuts = QStringLiteral("xfce4-keyboard-shortcuts");

// One binding of an Xfce program's set: its accelerator and the action as read.
struct XfceBinding
{
    QString accelerator;
    HostSettingRecord read;
};

// xfconf's "xfce4-keyboard-shortcuts" keeps each binding of a program ("xfwm4", "commands") as a
// property named after its accelerator whose value is the action: "/xfwm4/custom/<Primary><Alt>d"
// = "show_desktop_key". The user's set, once it has any binding and its "override" is not false,
// replaces the default set whole, so a binding missing from it is one the user removed. The
// bindings of the set in force; none when neither set has any.
std::optional<QList<XfceBinding>> xfceBindingSet(HostSettings &settings, const QString &program)
{
    const QStringList sets{QStringLiteral("/%1/custom/").arg(program),
                           QStringLiteral("/%1/default/").arg(program)};
    for (const QString &set : sets) {
        const QString override = set + QLatin1String("override");
        QStringList properties = settings.xfconfProperties(kXfceShortcuts, set.chopped(1));
        properties.removeAll(override);
        if (properties.isEmpty())
            continue;
        const std::optional<HostSettingValue> overrides = settings.read(
            xfconf(kXfceShortcuts, override));
        if (overrides && overrides->isSet && overrides->value == QLatin1String("false"))
            continue;
        QList<XfceBinding> bindings;
        for (const QString &property : std::as_const(properties)) {
            const QString accelerator = property.mid(set.size());
            // A binding's own options ("<Super>e/startup-notify") are no binding.
            if (accelerator.isEmpty() || accelerator.contains(QLatin1Char('/')))
                continue;
            const HostSettingAddress address = xfconf(kXfceShortcuts, property);
            const std::optional<HostSettingValue> value = settings.read(address);
            if (value && value->isSet)
                bindings.append(XfceBinding{accelerator, HostSettingRecord{address, *value}});
        }
        return bindings;
    }
    return std::nullopt;
}

std::optional<HostShortcut> xfwmShortcut(HostSettings &settings)
{
    const std::optional<QList<XfceBinding>> set = xfceBindingSet(settings, QStringLiteral("xfwm4"));
    if (!set)
        return std::nullopt;
    HostShortcut shortcut{QStringLiteral("Xfce's Show Desktop shortcut"), {}, {}};
    for (const XfceBinding &binding : *set) {
        if (binding.read.original.value != QLatin1String("'show_desktop_key'"))
            continue;
        shortcut.readFrom.append(binding.read);
        shortcut.accelerators.append(binding.accelerator);
    }
    return shortcut;
}

// A setting's value when it is text, as GVariant text form gives it ("'<Super>l'"); none for a
// value of any other type.
std::optional<QString> textOf(const QString &value)
{
    GVariant *parsed = g_variant_parse(G_VARIANT_TYPE_STRING, value.toUtf8().constData(), nullptr,
                                       nullptr, nullptr);
    if (!parsed)
        return std::nullopt;
    g_variant_ref_sink(parsed);
    const QString text = QString::fromUtf8(g_variant_get_string(parsed, nullptr));
    g_variant_unref(parsed);
    return text;
}

std::optional<QString> textSetting(HostSettings &settings, const HostSettingAddress &address)
{
    const std::optional<HostSettingValue> value = settings.read(address);
    return value ? textOf(value->value) : std::nullopt;
}

// The accelerators a key binds, whether it keeps one ("s") or a list ("as"); "disabled" and the
// empty text bind nothing.
QStringList acceleratorsAt(HostSettings &settings, const HostSettingAddress &address)
{
    QStringList values = settings.readStringList(address).value_or(QStringList());
    if (values.isEmpty()) {
        if (const std::optional<QString> text = textSetting(settings, address))
            values.append(*text);
    }
    QStringList accelerators;
    for (const QString &value : std::as_const(values)) {
        if (!value.isEmpty() && value != QLatin1String("disabled"))
            accelerators.append(value);
    }
    return accelerators;
}

// "GNOME's “Lock screen” shortcut": what the desktop calls the action, without a closing full
// stop.
QString bindingName(const QString &desktop, QString action)
{
    action = action.trimmed();
    if (action.endsWith(QLatin1Char('.')))
        action.chop(1);
    return QStringLiteral("%1's \u201c%2\u201d shortcut").arg(desktop, action);
}

// Every key of a schema that holds a binding, named by the schema's summary of it (else by the
// key itself). `skip`: keys that hold something else of the same type (lists of paths).
void addSchemaBindings(QList<HostKeyBinding> &bindings, HostSettings &settings,
                       const QString &desktop, const QString &schema, const QStringList &skip = {})
{
    for (const QString &key : settings.gsettingsKeys(schema)) {
        if (skip.contains(key))
            continue;
        const HostSettingAddress address = gsettings(schema, key);
        QString action = settings.gsettingsSummary(address);
        if (action.trimmed().isEmpty())
            action = QString(key).replace(QLatin1Char('-'), QLatin1Char(' '));
        const QString name = bindingName(desktop, action);
        for (const QString &accelerator : acceleratorsAt(settings, address))
            bindings.append(HostKeyBinding{name, accelerator});
    }
}

// A custom shortcut the user made: a relocatable schema at `path` with the user's "name" for it
// and its "binding".
void addCustomBinding(QList<HostKeyBinding> &bindings, HostSettings &settings,
                      const QString &desktop, const QString &schema, const QString &path)
{
    QString action =
        textSetting(settings, gsettings(schema, QStringLiteral("name"), path)).value_or(QString());
    if (action.trimmed().isEmpty())
        action = QStringLiteral("custom");
    const QString name = bindingName(desktop, action);
    for (const QString &accelerator :
         acceleratorsAt(settings, gsettings(schema, QStringLiteral("binding"), path)))
        bindings.append(HostKeyBinding{name, accelerator});
}

void addGnomeBindings(QList<HostKeyBinding> &bindings, const HostDesktopSession &session,
                      HostSettings &settings)
{
    const QString gnome = QStringLiteral("GNOME");
    for (const char *schema :
         {"org.gnome.desktop.wm.keybindings", "org.gnome.shell.keybindings",
          "org.gnome.mutter.keybindings", "org.gnome.mutter.wayland.keybindings"})
        addSchemaBindings(bindings, settings, gnome, QString::fromLatin1(schema));
    if (!session.runs(QStringLiteral("org.gnome.SettingsDaemon.MediaKeys"),
                      QStringLiteral("gsd-media-keys")))
        return;
    const QString mediaKeys = QStringLiteral("org.gnome.settings-daemon.plugins.media-keys");
    const QString customList = QStringLiteral("custom-keybindings");
    addSchemaBindings(bindings, settings, gnome, mediaKeys, {customList});
    for (const QString &path :
         settings.readStringList(gsettings(mediaKeys, customList)).value_or(QStringList()))
        addCustomBinding(bindings, settings, gnome,
                         mediaKeys + QStringLiteral(".custom-keybinding"), path);
}

void addCinnamonBindings(QList<HostKeyBinding> &bindings, HostSettings &settings)
{
    const QString cinnamon = QStringLiteral("Cinnamon");
    const QString own = QStringLiteral("org.cinnamon.desktop.keybindings.wm");
    addSchemaBindings(bindings, settings, cinnamon,
                      settings.gsettingsKeys(own).isEmpty()
                          ? QStringLiteral("org.gnome.desktop.wm.keybindings")
                          : own);
    const QString keybindings = QStringLiteral("org.cinnamon.desktop.keybindings");
    const QString customList = QStringLiteral("custom-list");
    addSchemaBindings(bindings, settings, cinnamon, keybindings, {customList});
    addSchemaBindings(bindings, settings, cinnamon, keybindings + QStringLiteral(".media-keys"));
    static const QRegularExpression safeName(QStringLiteral("^(?!\\.\\.?$)[A-Za-z0-9_.-]+$"));
    for (const QString &custom :
         settings.readStringList(gsettings(keybindings, customList)).value_or(QStringList())) {
        if (safeName.match(custom).hasMatch())
            addCustomBinding(
                bindings, settings, cinnamon, keybindings + QStringLiteral(".custom-keybinding"),
                QStringLiteral("/org/cinnamon/desktop/keybindings/custom-keybindings/%1/")
                    .arg(custom));
    }
}

void addMateBindings(QList<HostKeyBinding> &bindings, const HostDesktopSession &session,
                     HostSettings &settings)
{
    const QString mate = QStringLiteral("MATE");
    if (session.runs(QString(), QStringLiteral("marco"))) {
        addSchemaBindings(bindings, settings, mate,
                          QStringLiteral("org.mate.Marco.global-keybindings"));
        addSchemaBindings(bindings, settings, mate,
                          QStringLiteral("org.mate.Marco.window-keybindings"));
    }
    // The kernel keeps the first 15 characters of a program's name.
    if (!session.runs(QStringLiteral("org.mate.SettingsDaemon"), QStringLiteral("mate-settings-d")))
        return;
    addSchemaBindings(bindings, settings, mate,
                      QStringLiteral("org.mate.SettingsDaemon.plugins.media-keys"));
    const QString folder = QStringLiteral("/org/mate/desktop/keybindings/");
    for (const QString &custom : settings.dconfFolders(folder))
        addCustomBinding(bindings, settings, mate,
                         QStringLiteral("org.mate.control-center.keybinding"),
                         folder + custom + QLatin1Char('/'));
}

// xfwm4's actions are names ("show_desktop_key"); xfsettingsd's are the commands it runs.
void addXfceBindings(QList<HostKeyBinding> &bindings, HostSettings &settings,
                     const QString &program)
{
    const std::optional<QList<XfceBinding>> set = xfceBindingSet(settings, program);
    for (const XfceBinding &binding : set.value_or(QList<XfceBinding>())) {
        QString action = textOf(binding.read.original.value).value_or(QString());
        if (program == QLatin1String("xfwm4")) {
            if (action.endsWith(QLatin1String("_key")))
                action.chop(4);
            action.replace(QLatin1Char('_'), QLatin1Char(' '));
        }
        if (!action.trimmed().isEmpty())
            bindings.append(
                HostKeyBinding{bindingName(QStringLiteral("Xfce"), action), binding.accelerator});
    }
}

} // namespace

bool HostDesktopSession::runs(const QString &busName, const QString &program) const
{
    return (!busName.isEmpty() && busNames.contains(busName))
           || (!program.isEmpty() && programs.contains(program));
}

QList<pid_t> HostDesktopSession::processes(const QString &program)
{
    QList<pid_t> found;
    for (const SessionProcess &process : sessionProcesses()) {
        if (process.name == program)
            found.append(process.pid);
    }
    return found;
}

HostDesktopSession HostDesktopSession::current(const QDBusConnection &bus)
{
    HostDesktopSession session;
    if (bus.isConnected() && bus.interface())
        session.busNames = bus.interface()->registeredServiceNames().value();
    session.currentDesktops = QString::fromLocal8Bit(qgetenv("XDG_CURRENT_DESKTOP"))
                                  .split(QLatin1Char(':'), Qt::SkipEmptyParts);
    for (const SessionProcess &process : sessionProcesses())
        session.programs.append(process.name);
    return session;
}

namespace HostDesktop {

HostTakeoverPlan dockPlan(const HostDesktopSession &session, HostSettings &settings)
{
    HostTakeoverPlan plan;
    if (session.runs(QStringLiteral("net.launchpad.plank"), QStringLiteral("plank")))
        addPlank(plan, settings);
    if (plan.isEmpty()
        && session.runs(QStringLiteral("org.gnome.Shell"), QStringLiteral("gnome-shell")))
        addDashToDock(plan, settings);
    if (plan.isEmpty()
        && session.runs(QStringLiteral("org.xfce.Panel"), QStringLiteral("xfce4-panel")))
        addXfcePanels(plan, settings);
    if (plan.isEmpty() && session.runs(QString(), QStringLiteral("mate-panel")))
        addMatePanels(plan, settings);
    if (plan.isEmpty() && session.runs(QStringLiteral("org.Cinnamon"), QStringLiteral("cinnamon")))
        addCinnamonPanels(plan, settings);
    return plan;
}

HostTakeoverPlan iconsPlan(const HostDesktopSession &session, HostSettings &settings)
{
    HostTakeoverPlan plan;
    if (session.runs(QStringLiteral("org.xfce.xfdesktop"), QStringLiteral("xfdesktop"))) {
        // 0: no icons on the desktop.
        addIfReadable(
            plan, settings,
            xfconf(QStringLiteral("xfce4-desktop"), QStringLiteral("/desktop-icons/style")),
            QStringLiteral("int32 0"));
        if (!plan.isEmpty())
            plan.name = QStringLiteral("Xfce's desktop icons");
        return plan;
    }
    if (session.runs(QStringLiteral("org.NemoDesktop"), QStringLiteral("nemo-desktop"))) {
        addNemoDesktop(plan, settings);
        return plan;
    }
    if (session.runs(QString(), QStringLiteral("caja"))) {
        addCajaDesktop(plan, settings, settings.programInstance(QStringLiteral("caja")));
        return plan;
    }
    if (session.runs(QStringLiteral("org.gnome.Shell"), QStringLiteral("gnome-shell"))) {
        addGnomeDesktopIcons(plan, session, settings);
        if (!plan.isEmpty())
            return plan;
    }
    if (session.runs(QStringLiteral("org.pcmanfm.PCManFM"), QStringLiteral("pcmanfm-qt")))
        addPcmanfmQtDesktop(plan, settings, settings.programInstance(QStringLiteral("pcmanfm-qt")));
    return plan;
}

HostTakeoverPlan iconsLostRecordPlan(const HostDesktopSession &session, HostSettings &settings)
{
    HostTakeoverPlan plan = iconsPlan(session, settings);
    if (!plan.isEmpty())
        return plan;
    // MATE's desktop is Caja's: one that quit with its desktop off (its key as Brivel leaves it)
    // is this session's to start again.
    const QString caja = QStringLiteral("caja");
    if ((session.currentDesktops.contains(QStringLiteral("MATE"))
         || session.runs(QString(), QStringLiteral("mate-panel")))
        && !session.runs(QString(), caja)
        && settings.holds(
            gsettings(QStringLiteral("org.mate.background"), QStringLiteral("show-desktop-icons")),
            QStringLiteral("false"))) {
        addCajaDesktop(plan, settings, settings.sessionId());
        return plan;
    }
    if (session.runs(QStringLiteral("org.gnome.Shell"), QStringLiteral("gnome-shell"))) {
        addGnomeDesktopIcons(plan, session, settings, true);
        if (!plan.isEmpty())
            return plan;
    }
    // LXQt's desktop is PCManFM-Qt's with its "lxqt" profile: one whose desktop is off, or that
    // quit with it.
    if (session.currentDesktops.contains(QStringLiteral("LXQt"))) {
        const QString program = QStringLiteral("pcmanfm-qt");
        QString instance = settings.programInstance(program);
        if (instance.isEmpty() && !settings.sessionId().isEmpty())
            instance = settings.sessionId() + QStringLiteral("/lxqt");
        addPcmanfmQtDesktop(plan, settings, instance, false);
    }
    return plan;
}

std::optional<QString> plankFirstDock(HostSettings &settings)
{
    const QStringList docks = settings
                                  .readStringList(gsettings(QStringLiteral("net.launchpad.plank"),
                                                            QStringLiteral("enabled-docks")))
                                  .value_or(QStringList{QStringLiteral("dock1")});
    static const QRegularExpression safeName(QStringLiteral("^(?!\\.\\.?$)[A-Za-z0-9_.-]+$"));
    if (docks.isEmpty() || !safeName.match(docks.constFirst()).hasMatch())
        return std::nullopt;
    return docks.constFirst();
}

QString plankLaunchersFolder(const QString &dock)
{
    return configHome() + QStringLiteral("/plank/%1/launchers").arg(dock);
}

std::optional<HostDockLayout> dockLayout(const HostDesktopSession &session, HostSettings &settings)
{
    std::optional<HostDockLayout> layout;
    if (session.runs(QStringLiteral("net.launchpad.plank"), QStringLiteral("plank")))
        layout = plankLayout(settings);
    if (!layout && session.runs(QStringLiteral("org.gnome.Shell"), QStringLiteral("gnome-shell")))
        layout = gnomeLayout(settings);
    if (!layout && session.runs(QStringLiteral("org.xfce.Panel"), QStringLiteral("xfce4-panel")))
        layout = xfceLayout(settings);
    if (!layout && session.runs(QString(), QStringLiteral("mate-panel")))
        layout = mateLayout(settings);
    return layout;
}

bool isTakenOver(const HostSettingRecord &record)
{
    // Each place a plan above can name; "<name>" is one path component of a dock's or panel's
    // name, as the plans take them, never "." or "..".
    struct Place
    {
        HostBackend backend;
        QString schema;
        QString path; // a pattern: a relocatable schema's path, or a running program's instance
        QStringList keys;
        QString value;        // for backends without a schema's type: the value's GVariant type, or
                              // a pattern the value must match
        QString listKey = {}; // a pattern each list key must match; empty for a setting that is
                              // not a list Brivel edits, which has none
    };
    static const QString name = QStringLiteral("(?!\\.\\.?/)[A-Za-z0-9_.-]+");
    // A D-Bus id, and a PCManFM-Qt profile: a plain name, as it is handed to a new start.
    static const QString busId = QStringLiteral("[0-9a-f]{32}");
    static const QList<Place> places{
        {HostBackend::GSettings,
         QStringLiteral("net.launchpad.plank.dock.settings"),
         QStringLiteral("/net/launchpad/plank/docks/%1/").arg(name),
         {QStringLiteral("hide-mode"), QStringLiteral("unhide-delay")},
         {}},
        {HostBackend::GSettings,
         QStringLiteral("org.gnome.shell.extensions.dash-to-dock"),
         {},
         {QStringLiteral("dock-fixed"), QStringLiteral("autohide"), QStringLiteral("intellihide")},
         {}},
        {HostBackend::GSettings,
         QStringLiteral("org.mate.panel.toplevel"),
         QStringLiteral("/org/mate/panel/toplevels/%1/").arg(name),
         {QStringLiteral("auto-hide")},
         {}},
        {HostBackend::GSettings,
         QStringLiteral("org.cinnamon"),
         {},
         {QStringLiteral("panels-autohide"), QStringLiteral("panels-show-delay")},
         {},
         QStringLiteral("\\d+")},
        {HostBackend::GSettings,
         QStringLiteral("org.gnome.shell"),
         {},
         {QStringLiteral("enabled-extensions"), QStringLiteral("disabled-extensions")},
         {},
         QStringLiteral("ding@rastersoft\\.com|desktop-icons@csoriano")},
        {HostBackend::GSettings,
         QStringLiteral("org.nemo.desktop"),
         {},
         {QStringLiteral("desktop-layout"), QStringLiteral("show-desktop-icons")},
         {}},
        {HostBackend::GSettings,
         QStringLiteral("org.mate.background"),
         {},
         {QStringLiteral("show-desktop-icons")},
         {}},
        {HostBackend::Xfconf,
         QStringLiteral("xfce4-panel"),
         {},
         {QStringLiteral("/panels/panel-\\d+/autohide-behavior")},
         QStringLiteral("u")},
        {HostBackend::Xfconf,
         QStringLiteral("xfce4-desktop"),
         {},
         {QStringLiteral("/desktop-icons/style")},
         QStringLiteral("i")},
        {HostBackend::RunningProgram,
         QStringLiteral("pcmanfm-qt"),
         QStringLiteral("%1/(?!\\.\\.?(/|$))[A-Za-z0-9_.-]+(/daemon)?").arg(busId),
         {kDesktopMode},
         QStringLiteral("true|false")},
        {HostBackend::RunningProgram,
         QStringLiteral("caja"),
         busId,
         {kDesktopMode},
         QStringLiteral("true|false")},
    };
    const auto matches = [](const QString &pattern, const QString &text) {
        return QRegularExpression(QRegularExpression::anchoredPattern(pattern))
            .match(text)
            .hasMatch();
    };
    // An xfconf value is written as the type it names, which must hold it ("uint32 4294967296"
    // would be refused at every attempt and its record kept for ever).
    const auto fitsXfconfType = [](const QString &type, const QString &text) {
        GVariant *value = g_variant_parse(G_VARIANT_TYPE(type.toLatin1().constData()),
                                          text.toUtf8().constData(), nullptr, nullptr, nullptr);
        if (!value)
            return false;
        g_variant_unref(g_variant_ref_sink(value));
        return true;
    };
    const HostSettingAddress &address = record.address;
    for (const Place &place : places) {
        if (place.backend != address.backend || place.schema != address.schema)
            continue;
        const bool keyMatches = place.backend == HostBackend::GSettings
                                    ? place.keys.contains(address.key)
                                    : std::any_of(place.keys.cbegin(), place.keys.cend(),
                                                  [&](const QString &key) {
                                                      return matches(key, address.key);
                                                  });
        if (!keyMatches)
            continue;
        if (place.path.isEmpty() ? !address.path.isEmpty() : !matches(place.path, address.path))
            return false;
        // A list is edited only at the entries Brivel's own edit names, and is never written
        // whole; a setting that is not such a list has no entries to name.
        if (place.listKey.isEmpty() != record.listKeys.isEmpty())
            return false;
        const auto isOurs = [&](const QString &key) { return matches(place.listKey, key); };
        if (!std::all_of(record.listKeys.cbegin(), record.listKeys.cend(), isOurs))
            return false;
        if (!record.original.isSet || place.value.isEmpty())
            return true;
        return place.backend == HostBackend::Xfconf
                   ? fitsXfconfType(place.value, record.original.value)
                   : matches(place.value, record.original.value);
    }
    return false;
}

std::optional<HostShortcut> showDesktopShortcut(const HostDesktopSession &session,
                                                HostSettings &settings)
{
    if (session.runs(QStringLiteral("org.Cinnamon"), QStringLiteral("cinnamon"))) {
        const QString name = QStringLiteral("Cinnamon's Show Desktop shortcut");
        const QString own = QStringLiteral("org.cinnamon.desktop.keybindings.wm");
        if (auto shortcut = gsettingsShortcut(settings, own, name))
            return shortcut;
        return gsettingsShortcut(settings, QStringLiteral("org.gnome.desktop.wm.keybindings"),
                                 name);
    }
    if (session.runs(QStringLiteral("org.gnome.Shell"), QStringLiteral("gnome-shell"))
        || session.runs(QString(), QStringLiteral("metacity")))
        return gsettingsShortcut(settings, QStringLiteral("org.gnome.desktop.wm.keybindings"),
                                 QStringLiteral("GNOME's Show Desktop shortcut"));
    if (session.runs(QString(), QStringLiteral("xfwm4")))
        return xfwmShortcut(settings);
    return std::nullopt;
}

std::optional<QList<HostKeyBinding>> keyBindings(const HostDesktopSession &session,
                                                 HostSettings &settings)
{
    QList<HostKeyBinding> bindings;
    bool found = true;
    if (session.runs(QStringLiteral("org.Cinnamon"), QStringLiteral("cinnamon"))) {
        addCinnamonBindings(bindings, settings);
    } else if (session.runs(QStringLiteral("org.gnome.Shell"), QStringLiteral("gnome-shell"))) {
        addGnomeBindings(bindings, session, settings);
    } else if (session.runs(QString(), QStringLiteral("metacity"))) {
        addSchemaBindings(bindings, settings, QStringLiteral("Metacity"),
                          QStringLiteral("org.gnome.desktop.wm.keybindings"));
    } else if (session.runs(QString(), QStringLiteral("marco"))
               || session.runs(QStringLiteral("org.mate.SettingsDaemon"),
                               QStringLiteral("mate-settings-d"))) {
        addMateBindings(bindings, session, settings);
    } else {
        found = false;
    }
    // Xfce's settings daemon also runs beside other window managers, and xfwm4 beside other
    // desktops' daemons: each acts on its own set wherever it runs.
    if (session.runs(QString(), QStringLiteral("xfwm4"))) {
        addXfceBindings(bindings, settings, QStringLiteral("xfwm4"));
        found = true;
    }
    if (session.runs(QStringLiteral("org.xfce.SettingsDaemon"), QStringLiteral("xfsettingsd"))) {
        addXfceBindings(bindings, settings, QStringLiteral("commands"));
        found = true;
    }
    if (!found)
        return std::nullopt;
    return bindings;
}

std::optional<HostKeyPress> keyPressForAccelerator(const QString &accelerator)
{
    // Event-flag bits, as stored shortcuts keep them.
    static const QList<std::pair<QStringList, quint64>> modifiers = {
        {{QStringLiteral("primary"), QStringLiteral("control"), QStringLiteral("ctrl"),
          QStringLiteral("ctl")},
         0x40000},
        {{QStringLiteral("alt"), QStringLiteral("mod1")}, 0x80000},
        {{QStringLiteral("shift"), QStringLiteral("shft")}, 0x20000},
        {{QStringLiteral("super"), QStringLiteral("mod4")}, 0x100000},
    };
    HostKeyPress press;
    QStringView rest(accelerator);
    while (rest.startsWith(QLatin1Char('<'))) {
        const qsizetype end = rest.indexOf(QLatin1Char('>'));
        if (end < 0)
            return std::nullopt;
        const QString modifier = rest.mid(1, end - 1).toString().toLower();
        rest = rest.mid(end + 1);
        const auto found = std::find_if(modifiers.begin(), modifiers.end(),
                                        [&](const auto &m) { return m.first.contains(modifier); });
        if (found == modifiers.end())
            return std::nullopt;
        press.quartzFlags |= found->second;
    }
    const quint32 code = macKeyCodeForX11KeyName(rest.toString());
    if (code >= 65535)
        return std::nullopt;
    press.macKeyCode = quint16(code);
    return press;
}

} // namespace HostDesktop
} // namespace brivel
