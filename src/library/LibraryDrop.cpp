// SPDX-License-Identifier: MIT
#include "library/LibraryDrop.h"

#include <QMimeData>
#include <QWindow>

#include <array>

namespace brivel {

namespace {

// In the order the parser tries them.
constexpr std::array kLibraryDropRoles{LibraryDrop::Role::DockObject,
                                       LibraryDrop::Role::DesktopItem, LibraryDrop::Role::Desktop,
                                       LibraryDrop::Role::None};

} // namespace

QString LibraryDrop::mimeType()
{
    return QStringLiteral("com.quillforge.brivel.library-item");
}

QString LibraryDrop::roleName(Role role)
{
    switch (role) {
    case Role::DockObject:
        return QStringLiteral("dockObject");
    case Role::DesktopItem:
        return QStringLiteral("desktopItem");
    case Role::Desktop:
        return QStringLiteral("desktop");
    case Role::None:
        break;
    }
    return QStringLiteral("none");
}

LibraryDrop::Role LibraryDrop::roleFor(LibraryItemKind kind)
{
    switch (kind) {
    case LibraryItemKind::DockObject:
    case LibraryItemKind::TrashObject:
    case LibraryItemKind::MinimizedObject:
        return Role::DockObject;
    case LibraryItemKind::ScenePainting:
        return Role::DesktopItem;
    case LibraryItemKind::FrameSwatch:
    case LibraryItemKind::WidgetFrame:
    case LibraryItemKind::Badge:
    case LibraryItemKind::LivingLoop:
        return Role::None;
    case LibraryItemKind::Wallpaper:
        break;
    }
    return Role::Desktop;
}

QString LibraryDrop::payloadText(const LibraryItem &item)
{
    return roleName(roleFor(item.kind)) + QLatin1Char(':') + item.id;
}

QMimeData *LibraryDrop::mimeData(const LibraryItem &item)
{
    auto *data = new QMimeData;
    data->setData(mimeType(), payloadText(item).toUtf8());
    return data;
}

std::optional<LibraryDrop::Payload> LibraryDrop::parsePayload(const QString &text)
{
    if (text.isEmpty())
        return std::nullopt;
    // One split only: an id may itself hold colons ("desktop:a:b" is the id "a:b"). An empty
    // piece on either side leaves a single piece, so "dockObject:" and ":abc" name no role.
    const qsizetype colon = text.indexOf(QLatin1Char(':'));
    if (colon > 0 && colon + 1 < text.size()) {
        const QStringView prefix = QStringView(text).left(colon);
        for (const Role role : kLibraryDropRoles) {
            if (prefix == roleName(role))
                return Payload{text.mid(colon + 1), role};
        }
    }
    return Payload{text, Role::None};
}

QRectF LibraryDrop::screenAnchor(const QRectF &rect, const QWindow *window,
                                 const QPointF &viewOrigin)
{
    // Qt's views already lay out from the top left, as the rectangle is given: no mirroring.
    if (!window)
        return rect;
    return QRectF(window->mapToGlobal(viewOrigin + rect.topLeft()), rect.size());
}

} // namespace brivel
