// SPDX-License-Identifier: MIT
#pragma once

#include "desktop/widgets/DesktopWidget.h"

#include <QList>
#include <QObject>

namespace brivel {

/// The desktop widgets as the desktop layer lays them out: the store's list, in store order. The
/// widgets' own controller (store, gallery, layer) comes with the widgets. Main thread.
class WidgetController : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    ~WidgetController() override = default;

    virtual QList<DesktopWidget> widgets() const = 0;

Q_SIGNALS:
    void widgetsChanged();
};

} // namespace brivel
