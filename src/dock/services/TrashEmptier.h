// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>

namespace brivel {

/// Opens, empties and fills the Trash through the file manager. Only the seam the Dock model
/// holds exists yet; its operations arrive with the Dock services. Main thread.
class TrashEmptier : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
};

} // namespace brivel
