// SPDX-License-Identifier: MIT
#include "foundation/RealSystemGuard.h"

#include "foundation/AppFolders.h"
#include "foundation/Error.h"
#include "foundation/Logging.h"
#include "foundation/SafePath.h"
#include "platform/trash/Trashing.h"

#include <QStandardPaths>

namespace brivel {

QString realSystemGuardMessage(RealSystemTarget target)
{
    QString what;
    switch (target) {
    case RealSystemTarget::Trash:
        what = QStringLiteral("the real Trash");
        break;
    case RealSystemTarget::FileManager:
        what = QStringLiteral("the real file manager");
        break;
    case RealSystemTarget::Desktop:
        what = QStringLiteral("the real Desktop");
        break;
    }
    return QStringLiteral("A test reached ") + what
           + QStringLiteral(". Use a temporary folder or a stand-in.");
}

void guardRealSystem(RealSystemTarget target, std::source_location caller)
{
    if (!isHostedRun())
        return;
    QMessageLogger(caller.file_name(), int(caller.line()), caller.function_name(),
                   lcSafety().categoryName())
        .fatal("%s", qPrintable(realSystemGuardMessage(target)));
}

void guardRealDesktop(const QString &path, std::source_location caller)
{
    const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    if (!desktop.isEmpty() && SafePath::isSameOrInside(desktop, path))
        guardRealSystem(RealSystemTarget::Desktop, caller);
}

namespace {

// Moves one item into the Trash; throws when it cannot.
QString moveOneToTrash(const QString &path, Trashing &trash)
{
    const QString inTrash = trash.moveToTrash(path);
    if (inTrash.isEmpty()) {
        qCWarning(lcApp) << "Moving to the Trash failed:" << privateValue(path);
        throw Error(Error::Kind::FileSystem,
                    QStringLiteral("\u201C%1\u201D couldn't be moved to the Trash.")
                        .arg(path.section(QLatin1Char('/'), -1)));
    }
    return inTrash;
}

} // namespace

// Trashing& is held across no suspension: the whole move happens before the first co_return.
QCoro::Task<QMap<QString, QString>> recycleToTrash(QStringList paths, Trashing &trash)
{
    QMap<QString, QString> moved;
    for (const QString &path : std::as_const(paths))
        moved.insert(path, moveOneToTrash(path, trash));
    co_return moved;
}

void RealSystemGuard::trashItem(const QString &path, Trashing &trash)
{
    moveOneToTrash(path, trash);
}

} // namespace brivel
