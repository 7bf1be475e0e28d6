// SPDX-License-Identifier: MIT
#pragma once

#include "onboarding/launch/MoveToApplications.h"

#include <QPointer>

class QWidget;

namespace brivel {

/// The desktop side of the move offer: message boxes, the freedesktop Trash, a recursive copy
/// and starting the copy without a shell. `dialogParent` (may be null) parents the message boxes.
class DesktopApplicationsMoveHost final : public ApplicationsMoveHost
{
public:
    explicit DesktopApplicationsMoveHost(QWidget *dialogParent = nullptr);

    bool askToMove(const QString &message, const QString &informativeText,
                   const QString &moveButton, const QString &notNowButton) override;
    void showFailure(const QString &message, const QString &informativeText) override;
    QCoro::Task<bool> moveToTrash(QString path) override;
    /// Symbolic links are copied as links and permissions kept; a partial copy is removed.
    bool copyBundle(const QString &from, const QString &to) override;
    /// An executable file is started directly; a folder by the executable inside it named like
    /// the folder's stem; anything else is handed to the desktop's opener.
    QCoro::Task<bool> openNewInstance(QString path) override;
    void revealFolder(const QString &path) override;
    void terminate() override;

private:
    QPointer<QWidget> m_dialogParent;
};

} // namespace brivel
