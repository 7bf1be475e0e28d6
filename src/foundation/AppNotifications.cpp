// SPDX-License-Identifier: MIT
#include "foundation/AppNotifications.h"

namespace brivel {

AppNotifications::AppNotifications(QObject *parent)
    : QObject(parent)
{
}

} // namespace brivel
