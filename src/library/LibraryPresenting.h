// SPDX-License-Identifier: MIT
#pragma once

#include "library/LibraryDrop.h"
#include "library/LibraryItem.h"

#include <QObject>
#include <QString>

#include <optional>

namespace brivel {

struct DesktopItem;

/// The art library as the app's menus and the desktop's and Dock's handlers reach it; kept
/// weakly (a QObject, so a QPointer can hold it) by the world engine. Main thread.
class LibraryPresenting : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    ~LibraryPresenting() override = default;

    /// Opens the Library window, or brings it to the front.
    virtual void show() = 0;
    /// The versions of a Dock tile's object (`key`, shown as `name`).
    virtual void showItemVersions(const QString &key, const QString &name) = 0;
    /// The current world's folder and file paintings, for `item`.
    virtual void showPaintingVersions(const DesktopItem &item) = 0;
    /// The current world's pieces of `kind`, titled `title`.
    virtual void showVersions(LibraryItemKind kind, const QString &title) = 0;
    /// A piece dropped on the desktop itself (no item) or on `item`: true when taken; the
    /// question and the change follow in a task of their own.
    virtual bool useDroppedOnDesktop(const LibraryDrop &drop,
                                     const std::optional<DesktopItem> &item) = 0;
    /// A piece dropped on the Dock tile `key` named `name`: true when taken, as above.
    virtual bool useDroppedOnDock(const LibraryDrop &drop, const QString &key,
                                  const QString &name) = 0;
};

} // namespace brivel
