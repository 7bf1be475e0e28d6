// SPDX-License-Identifier: MIT
#pragma once

#include "platform/trash/FreedesktopTrash.h"

namespace brivel {

/// The user's own Trash, the one the running app moves items into. A hosted run (tests, CI) stops
/// at its first move with the real-system guard's message, before anything moves.
class UserTrash final : public Trashing
{
public:
    QString moveToTrash(const QString &path) override;

private:
    FreedesktopTrash m_trash;
};

} // namespace brivel
