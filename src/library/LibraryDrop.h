// SPDX-License-Identifier: MIT
#pragma once

#include "library/LibraryItem.h"

#include <QPointF>
#include <QRectF>
#include <QString>

#include <optional>

class QMimeData;
class QWindow;

namespace brivel {

/// A library piece dropped on one of the app's surfaces: the piece's library id and the rectangle
/// it was dropped on, in global screen coordinates (Qt's: top-left origin, y downwards). The
/// receiving surface builds it and hands it to its drop handler.
struct LibraryDrop
{
    /// What kind of target a dragged piece fits; the raw strings are "dockObject",
    /// "desktopItem", "desktop" and "none", tried by the parser in this order.
    enum class Role {
        DockObject,
        DesktopItem,
        Desktop,
        None
    };

    /// The id and role carried by a drag's payload.
    struct Payload
    {
        QString id;
        Role role = Role::None;
        friend bool operator==(const Payload &, const Payload &) = default;
    };

    QString id;
    QRectF anchor;

    friend bool operator==(const LibraryDrop &, const LibraryDrop &) = default;

    /// The MIME type under which a dragged piece travels: "com.quillforge.brivel.library-item".
    /// Its data is the payload text "<role>:<id>" in UTF-8; only the app's own drags carry it.
    static QString mimeType();

    /// The raw string of `role`.
    static QString roleName(Role role);

    /// The role a piece of `kind` is dragged with: "dockObject" for Dock, Trash and
    /// minimized-windows objects, "desktopItem" for folder paintings, "none" for frame swatches,
    /// widget frames, badges and living loops (a living loop cannot land on the desktop), and
    /// "desktop" for wallpapers.
    static Role roleFor(LibraryItemKind kind);

    /// The payload text of `item`: its role's raw string, ":" and its id exactly as stored.
    static QString payloadText(const LibraryItem &item);

    /// A new drag's data for `item`: exactly one format, `mimeType()`, holding `payloadText` in
    /// UTF-8, and nothing else (no text, URL or image), so other applications find nothing they
    /// can take. X11 cannot hide a format from other clients, so receivers honour it only from a
    /// drag of this process. The caller owns the result (a QDrag takes it over).
    static QMimeData *mimeData(const LibraryItem &item);

    /// Splits `text` once at its first ":"; a known role name (exact case) before it and a
    /// non-empty rest give that role and the rest as id. Any other non-empty text is taken whole
    /// as the id with role `none`, which no surface accepts. The empty text gives nothing.
    static std::optional<Payload> parsePayload(const QString &text);

    /// `rect`, given in a view's top-left-origin coordinates, in screen coordinates: moved by
    /// `viewOrigin` (the view's top left in `window`) and then by the window's place on screen.
    /// Without a window the rectangle is returned unchanged. Never fails.
    static QRectF screenAnchor(const QRectF &rect, const QWindow *window,
                               const QPointF &viewOrigin = {});
};

} // namespace brivel
