// SPDX-License-Identifier: MIT
#pragma once

#include "dock/model/DockDropTarget.h"
#include "dock/model/DockMenuCommand.h"
#include "dock/model/DockMenuItem.h"
#include "dock/model/DockMetrics.h"
#include "dock/model/DockOrientation.h"
#include "dock/model/DockPin.h"
#include "dock/model/DockTile.h"
#include "dock/model/DroppedItem.h"
#include "dock/services/MinimizedWindowsStyle.h"
#include "foundation/PaintedImage.h"
#include "style/DockAppIconStyle.h"
#include "platform/screens/EdgeInsets.h"

#include <QHash>
#include <QObject>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace brivel {

class DesktopAppearance;
class DockAccessibilityGuide;
class DockBadgeBoard;
class DockIconProvider;
class DockLightProviding;
class DockLightSettings;
class DockPinStore;
class DockSizeSettings;
class ItemTrashing;
struct LibraryDrop;
class MinimizedWindowProviding;
class RunningAppsProviding;
class TrashEmptier;
class TrashStateProviding;
class WindowThumbnails;
class Workspace;
class WorkspaceTrasher;

/// The observable centre of the Brivel Dock: the pins, the minimized windows last read, the tile
/// under a drag and where the Dock stands on screen; it reads the running-apps, Trash and
/// minimized-window sources, turns clicks, menu commands and moves into effects, saves every
/// change of the pins to "dock.json" and computes the Dock's metrics. One while the Dock is on;
/// main thread only.
///
/// Signals: one `…Changed` per observed field, only on a real change; `changed` after any input
/// of `sections` or the metrics changed (own fields, sources, size settings, guide, style), so a
/// view that reads them redraws.
class DockModel final : public QObject
{
    Q_OBJECT
public:
    /// The frame and visible frame of the Dock's screen (Qt global coordinates).
    struct ScreenFrames
    {
        QRectF screen;
        QRectF visible;
        friend bool operator==(const ScreenFrames &, const ScreenFrames &) = default;
    };

    /// What the model reads and drives; fixed when it is made. Not owned unless said so; all
    /// must outlive the model.
    struct Dependencies
    {
        DockPinStore *store = nullptr;
        RunningAppsProviding *running = nullptr;
        TrashStateProviding *trash = nullptr;
        MinimizedWindowProviding *windows = nullptr;
        DesktopAppearance *appearance = nullptr;
        DockAccessibilityGuide *guide = nullptr;
        Workspace *workspace = nullptr;
        std::unique_ptr<DockIconProvider> icons; // owned: made with the model
        DockSizeSettings *sizes = nullptr;       // null in previews
        WindowThumbnails *thumbnails = nullptr;  // null: no thumbnails
        std::optional<double> systemTileSize;    // the system dock's icon size, read when made
        /// The system's move to the Trash that drops use; null: into the user's own Trash,
        /// made on first use.
        std::shared_ptr<WorkspaceTrasher> systemTrasher;
    };

    /// Requests back to the owners; an unset one makes its action do nothing. The composition
    /// installs the style, repaint, customize and versions hooks and the world functions; the
    /// window controller the rest.
    struct Callbacks
    {
        std::function<void(const DockTile &, const QRectF &)> onOpenStack;
        std::function<void(std::optional<EdgeInsets>)> onReservedInsets;
        std::function<void(DockAppIconStyle)> onSetAppIconStyle;
        std::function<void(const QString &key, const QString &label)> onCustomize;
        std::function<void(const QString &key, const QString &label)> onVersions;
        std::function<void(const QString &bundlePath)> onRepaintIcon;
        std::function<void()> onDismissStacks;
        std::function<void(bool)> onInUseChange;
        std::function<std::optional<QString>()> worldDockSize;
        std::function<std::optional<bool>()> worldCleanShelf;
        std::function<std::optional<MinimizedWindowsStyle>()> worldMinimizedStyle;
        std::function<void(const DockTile &, const QRectF &)> onOpenMinimizedFan;
        std::function<void(const DockTile &, const QRectF &)> onRestMinimizedFan;
        std::function<void(const QList<MinimizedWindow> &)> onMinimizedChange;
        /// An app that could not be started from its tile: its name and why not (GIO's words).
        std::function<void(const QString &name, const QString &reason)> onOpenFailed;
        /// The pins could not be saved (a full disk, say): why, in the store's words. The Dock
        /// keeps showing them until the app quits. Called once until a save succeeds again.
        std::function<void(const QString &reason)> onPinsNotSaved;
        /// A library piece dropped on a tile that takes a painted object: the drop, the
        /// object's key and the tile's label; whether the drop was taken.
        std::function<bool(const LibraryDrop &, const QString &key, const QString &label)>
            onLibraryDrop;
    };

    DockModel(DockPinList pins, DockOrientation orientation, Dependencies dependencies,
              QObject *parent = nullptr);
    ~DockModel() override;

    Callbacks &callbacks() { return m_callbacks; }

    // Collaborators.
    DockPinStore &store() const { return *m_deps.store; }
    RunningAppsProviding &running() const { return *m_deps.running; }
    TrashStateProviding &trash() const { return *m_deps.trash; }
    MinimizedWindowProviding &windows() const { return *m_deps.windows; }
    DesktopAppearance &appearance() const { return *m_deps.appearance; }
    DockAccessibilityGuide &guide() const { return *m_deps.guide; }
    Workspace &workspace() const { return *m_deps.workspace; }
    DockIconProvider &icons() const { return *m_deps.icons; }
    DockSizeSettings *sizes() const { return m_deps.sizes; }
    WindowThumbnails *thumbnails() const { return m_deps.thumbnails; }
    /// The thumbnail of a minimized window's tile, or of the collection's last window; the null
    /// image for other tiles, an empty collection or without thumbnails.
    PaintedImage windowThumbnail(const DockTile &tile) const;
    std::optional<double> systemTileSize() const { return m_deps.systemTileSize; }

    // Plain fields set by the composition (not owned; null when there are none).
    DockBadgeBoard *badges() const { return m_badges; }
    void setBadges(DockBadgeBoard *badges) { m_badges = badges; }
    DockLightProviding *lights() const { return m_lights; }
    void setLights(DockLightProviding *lights) { m_lights = lights; }
    /// The stored on/off choices of the lights, read by the tile menu's light entry.
    DockLightSettings *lightSettings() const { return m_lightSettings; }
    void setLightSettings(DockLightSettings *settings) { m_lightSettings = settings; }
    TrashEmptier *trashEmptier() const { return m_trashEmptier; }
    void setTrashEmptier(TrashEmptier *emptier) { m_trashEmptier = emptier; }
    /// What moves items to the Trash for the Dock's own commands: by default the system's move
    /// of `Dependencies::systemTrasher`. Drops always use the system's move itself.
    ItemTrashing &trasher();
    void setTrasher(std::shared_ptr<ItemTrashing> trasher) { m_trasher = std::move(trasher); }
    /// Each tile's frame in the Dock's coordinates, by tile id, as the row view lays them out.
    const QHash<QString, QRectF> &tileFrames() const { return m_tileFrames; }
    void setTileFrames(const QHash<QString, QRectF> &frames) { m_tileFrames = frames; }

    // Observed fields; setters notify only on a change.
    const DockPinList &pins() const { return m_pins; }
    const QList<MinimizedWindow> &minimized() const { return m_minimized; }
    void setMinimized(const QList<MinimizedWindow> &windows);
    const std::optional<QString> &dropHighlightID() const { return m_dropHighlightID; }
    void setDropHighlightID(const std::optional<QString> &id);
    DockOrientation orientation() const { return m_orientation; }
    void setOrientation(DockOrientation orientation);
    bool isVertical() const { return m_orientation != DockOrientation::Bottom; }
    /// The band the window controller fixes: (length along the edge, thickness across it).
    const std::optional<QSizeF> &band() const { return m_band; }
    void setBand(const std::optional<QSizeF> &band);
    double availableLength() const { return m_availableLength; } // 0 or less: not set yet
    void setAvailableLength(double length);
    double displayScale() const { return m_displayScale; }
    void setDisplayScale(double scale);
    const std::optional<ScreenFrames> &screenFrames() const { return m_screenFrames; }
    void setScreenFrames(const std::optional<ScreenFrames> &frames);

    // The tiles.
    /// The two sections, computed afresh from the pins, sources and settings on every call.
    DockSections sections() const;
    /// Stores and saves a different list; a failed save is logged and the pins stay in memory.
    void updatePins(const DockPinList &pins);
    /// Re-reads trust and, when minimized windows are shown and trusted, the minimized windows.
    void refreshMinimizedWindows();

    // What tiles and menus ask for. `anchor`: the tile's frame in the window's content
    // coordinates (top-left origin).
    void openTile(const DockTile &tile, const QRectF &anchor);
    void openApp(const DockTile &tile);
    /// Opens the Trash through the Trash emptier, and the Trash folder itself when the file
    /// manager may not be asked; without an emptier, the folder. Returns at once.
    void openTrash();
    /// Starts emptying the Trash through the Trash emptier (nothing without one); `skipsConfirmation`
    /// leaves out the app's own question. Returns at once.
    void emptyTrash(bool skipsConfirmation);
    void performMenuCommand(const DockMenuCommand &command, const DockTile &tile,
                            const QRectF &anchor);
    void moveTile(const DockTile &tile, qsizetype index);

    // The tile menu and painted objects.
    /// A tile under a point that can take a painted object, and the key of that object.
    struct ObjectTile
    {
        DockTile tile;
        QString key;
        friend bool operator==(const ObjectTile &, const ObjectTile &) = default;
    };
    /// The tile's menu in the current world: the standard entries for its kind, the current
    /// app-icon look and (with size settings) the Dock width; a tile showing the world's own
    /// painting of its app also gets its light entry, "Customize…" and "Versions…".
    DockMenuItem::Lists menuItems(const DockTile &tile) const;
    /// The key of the painted object an app tile shows in a painted world: the app's symbol key
    /// when the world's symbol set holds a painting for it; none otherwise.
    std::optional<QString> objectKey(const DockTile &tile) const;
    /// The tile's light entry: "Turn Light On" / "Turn Light Off" (by the stored state, off when
    /// none) when its object has a paired light in the world; empty otherwise.
    QList<DockMenuItem> lightItems(const DockTile &tile) const;
    /// Carries out `customize`, `versions` and `toggleLight` for the tile's painted object;
    /// nothing without an object key or for any other command.
    void performObjectCommand(const DockMenuCommand &command, const DockTile &tile);
    /// The first tile (apps, then others) whose recorded frame contains `point` (the coordinates
    /// of `tileFrames`) when it can take a painted object: the Trash ("brivel.trash"), the
    /// Minimized Windows tile ("brivel.minimized") or an app with a path (its symbol key, whether
    /// or not the world has painted it). None over a gap or any other tile.
    std::optional<ObjectTile> objectTileAtPoint(const QPointF &point) const;

    // Drops. Points are in the coordinates of `tileFrames`.
    /// What a drop of `items` at `point` would do: a tile hit within 0.05 tile sizes of its
    /// frame (the first in Dock order wins), else a place among the pinned apps (up to 0.3 tile
    /// sizes past the last app) or folders. None over a minimized window or the Minimized
    /// Windows tile. Computed afresh on every call.
    std::optional<DockDropTarget> dropTarget(const QPointF &point,
                                             const QList<DroppedItem> &items) const;
    /// Clears the drop highlight, then carries out the plan of `items` and `action`: opens the
    /// items with the app, starts their move to the Trash, or pins them (an app already pinned
    /// moves). False when there was no plan.
    bool performDrop(const QList<DroppedItem> &items, const DockDropAction &action);
    /// Starts moving `urls` to the Trash through the Trash emptier (without one, by the system's
    /// move) and returns at once; when done it logs the result and asks the Trash source to
    /// re-check, if the model still exists.
    void trashDroppedItems(const QList<QUrl> &urls);

    // Metrics.
    bool isShowcase() const;
    bool isFreestanding() const;
    /// The clean-shelf choice in effect: only in showcase; the world's, else the settings', else
    /// on without settings.
    bool cleanShelf() const;
    DockMetrics unfittedMetrics() const;
    DockMetrics naturalMetrics() const;
    double showcaseEndMargin() const;
    DockMetrics metrics() const;
    /// (length along the Dock, thickness) of the shelf band; none when it follows the tiles or
    /// the screen is not known.
    std::optional<QSizeF> bandSize() const;
    double paintedTopHeight() const;
    std::optional<EdgeInsets> reservedInsets() const;

Q_SIGNALS:
    void pinsChanged();
    void minimizedChanged();
    void dropHighlightIDChanged();
    void orientationChanged();
    void bandChanged();
    void availableLengthChanged();
    void displayScaleChanged();
    void screenFramesChanged();
    void changed();

private:
    /// The number of tiles in both sections; built once into `cache`.
    qsizetype tileCount(std::optional<qsizetype> &cache) const;
    double showcaseEndMargin(const DockMetrics &unfitted, std::optional<qsizetype> &tiles) const;
    /// The system's move to the Trash, made on first use when none was given.
    const std::shared_ptr<WorkspaceTrasher> &systemTrasher();

    Dependencies m_deps;
    Callbacks m_callbacks;
    DockBadgeBoard *m_badges = nullptr;
    DockLightProviding *m_lights = nullptr;
    DockLightSettings *m_lightSettings = nullptr;
    TrashEmptier *m_trashEmptier = nullptr;
    std::shared_ptr<ItemTrashing> m_trasher;
    QHash<QString, QRectF> m_tileFrames;
    DockPinList m_pins;
    bool m_toldPinsNotSaved = false;
    QList<MinimizedWindow> m_minimized;
    std::optional<QString> m_dropHighlightID;
    DockOrientation m_orientation;
    std::optional<QSizeF> m_band;
    double m_availableLength = 0;
    double m_displayScale = 1;
    std::optional<ScreenFrames> m_screenFrames;
    QString m_downloadsPath;    // the user's Downloads folder when the model was made
    QString m_applicationsPath; // the applications folder when the model was made
};

} // namespace brivel
