// SPDX-License-Identifier: MIT
#include "dock/services/TrashEmptier.h"

#include "userfiles/FileManagerTrash.h"
#include "userfiles/FreeFileName.h"
#include "userfiles/WorkspaceTrasher.h"
#include "dock/services/TrashEmptyingPrompts.h"
#include "foundation/Logging.h"
#include "foundation/Preferences.h"
#include "platform/files/FileManager.h"
#include "platform/files/LocalPath.h"

#include <QDir>
#include <QFileInfo>
#include <QPointer>

#include <QCoroSignal>

namespace brivel {

namespace {

// Clears the busy mark however the operation ends, and wakes a drop waiting for it.
struct TrashEmptierBusyScope
{
    TrashEmptierBusyScope(bool &busy, TrashEmptier *emptier)
        : m_busy(busy)
        , m_emptier(emptier)
    {
        m_busy = true;
    }
    ~TrashEmptierBusyScope()
    {
        m_busy = false;
        if (m_emptier)
            Q_EMIT m_emptier->becameIdle();
    }
    bool &m_busy;
    QPointer<TrashEmptier> m_emptier;
};

bool isSameOrAncestorPath(const QString &candidate, const QString &path)
{
    return path == candidate || candidate == QLatin1String("/")
           || path.startsWith(candidate + QLatin1Char('/'));
}

} // namespace

TrashEmptier::TrashEmptier(Dependencies dependencies, QObject *parent)
    : QObject(parent)
    , m_deps(std::move(dependencies))
{
}

TrashEmptier::~TrashEmptier() = default;

QCoro::Task<AutomationPermission> TrashEmptier::explainAutomation(bool showsDenial)
{
    // Holds what it needs across the awaits: the emptier may go while the file manager answers.
    const std::shared_ptr<FileManagerTrash> fileManager = m_deps.fileManager;
    const std::shared_ptr<TrashEmptyingPrompts> prompts = m_deps.prompts;
    const AutomationPermission permission = co_await fileManager->automationPermission(false);
    switch (permission) {
    case AutomationPermission::Allowed:
    case AutomationPermission::FileManagerNotRunning:
        // Without the file manager the call that follows fails on its own.
        co_return AutomationPermission::Allowed;
    case AutomationPermission::Denied:
        if (showsDenial)
            prompts->showAutomationDenied();
        co_return AutomationPermission::Denied;
    case AutomationPermission::NotYetAsked:
        break;
    }
    const QString key = QString::fromLatin1(kAutomationExplainedKey);
    if (!m_deps.defaults->boolValue(key)) {
        if (!prompts->showAutomationExplanation())
            co_return AutomationPermission::NotYetAsked;
        m_deps.defaults->set(key, true);
    }
    if (co_await fileManager->automationPermission(true) != AutomationPermission::Allowed) {
        if (showsDenial)
            prompts->showAutomationDenied();
        co_return AutomationPermission::Denied;
    }
    co_return AutomationPermission::Allowed;
}

QCoro::Task<AutomationPermission> TrashEmptier::openTrash()
{
    const AutomationPermission permission = co_await explainAutomation(true);
    if (permission != AutomationPermission::Allowed)
        co_return permission;
    const std::shared_ptr<FileManagerTrash> fileManager = m_deps.fileManager;
    co_return (co_await fileManager->openTrash()) ? AutomationPermission::Allowed
                                                  : AutomationPermission::FileManagerNotRunning;
}

QCoro::Task<bool> TrashEmptier::emptyTrash(bool skipsConfirmation)
{
    // A second empty while the first has the file manager's warning off would erase without any
    // question: only one runs.
    if (m_isBusy)
        co_return false;
    TrashEmptierBusyScope busy(m_isBusy, this);
    if (co_await explainAutomation(true) != AutomationPermission::Allowed)
        co_return false;
    const std::shared_ptr<FileManagerTrash> fileManager = m_deps.fileManager;
    // An unreadable option counts as warning: better one question too many than none.
    const bool fileManagerWarns = (co_await fileManager->warnsBeforeEmptying()).value_or(true);
    if (fileManagerWarns && !skipsConfirmation && !m_deps.prompts->confirmEmptyTrash())
        co_return false;
    const bool emptied = co_await emptyWithoutFileManagerWarning(fileManagerWarns);
    if (emptied) {
        qCInfo(lcDock) << "Emptied the Trash through the file manager";
        if (m_deps.onEmptied)
            m_deps.onEmptied();
    } else {
        qCCritical(lcDock) << "The file manager didn't empty the Trash";
    }
    co_return emptied;
}

QCoro::Task<bool> TrashEmptier::emptyWithoutFileManagerWarning(bool fileManagerWarns)
{
    const std::shared_ptr<FileManagerTrash> fileManager = m_deps.fileManager;
    if (!fileManagerWarns)
        co_return co_await fileManager->emptyTrash();
    if (!co_await fileManager->setWarnsBeforeEmptying(false))
        co_return false;
    const bool emptied = co_await fileManager->emptyTrash();
    if (!co_await fileManager->setWarnsBeforeEmptying(true))
        qCCritical(lcDock) << "Couldn't put the file manager's empty-Trash warning back on";
    co_return emptied;
}

QList<QUrl> TrashEmptier::movableItems(const QList<QUrl> &urls) const
{
    const QString trash = QDir::cleanPath(m_deps.trashFolder);
    QStringList protectedFolders{QDir::cleanPath(QDir::homePath())};
    if (!trash.isEmpty())
        protectedFolders << trash + QStringLiteral("/files") << trash + QStringLiteral("/info");
    QList<QUrl> movable;
    const FileManager files;
    for (const QUrl &url : urls) {
        // Links are resolved, so a link to the home folder is refused as the home folder is; a
        // link whose target is gone is still an item, moved as itself.
        const QString local = LocalPath::fromUrl(url);
        const QString path = url.isLocalFile() && files.itemExists(local)
                                 ? resolvedItemPath(local).value_or(QString())
                                 : QString();
        const bool isProtected =
            path.isEmpty()
            || std::any_of(
                protectedFolders.cbegin(), protectedFolders.cend(), [&](const QString &folder) {
                    const QString resolved = QFileInfo(folder).canonicalFilePath();
                    return isSameOrAncestorPath(path, resolved.isEmpty() ? folder : resolved);
                });
        if (isProtected) {
            qCWarning(lcDock).noquote() << "Skipped a dropped item the Trash must not take:"
                                        << privateValue(url.toString());
            continue;
        }
        movable.append(url);
    }
    return movable;
}

QCoro::Task<TrashMoveResult> TrashEmptier::moveToTrash(QList<QUrl> urls)
{
    if (urls.isEmpty())
        co_return TrashMoveResult::byFileManager({});
    // A drop during an empty is not lost: it goes in once the empty has ended.
    const QPointer<TrashEmptier> self(this);
    while (m_isBusy) {
        co_await qCoro(this, &TrashEmptier::becameIdle);
        if (!self)
            co_return TrashMoveResult::cancelled();
    }
    TrashEmptierBusyScope busy(m_isBusy, this);
    urls = movableItems(urls);
    if (urls.isEmpty())
        co_return TrashMoveResult::bySystem({});
    const AutomationPermission permission = co_await explainAutomation(false);
    if (permission == AutomationPermission::NotYetAsked)
        co_return TrashMoveResult::cancelled();
    const std::shared_ptr<FileManagerTrash> fileManager = m_deps.fileManager;
    if (permission == AutomationPermission::Allowed) {
        if (co_await fileManager->moveToTrash(urls)) {
            if (m_deps.onEmptied)
                m_deps.onEmptied();
            co_return TrashMoveResult::byFileManager(std::move(urls));
        }
        qCCritical(lcDock) << "The file manager didn't move the dropped items; using the "
                              "system's move to the Trash";
    }
    const std::shared_ptr<WorkspaceTrasher> mover = m_deps.mover;
    const QList<QUrl> moved = co_await mover->moveBySystem(urls);
    if (!moved.isEmpty())
        m_deps.prompts->noteSystemMove();
    if (m_deps.onEmptied)
        m_deps.onEmptied();
    co_return TrashMoveResult::bySystem(moved);
}

} // namespace brivel
