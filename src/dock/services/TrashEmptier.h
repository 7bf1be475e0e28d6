// SPDX-License-Identifier: MIT
#pragma once

#include "dock/services/TrashMoveResult.h"
#include "platform/trash/AutomationPermission.h"

#include <QObject>

#include <QCoroTask>

#include <functional>
#include <memory>

namespace brivel {

class FileManagerTrash;
class TrashEmptyingPrompts;
class Preferences;
class WorkspaceTrasher;

/// Opens, empties and fills the Trash through the file manager, so that its Trash window and
/// Put Back stay intact. The first time the file manager must be asked it explains why (until
/// "Continue", remembered under "dock.trash.automationExplained"); it confirms before emptying
/// and switches the file manager's own warning off around the empty so the user is asked once.
/// Dropped items the file manager cannot move go by the system's move. `onEmptied` follows every
/// change it makes to the Trash. One empty or drop at a time: an empty asked meanwhile is refused
/// without effect, a drop waits for the one running to end. Main thread.
class TrashEmptier : public QObject
{
    Q_OBJECT
public:
    struct Dependencies
    {
        std::shared_ptr<FileManagerTrash> fileManager;
        std::shared_ptr<TrashEmptyingPrompts> prompts;
        Preferences *defaults = nullptr;
        std::shared_ptr<WorkspaceTrasher> mover; // the system's move
        QString trashFolder;                     // the Trash whose folders a drop never moves
        std::function<void()> onEmptied;
    };

    explicit TrashEmptier(Dependencies dependencies, QObject *parent = nullptr);
    ~TrashEmptier() override;

    /// Makes sure the file manager may be asked: `Allowed`, `NotYetAsked` (the explanation was
    /// cancelled; the system was not asked) or `Denied` (with the denial note when `showsDenial`).
    QCoro::Task<AutomationPermission> explainAutomation(bool showsDenial);
    /// Opens the Trash window: `Allowed`, `FileManagerNotRunning` when the file manager did not open
    /// it, else the refusal (the caller then opens the folder itself on `Denied`).
    QCoro::Task<AutomationPermission> openTrash();
    /// Empties the Trash; true when the file manager did. `skipsConfirmation` leaves out the
    /// app's own question. False at once while another empty or drop runs.
    QCoro::Task<bool> emptyTrash(bool skipsConfirmation);
    /// Moves dropped items to the Trash. Only existing local items are moved (a link as itself,
    /// also when what it points to is gone); the Trash's own folders, their ancestors, "/" and the
    /// home folder never are. While another empty or drop runs it waits for that one to end.
    QCoro::Task<TrashMoveResult> moveToTrash(QList<QUrl> urls);

    static constexpr const char *kAutomationExplainedKey = "dock.trash.automationExplained";

Q_SIGNALS:
    /// An empty or a drop ended.
    void becameIdle();

private:
    QCoro::Task<bool> emptyWithoutFileManagerWarning(bool fileManagerWarns);
    QList<QUrl> movableItems(const QList<QUrl> &urls) const;

    Dependencies m_deps;
    bool m_isBusy = false;
};

} // namespace brivel
