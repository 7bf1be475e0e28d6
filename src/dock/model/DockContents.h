// SPDX-License-Identifier: MIT
#pragma once

#include "dock/model/DockPin.h"
#include "dock/model/DockTile.h"

#include <QList>
#include <QSet>
#include <QString>

#include <optional>

namespace brivel {

/// Which tiles the Dock shows and in which order: two pure functions over one input. The apps
/// section is the pinned apps, then running apps no pin claims, in launch order; the others
/// section is separate minimized windows, pinned folders, the Downloads stack, the Minimized
/// Windows tile and the Trash. Paths from outside the pins are standardized before comparing.
struct DockContents
{
    /// The app the Dock leaves out (normally Brivel itself).
    struct HiddenApp
    {
        QString bundleIdentifier;
        QString bundlePath;
        friend bool operator==(const HiddenApp &, const HiddenApp &) = default;
    };

    struct Input
    {
        DockPinList pins;
        QList<RunningApp> running;
        QSet<QString> launching; // standardized entry paths
        QList<MinimizedWindow> minimized;
        QString downloadsPath;
        QString applicationsPath;
        TrashState trash = TrashState::Empty;
        bool hidesSystemStacks = false; // leave out Downloads and Applications (clean shelf)
        bool collectsMinimized = true;  // one "Minimized Windows" tile rather than one each
        std::optional<HiddenApp> hiddenApp;
    };

    /// This application: its id ("com.quillforge.brivel" when the bundle has none) and its
    /// installed desktop entry "com.quillforge.brivel.desktop" (the executable when none is
    /// installed). Built once, on first use.
    static const HiddenApp &application();
    /// The user's Downloads folder and the Applications folder ($XDG_DATA_HOME/applications).
    static QString downloadsFolder();
    static QString applicationsFolder();

    static QList<DockTile> build(const Input &input);
    static QList<DockTile> stackSection(const Input &input);
    static DockSections sections(const Input &input) { return {build(input), stackSection(input)}; }
};

} // namespace brivel
