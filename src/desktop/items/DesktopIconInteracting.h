// SPDX-License-Identifier: MIT
#pragma once

#include "desktop/items/SelectionMode.h"
#include "foundation/PaintedImage.h"

#include <QList>
#include <QString>
#include <QUrl>

#include <memory>
#include <optional>

class QMenu;

namespace brivel {

/// The receiver of every user action on a desktop icon: selecting, opening, dragging out, the
/// context menu and the end of an inline rename. Icon views hold it weakly through `lifetime`:
/// once it is destroyed they do nothing. Main thread.
class DesktopIconInteracting
{
public:
    /// The drag operations as `dragEnded` reports them (bits, combinable in masks).
    static constexpr quint32 kDragCopy = 1;
    static constexpr quint32 kDragLink = 2;
    static constexpr quint32 kDragGeneric = 4;
    static constexpr quint32 kDragMove = 16;
    static constexpr quint32 kDragDelete = 32;

    DesktopIconInteracting() = default;
    // A copy is another handler: views that follow the original keep following it alone.
    DesktopIconInteracting(const DesktopIconInteracting &) {}
    DesktopIconInteracting &operator=(const DesktopIconInteracting &) { return *this; }
    virtual ~DesktopIconInteracting() = default;

    /// A click on the icon of `url` changes the selection by `mode`.
    virtual void select(const QUrl &url, SelectionMode mode) = 0;
    /// A double click on the icon of `url`.
    virtual void open(const QUrl &url) = 0;
    /// The URLs a drag that starts on the icon of `url` carries: the selection in folder order
    /// when `url` is selected, else `url` alone, which then becomes the selection.
    virtual QList<QUrl> urlsToDrag(const QUrl &url) = 0;
    /// The one picture a drag of `urls` shows; none draws the drag without one.
    virtual std::optional<PaintedImage> dragImage(const QList<QUrl> &urls) = 0;
    /// A drag of `urls` ended with `operation` (one of the kDrag bits, 0 when nothing took it).
    virtual void dragEnded(const QList<QUrl> &urls, quint32 operation) = 0;
    /// The context menu of the icon of `url` (which may first become the only selection); null
    /// for none. The caller owns it.
    virtual std::unique_ptr<QMenu> itemMenu(const QUrl &url) = 0;
    /// Renames the item at `url` to `name` (as typed); false when the name was refused, after
    /// the refusal was shown.
    virtual bool commitRename(const QUrl &url, const QString &name) = 0;
    /// Ends the rename under way without saving.
    virtual void endRename() = 0;

    /// Expires when this handler is destroyed.
    std::weak_ptr<const void> lifetime() const { return m_lifetime; }

private:
    std::shared_ptr<const int> m_lifetime = std::make_shared<const int>(0);
};

} // namespace brivel
