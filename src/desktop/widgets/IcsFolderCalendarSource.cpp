// SPDX-License-Identifier: MIT
#include "desktop/widgets/IcsFolderCalendarSource.h"

#include "userfiles/DirectoryMonitor.h"
#include "desktop/widgets/CalendarFolderChoosing.h"
#include "foundation/Preferences.h"

#include <QFileInfo>
#include <QtConcurrent>

namespace brivel {

namespace {

bool isReadableCalendarFolder(const QString &path)
{
    const QFileInfo info(path);
    return !path.isEmpty() && info.isDir() && info.isReadable() && info.isExecutable();
}

} // namespace

IcsFolderCalendarSource::IcsFolderCalendarSource(Preferences &defaults,
                                                 CalendarFolderChoosing &chooser, QObject *parent)
    : CalendarSource(parent)
    , m_defaults(defaults)
    , m_chooser(chooser)
{
}

IcsFolderCalendarSource::~IcsFolderCalendarSource() = default;

QString IcsFolderCalendarSource::folder() const
{
    return m_defaults.string(folderKey).value_or(QString());
}

bool IcsFolderCalendarSource::hasFullAccess() const
{
    return isReadableCalendarFolder(folder());
}

QCoro::Task<bool> IcsFolderCalendarSource::requestFullAccess()
{
    const std::optional<QString> chosen = m_chooser.chooseFolder(QStringLiteral("Calendar"));
    if (!chosen || !isReadableCalendarFolder(*chosen))
        co_return false;
    const QString path = QFileInfo(*chosen).absoluteFilePath();
    if (path != folder()) {
        m_defaults.set(folderKey, path);
        // A watch on the former folder would miss every change of the new one.
        if (m_monitor) {
            m_monitor.reset();
            watchChanges();
        }
    }
    co_return true;
}

QFuture<QList<IcsEvent>> IcsFolderCalendarSource::events(const QDateTime &from,
                                                         const QDateTime &to) const
{
    if (!hasFullAccess())
        return QtFuture::makeReadyFuture(QList<IcsEvent>());
    // Parsing and expanding the files is outside input of any size: never on the GUI thread.
    return QtConcurrent::run(
        [folder = folder(), from, to] { return readIcsEvents(folder, from, to); });
}

void IcsFolderCalendarSource::watchChanges()
{
    if (m_monitor || folder().isEmpty())
        return;
    m_monitor = std::make_unique<DirectoryMonitor>(
        folder(), [this](const DirectoryChanges &) { Q_EMIT changed(); });
    m_monitor->start();
}

} // namespace brivel
