// SPDX-License-Identifier: MIT
#pragma once

#include "desktop/items/FinderTrashScripting.h"

#include <memory>

namespace brivel {

class FinderEventSending;

/// The file manager's Trash operations as requests through one sender (FreedesktopTrash in the
/// app); true when the request was answered. Keeps no state of its own.
class SystemFinderTrash final : public FinderTrashScripting
{
public:
    explicit SystemFinderTrash(std::shared_ptr<FinderEventSending> sender);

    QCoro::Task<std::optional<bool>> warnsBeforeEmptying() override;
    QCoro::Task<bool> setWarnsBeforeEmptying(bool warns) override;
    QCoro::Task<bool> emptyTrash() override;
    QCoro::Task<bool> openTrash() override;
    QCoro::Task<bool> moveToTrash(QList<QUrl> urls) override;
    QCoro::Task<AutomationPermission> automationPermission(bool askIfNeeded) override;

private:
    std::shared_ptr<FinderEventSending> m_sender;
};

} // namespace brivel
