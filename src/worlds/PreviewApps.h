// SPDX-License-Identifier: MIT
#pragma once

#include "platform/workspace/DesktopEntry.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace brivel {

struct DockPinList;

/// One app a desktop preview shows: where it is pinned or placed (a desktop entry's path, or the
/// file manager's place) and the name it shows.
struct PreviewApp
{
    QString path;
    QString name;

    friend bool operator==(const PreviewApp &, const PreviewApp &) = default;
};

/// The apps of this computer a desktop preview shows, so that a world's thumbnail shows the
/// user's own apps with their real icons and names. The preview Dock pins the Brivel Dock's apps
/// (at most `dockCount`) or, when it pins none, the common installed ones; four of its pins run,
/// and so does the first sample app it does not pin. The sample Desktop holds the first
/// `desktopCount` of the Dock's apps followed by the common ones. Empty on a computer with
/// neither.
struct PreviewApps
{
    static constexpr qsizetype dockCount = 10;
    static constexpr qsizetype desktopCount = 6;
    static constexpr qsizetype pinnedRunningCount = 4;

    QList<PreviewApp> dock;    // pinned in the preview Dock, in order
    QList<PreviewApp> running; // running in it, in launch order
    QList<PreviewApp> desktop; // among the sample Desktop items, in order

    friend bool operator==(const PreviewApps &, const PreviewApps &) = default;

    /// The preview's apps from the Dock's apps `pinned` and the `common` ones (each list without
    /// repeats).
    static PreviewApps choose(const QList<PreviewApp> &pinned, const QList<PreviewApp> &common);
    /// This computer's: the app pins of the Brivel Dock's pin file `dockPinsFile`, only read (a
    /// file that cannot be used counts as no pins), and the common installed apps.
    static PreviewApps read(const QString &dockPinsFile);

    /// The app pins of `pins` in order: the file manager's place as the Dock names it, each other
    /// pin by its desktop entry's name; a pin whose entry cannot be read (the app is gone) is left
    /// out, as a blank tile would show nothing of the user's Dock.
    static QList<PreviewApp> pinnedApps(const DockPinList &pins);
    /// The desktop's default app for a content type; none when it has none.
    using DefaultApp = std::function<std::optional<DesktopEntry>(const QString &mimeType)>;
    /// The default apps (as `defaultFor` gives them) for folders, the web, mail, text, pictures,
    /// music, videos, calendars and PDFs, in that order, each once; empty when none is installed.
    static QList<PreviewApp> commonApps(const DefaultApp &defaultFor = DesktopEntry::defaultFor);
};

} // namespace brivel
