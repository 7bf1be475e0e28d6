// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>

class QMenu;

namespace brivel {

/// A menu model several menus and windows show: it fills a menu with its current entries on
/// request and tells when a fill would differ. The composition hands the app's menu model to
/// the windows that show its entries as controls, so they need not know who provides it.
/// Main thread.
class MenuEntrySource : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    ~MenuEntrySource() override = default;

    /// Replaces `menu`'s entries with the current ones.
    virtual void fill(QMenu &menu) = 0;

Q_SIGNALS:
    /// What an entry shows changed.
    void entriesChanged();
};

} // namespace brivel
