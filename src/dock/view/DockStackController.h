// SPDX-License-Identifier: MIT
#pragma once

#include "dock/model/DockMetrics.h"
#include "dock/model/DockOrientation.h"
#include "dock/view/DockStackItem.h"

#include <QList>
#include <QObject>
#include <QRectF>
#include <QSizeF>
#include <QUrl>

#include <functional>
#include <optional>

namespace brivel {

class DockStackPresenting;
class Workspace;
struct DockStackListing;

/// Opens and closes the folder stacks of one Dock window. A stack is asked for with
/// `setOpenFolder` and then `open`; the folder is listed on a worker thread and its panel shown
/// by the presenter only when the same folder is still asked for. A folder that cannot be listed
/// is opened through the workspace instead. Items and "Open in Files" open through the
/// workspace's default handlers (never an app launch of ours). The workspace and presenter must
/// outlive the controller. Main thread.
class DockStackController : public QObject
{
    Q_OBJECT
public:
    DockStackController(Workspace &workspace, DockStackPresenting &presenter,
                        QObject *parent = nullptr);
    ~DockStackController() override;

    /// Told when a shown stack closes, and when a folder could not be listed.
    std::function<void()> onClose;

    /// The folder whose stack is open or being opened; none when closed.
    const std::optional<QUrl> &openFolder() const { return m_openFolder; }
    void setOpenFolder(const std::optional<QUrl> &folder) { m_openFolder = folder; }
    bool isShown() const { return m_isShown; }

    /// Lists `folder` off the main thread, then shows its stack beside `anchor` (the tile's
    /// frame, global top-left coordinates) when `openFolder` still equals `folder`; otherwise the
    /// result is dropped. A failed listing logs, clears `openFolder`, opens the folder through
    /// the workspace and calls `onClose`, even when the stack was closed meanwhile.
    void open(const QUrl &folder, bool sortsByDateAdded, const QRectF &anchor,
              DockOrientation orientation, const DockMetrics &metrics);
    /// Clears `openFolder`; hides a shown stack and then calls `onClose` (not without one).
    void close();
    /// Opens `url` through the workspace, then closes the stack.
    void openItem(const QUrl &url);

    /// The panel's frame for a panel of `size` beside `anchor`, a gap `gap` away from it, in
    /// global top-left coordinates: above a bottom Dock's tile (y = anchor top − gap − height),
    /// right of a left Dock's, left of a right Dock's, centred on the tile. Then clamped into
    /// the full frame of the first of `screens` that intersects the anchor (the first screen
    /// when none does; unclamped without screens); the right and top limits win when the
    /// panel is larger than the screen.
    static QRectF panelFrame(const QSizeF &size, const QRectF &anchor, DockOrientation orientation,
                             double gap, const QList<QRectF> &screens);

private:
    void finishListing(const QUrl &folder, const DockStackListing &listing, const QRectF &anchor,
                       DockOrientation orientation, const DockMetrics &metrics);

    Workspace &m_workspace;
    DockStackPresenting &m_presenter;
    std::optional<QUrl> m_openFolder;
    bool m_isShown = false;
};

} // namespace brivel
