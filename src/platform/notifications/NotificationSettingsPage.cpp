// SPDX-License-Identifier: MIT
#include "platform/notifications/NotificationSettingsPage.h"

#include <QProcess>
#include <QStandardPaths>

namespace brivel {

std::optional<NotificationSettingsPage>
NotificationSettingsPage::find(const QStringList &currentDesktops,
                               const std::function<QString(const QString &)> &findProgram)
{
    struct Page
    {
        QLatin1String desktop; // as XDG_CURRENT_DESKTOP names it
        QLatin1String program;
        QStringList arguments;
    };
    static const Page pages[] = {
        {QLatin1String("GNOME"),
         QLatin1String("gnome-control-center"),
         {QStringLiteral("notifications")}},
        {QLatin1String("X-Cinnamon"),
         QLatin1String("cinnamon-settings"),
         {QStringLiteral("notifications")}},
        {QLatin1String("MATE"), QLatin1String("mate-notification-properties"), {}},
        {QLatin1String("XFCE"), QLatin1String("xfce4-notifyd-config"), {}},
    };
    // The first desktop named is the session's own; later ones are what it builds on.
    for (const QString &desktop : currentDesktops) {
        for (const Page &page : pages) {
            if (desktop.compare(page.desktop, Qt::CaseInsensitive) != 0)
                continue;
            const QString path = findProgram(page.program);
            if (path.isEmpty())
                return std::nullopt;
            return NotificationSettingsPage{path, page.arguments};
        }
    }
    return std::nullopt;
}

std::optional<NotificationSettingsPage> NotificationSettingsPage::current()
{
    return find(QString::fromLocal8Bit(qgetenv("XDG_CURRENT_DESKTOP"))
                    .split(QLatin1Char(':'), Qt::SkipEmptyParts),
                [](const QString &program) { return QStandardPaths::findExecutable(program); });
}

bool NotificationSettingsPage::open(qint64 *pid) const
{
    return QProcess::startDetached(program, arguments, QString(), pid);
}

} // namespace brivel
