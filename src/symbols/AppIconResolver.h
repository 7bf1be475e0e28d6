// SPDX-License-Identifier: MIT
#pragma once

#include "symbols/PaintedApp.h"
#include "symbols/ThemedIcon.h"

#include <QHash>
#include <QString>

namespace brivel {

struct DesktopStyle;

/// The program's one resolver of themed pictures for apps, the Trash, the Minimized Windows tile
/// and desktop items. Every answer is the plain picture for now: painted symbols and tinting come
/// with the app-symbol painter. Never fails. Main thread.
class AppIconResolver
{
public:
    AppIconResolver();
    ~AppIconResolver();

    /// Every app described so far, by bundle (entry) path; filled on first use, never trimmed.
    const QHash<QString, PaintedApp> &apps() const { return m_apps; }
    /// The description of the app at `bundlePath`, made by `PaintedApp::fromBundlePath` on a miss.
    const PaintedApp &paintedApp(const QString &bundlePath);

    /// The app at `bundlePath` in `style`, `image` being its own icon.
    ThemedIcon appIcon(const PaintedImage &image, const QString &bundlePath,
                       const DesktopStyle &style);
    /// The Trash tile: `image` is the Trash picture the Dock would otherwise show.
    ThemedIcon trashIcon(const PaintedImage &image, const DesktopStyle &style, bool isFull);
    /// The Minimized Windows tile: a drawn placeholder (counts as painted).
    ThemedIcon minimizedIcon(const DesktopStyle &style);
    /// A desktop item at `itemPath` with its system picture: an app entry goes the app's way,
    /// anything else keeps the picture.
    ThemedIcon desktopItemIcon(const QString &itemPath, const PaintedImage &image,
                               const DesktopStyle &style);

    /// The drawn "macwindow.on.rectangle" symbol at 256 × 256 pixels: the Minimized Windows tile's
    /// placeholder and plain picture. Drawn once per run, on first use; the null image when the
    /// drawing cannot be made.
    static PaintedImage minimizedWindowsSymbol();

private:
    QHash<QString, PaintedApp> m_apps;
};

} // namespace brivel
