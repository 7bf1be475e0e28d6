// SPDX-License-Identifier: MIT
#include "dock/shelf/DockBadgeBoard.h"

namespace brivel {

int DockBadgeBoard::attentionForPath(const QString &path) const
{
    Q_UNUSED(path);
    return 0;
}

} // namespace brivel
