// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace brivel {

/// The running desktop's own page of notification settings, where the user turns Brivel's
/// notifications off: GNOME's, Cinnamon's, MATE's or Xfce's settings program, as the desktop
/// named in XDG_CURRENT_DESKTOP has it and only when that program is installed. Elsewhere
/// (a window manager alone, a desktop without such a page) there is none.
struct NotificationSettingsPage
{
    QString program; // the installed program's path
    QStringList arguments;

    /// `findProgram` answers a program's path on PATH, empty when it is not installed.
    static std::optional<NotificationSettingsPage>
    find(const QStringList &currentDesktops,
         const std::function<QString(const QString &)> &findProgram);
    /// The page of this session's desktop.
    static std::optional<NotificationSettingsPage> current();

    /// Starts the settings program on its own; false when it could not start. `pid`, when
    /// given, receives the started program's process id.
    bool open(qint64 *pid = nullptr) const;
};

} // namespace brivel
