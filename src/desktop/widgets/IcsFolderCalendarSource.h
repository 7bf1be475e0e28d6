// SPDX-License-Identifier: MIT
#pragma once

#include "desktop/widgets/CalendarSource.h"

#include <memory>

namespace brivel {

class CalendarFolderChoosing;
class DirectoryMonitor;
class Preferences;

/// The user's calendar as a folder of iCalendar files. Choosing the folder is the consent:
/// requestFullAccess opens a chooser titled "Calendar", and a readable folder is stored under
/// "calendar.folder" and grants; a cancel declines. Full access = a stored folder that is still
/// readable. With no settings pane to revoke it, asking again always shows the chooser. Changes
/// come from a DirectoryMonitor on the folder. Main thread.
class IcsFolderCalendarSource final : public CalendarSource
{
    Q_OBJECT
public:
    IcsFolderCalendarSource(Preferences &defaults, CalendarFolderChoosing &chooser,
                            QObject *parent = nullptr);
    ~IcsFolderCalendarSource() override;

    static inline const QString folderKey = QStringLiteral("calendar.folder");

    /// The stored folder, or empty.
    QString folder() const;

    bool hasFullAccess() const override;
    QCoro::Task<bool> requestFullAccess() override;
    QFuture<QList<IcsEvent>> events(const QDateTime &from, const QDateTime &to) const override;
    void watchChanges() override;

private:
    Preferences &m_defaults;
    CalendarFolderChoosing &m_chooser;
    std::unique_ptr<DirectoryMonitor> m_monitor;
};

} // namespace brivel
