// SPDX-License-Identifier: MIT
#pragma once

#include "userfiles/FileManagerTrash.h"

#include <memory>

namespace brivel {

class TrashEventSending;

/// The file manager's Trash operations as requests through one sender (FreedesktopTrash in the
/// app); true when the request was answered. Keeps no state of its own.
class SystemFileManagerTrash final : public FileManagerTrash
{
public:
    explicit SystemFileManagerTrash(std::shared_ptr<TrashEventSending> sender);

    QCoro::Task<std::optional<bool>> warnsBeforeEmptying() override;
    QCoro::Task<bool> setWarnsBeforeEmptying(bool warns) override;
    QCoro::Task<bool> emptyTrash() override;
    QCoro::Task<bool> openTrash() override;
    QCoro::Task<bool> moveToTrash(QList<QUrl> urls) override;
    QCoro::Task<AutomationPermission> automationPermission(bool askIfNeeded) override;

private:
    std::shared_ptr<TrashEventSending> m_sender;
};

} // namespace brivel
