// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

namespace brivel {

/// What a drop at a point over the Dock would do, before the dragged items are looked at in
/// detail. Equal when the kind and its payload are equal.
struct DockDropAction
{
    enum class Kind {
        OpenWith,   // open the items with the app at `appPath`
        PinApps,    // pin the dropped apps at `index` of the pinned apps
        PinFolders, // pin the dropped folders at `index` of the pinned folders
        Refuse,     // nothing is accepted here
        Trash,      // move the items to the Trash
    };

    Kind kind = Kind::Refuse;
    QString appPath;     // OpenWith only
    qsizetype index = 0; // PinApps and PinFolders only

    static DockDropAction openWith(const QString &appPath) { return {Kind::OpenWith, appPath, 0}; }
    static DockDropAction pinApps(qsizetype index) { return {Kind::PinApps, {}, index}; }
    static DockDropAction pinFolders(qsizetype index) { return {Kind::PinFolders, {}, index}; }
    static DockDropAction refuse() { return {Kind::Refuse, {}, 0}; }
    static DockDropAction trash() { return {Kind::Trash, {}, 0}; }

    friend bool operator==(const DockDropAction &, const DockDropAction &) = default;
};

} // namespace brivel
