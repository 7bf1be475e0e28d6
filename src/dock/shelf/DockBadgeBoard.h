// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>

namespace brivel {

/// The app badges and attention counts shown on Dock tiles. Only the seam the Dock model holds
/// exists yet; the board arrives with the Dock's badges. Main thread.
class DockBadgeBoard : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
};

} // namespace brivel
