// SPDX-License-Identifier: MIT
#pragma once

#include "userfiles/ItemTrashing.h"

#include <memory>

namespace brivel {

class Trashing;

/// Moves items to the Trash with the system's own move (the freedesktop.org Trash, so file
/// managers can put them back), never through a file manager. Shows nothing. Main thread.
class WorkspaceTrasher final : public ItemTrashing
{
public:
    /// Moves into the user's own Trash, which a hosted run (tests, CI) never reaches.
    WorkspaceTrasher();
    /// Moves into `trash` (tests pass a Trash in their temporary home).
    explicit WorkspaceTrasher(std::shared_ptr<Trashing> trash);
    ~WorkspaceTrasher() override;

    /// The URLs that moved, as they were before the move. An empty list answers at once; an item
    /// that cannot be moved is left out of the answer and the others still move.
    QCoro::Task<QList<QUrl>> trash(QList<QUrl> urls) override;
    /// The same move, answering the URLs the moved items have in the Trash.
    QCoro::Task<QList<QUrl>> moveBySystem(QList<QUrl> urls);

private:
    std::shared_ptr<Trashing> m_trash;
};

} // namespace brivel
