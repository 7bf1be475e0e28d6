// SPDX-License-Identifier: MIT
#pragma once

#include "style/DockAppIconStyle.h"
#include "look/PaintedApp.h"
#include "look/ThemedIcon.h"

#include <QHash>
#include <QPointer>
#include <QSet>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace brivel {

class AppIconTinter;
class AppSymbolRequesting;
class TrashObjects;
struct DesktopStyle;

/// The program's one resolver of themed pictures for apps, the Trash, the Minimized Windows tile
/// and desktop items: by the Dock's app-icon look (or an item's own), an app shows the object
/// painted for it in the world, the world's category symbol, its icon tinted in the world's Dock
/// tint, or its plain icon. Missing objects are requested from the symbol coordinator, never
/// awaited; a resolver without a request target (the My Worlds thumbnails) never starts a
/// painting. Every cache lives for the run. Never fails. Main thread only.
class AppIconResolver
{
public:
    using ItemStyle = std::function<std::optional<DockAppIconStyle>(const QString &key)>;

    /// A resolver asking `symbolRequests` for missing objects (null: none; must outlive it) and
    /// tinting with `tinter` (null: one of its own).
    explicit AppIconResolver(AppSymbolRequesting *symbolRequests = nullptr,
                             std::shared_ptr<AppIconTinter> tinter = nullptr);
    ~AppIconResolver();

    AppIconTinter &tinter() const { return *m_tinter; }
    AppSymbolRequesting *symbolRequests() const { return m_symbolRequests; }
    void setSymbolRequests(AppSymbolRequesting *requests) { m_symbolRequests = requests; }
    /// The per-item look that wins over the Dock's; answers none until the composition sets it.
    void setItemStyle(ItemStyle itemStyle);
    /// The service that keeps each world's full Trash; none until set.
    void setTrashObjects(TrashObjects *trashObjects);
    /// Worlds whose Trash object was missing when the Trash tile was resolved; only grows.
    const QSet<QString> &freshTrash() const { return m_freshTrash; }

    /// Every app described so far, by bundle (entry) path; filled on first use, never trimmed.
    const QHash<QString, PaintedApp> &apps() const { return m_apps; }
    /// The description of the app at `bundlePath`, made by `PaintedApp::fromBundlePath` on a miss.
    const PaintedApp &paintedApp(const QString &bundlePath);

    /// The app at `bundlePath` in `style`, `image` being its own icon.
    ThemedIcon appIcon(const PaintedImage &image, const QString &bundlePath,
                       const DesktopStyle &style);
    /// The Trash tile: `image` is the Trash picture the Dock would otherwise show. The world's
    /// painted Trash (its full variant when `isFull` and painted), asking the Trash service for
    /// the full variant while it is missing; without an object, `image`, and the object is asked for.
    ThemedIcon trashIcon(const PaintedImage &image, const DesktopStyle &style, bool isFull);
    /// The Minimized Windows tile: the world's painted keeper, else the drawn placeholder in the
    /// world's frame colours (painted, not its own symbol) while the keeper is asked for.
    ThemedIcon minimizedIcon(const DesktopStyle &style);
    /// A desktop item at `itemPath` with its system picture: a desktop entry, or a link to an
    /// installed one, goes the app's way; anything else keeps the picture.
    ThemedIcon desktopItemIcon(const QString &itemPath, const PaintedImage &image,
                               const DesktopStyle &style);
    /// The installed desktop entry that the link at `itemPath` points to: a symbolic link whose
    /// target is a desktop entry inside the XDG applications folders. None for anything else.
    /// Every answer is kept for the run.
    std::optional<QString> aliasTarget(const QString &itemPath);

    /// The drawn "macwindow.on.rectangle" symbol at 256 × 256 pixels: the Minimized Windows tile's
    /// plain picture. Drawn once per run, on first use; the null image when the drawing cannot be
    /// made.
    static PaintedImage minimizedWindowsSymbol();

    /// How the coordinator knows the Trash and the Minimized Windows tile.
    static PaintedApp trashApp();
    static PaintedApp minimizedApp();

private:
    std::shared_ptr<AppSymbolActivity> paintingActivity(const QString &key) const;
    ThemedIcon tintedIcon(const PaintedImage &image, const QString &bundlePath,
                          const DesktopStyle &style);
    ThemedIcon paintedIcon(const PaintedImage &image, const PaintedApp &app,
                           const DesktopStyle &style);

    AppSymbolRequesting *m_symbolRequests = nullptr;
    std::shared_ptr<AppIconTinter> m_tinter;
    ItemStyle m_itemStyle;
    QPointer<TrashObjects> m_trashObjects;
    QHash<QString, PaintedApp> m_apps;
    QHash<QString, std::optional<QString>> m_aliasTargets;
    QSet<QString> m_freshTrash;
};

} // namespace brivel
