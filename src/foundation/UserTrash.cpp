// SPDX-License-Identifier: MIT
#include "foundation/UserTrash.h"

#include "foundation/RealSystemGuard.h"

namespace brivel {

QString UserTrash::moveToTrash(const QString &path)
{
    guardRealSystem(RealSystemTarget::Trash);
    return m_trash.moveToTrash(path);
}

} // namespace brivel
