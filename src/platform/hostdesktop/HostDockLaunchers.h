// SPDX-License-Identifier: MIT
#pragma once

#include "platform/hostdesktop/HostDesktop.h"
#include "platform/hostdesktop/HostSetting.h"

#include <QString>

namespace brivel {

/// An app as a dock's list of launchers names it: its desktop entry and the entry's desktop-file
/// id, without ".desktop" ("com.quillforge.brivel").
struct HostLauncher
{
    QString entryPath;
    QString id;
};

/// Where the session's own dock keeps the launchers it shows, so that an app can keep one of its
/// own there: the item files of Plank's first enabled dock (one "<name>.dockitem" per launcher,
/// "Launcher=file:///…/app.desktop", in "<dock>/launchers" of Plank's configuration folder, which
/// the running Plank watches), or GNOME's favourites (`org.gnome.shell` "favorite-apps",
/// desktop-file ids), which the Shell's dash, Dash to Dock and the Ubuntu Dock show and follow as
/// they change. Only a dock that runs counts, never one that is merely installed; other docks and
/// panels keep no such list and are not written to. Main thread; `settings` must outlive it.
class HostDockLaunchers
{
public:
    enum class Kind {
        None,
        PlankItems,
        GnomeFavourites
    };
    enum class Change {
        Written,   // the list now holds what was asked
        Unchanged, // it held it already: nothing was written
        Failed     // a write did not take; the list is as it was
    };

    /// The list of the dock that runs in `session`: Plank's, else GNOME's favourites while the
    /// Shell runs. None found: kind() is None.
    HostDockLaunchers(HostSettings &settings, const HostDesktopSession &session);

    Kind kind() const { return m_kind; }
    bool isFound() const { return m_kind != Kind::None; }
    /// "Plank's dock items", "GNOME's favourite apps": for log lines. Empty when none was found.
    QString name() const;

    /// Adds the app's launcher at the end of the list, unless the list has one already: the first
    /// naming its id, else one at its entry's path. One of its id at another path is pointed at
    /// the entry now. Unchanged when no list was found.
    Change pin(const HostLauncher &app);
    /// Points the app's launcher (one naming its id) at the entry now, when it points elsewhere;
    /// never adds one, so a user who took it out does not get it back.
    Change repoint(const HostLauncher &app);
    /// Takes every launcher of the app (by id or path) out of each list Brivel knows of, whatever
    /// runs now: all of Plank's docks and GNOME's favourites. The user's other launchers keep
    /// their order. Written when one was taken out; Failed when one could not be.
    Change remove(const HostLauncher &app);

private:
    Change pinPlank(const HostLauncher &app, bool addWhenMissing);
    Change pinGnome(const HostLauncher &app);

    HostSettings &m_settings;
    Kind m_kind = Kind::None;
    QString m_plankDock;
};

} // namespace brivel
