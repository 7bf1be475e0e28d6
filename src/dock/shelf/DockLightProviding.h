// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>

namespace brivel {

/// The world's Dock lights as the Dock reads them. Only the seam the Dock model holds exists
/// yet; the looks and switches arrive with the Dock's lights. Main thread.
class DockLightProviding : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
};

} // namespace brivel
