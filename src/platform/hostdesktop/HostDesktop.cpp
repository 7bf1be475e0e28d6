// SPDX-License-Identifier: MIT
#include "platform/hostdesktop/HostDesktop.h"

#include "platform/x11/X11Keysyms.h"

#include <QDBusConnectionInterface>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>

#include <unistd.h>

namespace brivel {
namespace {

// The delay before a hidden dock comes back, in milliseconds: long enough that it never slides
// in while Brivel's own Dock is on.
const QString kNeverUnhideMs = QStringLiteral("1000000");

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
void addIfReadable(HostTakeoverPlan &plan, HostSettings &settings, const HostSettingAddress &address,
                   const QString &takenValue)
{
    if (settings.read(address))
        plan.items.append(HostTakeoverItem{address, takenValue});
}

void addIfReadable(HostTakeoverPlan &plan, HostSettings &settings, const HostSettingAddress &address,
                   HostListEdit edit)
{
    if (settings.read(address) && settings.readStringList(address))
        plan.items.append(HostTakeoverItem{address, QString(), std::move(edit)});
}

void addPlank(HostTakeoverPlan &plan, HostSettings &settings)
{
    const QStringList docks = settings.readStringList(
        gsettings(QStringLiteral("net.launchpad.plank"), QStringLiteral("enabled-docks")))
        .value_or(QStringList{QStringLiteral("dock1")});
    static const QRegularExpression safeName(QStringLiteral("^[A-Za-z0-9_.-]+$"));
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
    static const QRegularExpression safeName(QStringLiteral("^[A-Za-z0-9_.-]+$"));
    const QStringList toplevels
        = settings.readStringList(gsettings(QStringLiteral("org.mate.panel"),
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
    const QStringList panels
        = settings.readStringList(gsettings(schema, QStringLiteral("panels-enabled")))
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
                  each(QStringLiteral("true")));
    if (plan.isEmpty())
        return;
    // The wait before a hidden panel comes back; older Cinnamons have no such key.
    addIfReadable(plan, settings, gsettings(schema, QStringLiteral("panels-show-delay")),
                  each(kNeverUnhideMs));
    plan.name = QStringLiteral("Cinnamon's panel auto-hide");
}

// GNOME's desktop icons are an extension of the Shell: Desktop Icons NG, or the older Desktop
// Icons. One is on when it is in the Shell's enabled list and not in its disabled one, or (where
// the session itself turns it on, as Ubuntu's does) when it runs: Desktop Icons NG draws the
// icons from a program of its own that holds a name on the bus. The Shell follows both lists
// as they change, so writing them turns the icons off and on at once; recording both lists
// exactly lets them be given back as they were, also unset, also after a crash while the Shell
// is not yet on the bus. The Shell's own DisableExtension call writes the same two lists.
void addGnomeDesktopIcons(HostTakeoverPlan &plan, const HostDesktopSession &session,
                          HostSettings &settings)
{
    const HostSettingAddress enabledKey
        = gsettings(QStringLiteral("org.gnome.shell"), QStringLiteral("enabled-extensions"));
    const HostSettingAddress disabledKey
        = gsettings(QStringLiteral("org.gnome.shell"), QStringLiteral("disabled-extensions"));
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
        if ((enabled->contains(uuid) && !disabled->contains(uuid))
            || session.runs(busName, QString()))
            on.append(uuid);
    }
    if (on.isEmpty())
        return;
    addIfReadable(plan, settings, enabledKey, HostListEdit{on, {}});
    addIfReadable(plan, settings, disabledKey, HostListEdit{on, on});
    if (plan.items.size() != 2) {
        plan.items.clear();
        return;
    }
    plan.name = QStringLiteral("GNOME's desktop icons");
}

// PCManFM-Qt draws the desktop when started with --desktop and turns it off and on again on
// request; the change lasts only for that run, so no file of its own is written.
void addPcmanfmQtDesktop(HostTakeoverPlan &plan, HostSettings &settings)
{
    const QString program = QStringLiteral("pcmanfm-qt");
    const QString instance = settings.programInstance(program);
    if (instance.isEmpty())
        return;
    const HostSettingAddress address{HostBackend::RunningProgram, program, instance,
                                     QStringLiteral("desktop")};
    const std::optional<HostSettingValue> value = settings.read(address);
    if (!value || value->value != QLatin1String("true"))
        return;
    plan.items.append(HostTakeoverItem{address, QStringLiteral("false")});
    plan.name = QStringLiteral("PCManFM-Qt's desktop icons");
}

// This user's processes that share our session bus (or, without one, have none either): a
// program of another session of the same user is not ours to change.
QStringList sessionPrograms()
{
    const QByteArray ourBus = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    const QByteArray busEntry = QByteArrayLiteral("DBUS_SESSION_BUS_ADDRESS=");
    const uint uid = ::getuid();
    QStringList programs;
    const QStringList pids = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &pid : pids) {
        bool isNumber = false;
        pid.toInt(&isNumber);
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
            programs.append(QString::fromUtf8(comm.readAll().trimmed()));
    }
    return programs;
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

// xfwm4 keeps each binding as a property named after its accelerator whose value is the action:
// "/xfwm4/custom/<Primary><Alt>d" = "show_desktop_key". The user's set, once it has any binding
// and its "override" is not false, replaces the default set whole, so a binding missing from it
// is one the user removed.
std::optional<HostShortcut> xfwmShortcut(HostSettings &settings)
{
    const QString channel = QStringLiteral("xfce4-keyboard-shortcuts");
    const QString action = QStringLiteral("'show_desktop_key'");
    const QStringList sets{QStringLiteral("/xfwm4/custom/"), QStringLiteral("/xfwm4/default/")};
    for (const QString &set : sets) {
        const QString override = set + QLatin1String("override");
        QStringList bindings = settings.xfconfProperties(channel, set.chopped(1));
        bindings.removeAll(override);
        if (bindings.isEmpty())
            continue;
        const std::optional<HostSettingValue> overrides = settings.read(xfconf(channel, override));
        if (overrides && overrides->isSet && overrides->value == QLatin1String("false"))
            continue;
        HostShortcut shortcut{QStringLiteral("Xfce's Show Desktop shortcut"), {}, {}};
        for (const QString &property : std::as_const(bindings)) {
            const HostSettingAddress address = xfconf(channel, property);
            const std::optional<HostSettingValue> value = settings.read(address);
            if (!value || !value->isSet || value->value != action)
                continue;
            shortcut.readFrom.append(HostSettingRecord{address, *value});
            shortcut.accelerators.append(property.mid(set.size()));
        }
        return shortcut;
    }
    return std::nullopt;
}

} // namespace

bool HostDesktopSession::runs(const QString &busName, const QString &program) const
{
    return (!busName.isEmpty() && busNames.contains(busName))
        || (!program.isEmpty() && programs.contains(program));
}

HostDesktopSession HostDesktopSession::current(const QDBusConnection &bus)
{
    HostDesktopSession session;
    if (bus.isConnected() && bus.interface())
        session.busNames = bus.interface()->registeredServiceNames().value();
    session.currentDesktops = QString::fromLocal8Bit(qgetenv("XDG_CURRENT_DESKTOP"))
                                  .split(QLatin1Char(':'), Qt::SkipEmptyParts);
    session.programs = sessionPrograms();
    return session;
}

namespace HostDesktop {

HostTakeoverPlan dockPlan(const HostDesktopSession &session, HostSettings &settings)
{
    HostTakeoverPlan plan;
    if (session.runs(QStringLiteral("net.launchpad.plank"), QStringLiteral("plank")))
        addPlank(plan, settings);
    if (plan.isEmpty() && session.runs(QStringLiteral("org.gnome.Shell"), QStringLiteral("gnome-shell")))
        addDashToDock(plan, settings);
    if (plan.isEmpty() && session.runs(QStringLiteral("org.xfce.Panel"), QStringLiteral("xfce4-panel")))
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
        addIfReadable(plan, settings,
                      xfconf(QStringLiteral("xfce4-desktop"), QStringLiteral("/desktop-icons/style")),
                      QStringLiteral("int32 0"));
        if (!plan.isEmpty())
            plan.name = QStringLiteral("Xfce's desktop icons");
        return plan;
    }
    if (session.runs(QStringLiteral("org.NemoDesktop"), QStringLiteral("nemo-desktop"))) {
        addIfReadable(plan, settings,
                      gsettings(QStringLiteral("org.nemo.desktop"),
                                QStringLiteral("show-desktop-icons")),
                      QStringLiteral("false"));
        if (!plan.isEmpty())
            plan.name = QStringLiteral("Nemo's desktop icons");
        return plan;
    }
    if (session.runs(QString(), QStringLiteral("caja"))) {
        addIfReadable(plan, settings,
                      gsettings(QStringLiteral("org.mate.background"),
                                QStringLiteral("show-desktop-icons")),
                      QStringLiteral("false"));
        if (!plan.isEmpty())
            plan.name = QStringLiteral("Caja's desktop icons");
        return plan;
    }
    if (session.runs(QStringLiteral("org.gnome.Shell"), QStringLiteral("gnome-shell"))) {
        addGnomeDesktopIcons(plan, session, settings);
        if (!plan.isEmpty())
            return plan;
    }
    if (session.runs(QStringLiteral("org.pcmanfm.PCManFM"), QStringLiteral("pcmanfm-qt")))
        addPcmanfmQtDesktop(plan, settings);
    return plan;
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

std::optional<HostKeyPress> keyPressForAccelerator(const QString &accelerator)
{
    // Quartz event flag bits, as stored shortcuts keep them.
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
