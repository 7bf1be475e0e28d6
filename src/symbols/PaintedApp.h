// SPDX-License-Identifier: MIT
#pragma once

#include "symbols/AppSymbolCategory.h"

#include <QString>

namespace brivel {

/// An app as the symbol painter sees it: its key (the desktop-file id), a short text saying what
/// it is for, and its category. Equal when all three are equal.
struct PaintedApp
{
    QString key;
    QString function;
    AppSymbolCategory category = AppSymbolCategory::Generic;

    friend bool operator==(const PaintedApp &, const PaintedApp &) = default;

    /// The app of a desktop entry path ("/usr/share/applications/org.gnome.Nautilus.desktop"):
    /// key "org.gnome.Nautilus"; the generic category and no function text until the symbol
    /// painter classifies apps itself.
    static PaintedApp fromBundlePath(const QString &path);
};

} // namespace brivel
