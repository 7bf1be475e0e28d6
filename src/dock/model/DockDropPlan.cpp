// SPDX-License-Identifier: MIT
#include "dock/model/DockDropPlan.h"

#include "dock/model/DockPin.h"

namespace brivel {

namespace {

template<typename Keep>
QList<QUrl> keptDropUrls(const QList<DroppedItem> &items, Keep keep)
{
    QList<QUrl> urls;
    for (const DroppedItem &item : items) {
        if (keep(item))
            urls.append(item.url);
    }
    return urls;
}

} // namespace

std::optional<DockDropPlan> DockDropPlan::make(const QList<DroppedItem> &items,
                                               const DockDropAction &action)
{
    if (items.isEmpty())
        return std::nullopt;
    switch (action.kind) {
    case DockDropAction::Kind::OpenWith: {
        // The app is never opened with itself, so dropping it with a document opens only the
        // document.
        const QString app = DockPin::standardizedPath(action.appPath);
        const QList<QUrl> urls = keptDropUrls(items, [&app](const DroppedItem &item) {
            return !item.isVolume && DockPin::standardizedPath(DockPin::pathOf(item.url)) != app;
        });
        if (urls.isEmpty())
            return std::nullopt;
        return DockDropPlan{Kind::Open, urls, action.appPath, 0};
    }
    case DockDropAction::Kind::PinApps: {
        const QList<QUrl> urls = keptDropUrls(
            items, [](const DroppedItem &item) { return item.isApplication; });
        if (urls.isEmpty())
            return std::nullopt;
        return DockDropPlan{Kind::PinApps, urls, {}, action.index};
    }
    case DockDropAction::Kind::PinFolders: {
        const QList<QUrl> urls = keptDropUrls(
            items, [](const DroppedItem &item) { return item.isFolder && !item.isVolume; });
        if (urls.isEmpty())
            return std::nullopt;
        return DockDropPlan{Kind::PinFolders, urls, {}, action.index};
    }
    case DockDropAction::Kind::Refuse:
        return std::nullopt;
    case DockDropAction::Kind::Trash:
        // A volume is never moved, and neither is anything dragged with one.
        for (const DroppedItem &item : items) {
            if (item.isVolume)
                return std::nullopt;
        }
        return DockDropPlan{
            Kind::Trash, keptDropUrls(items, [](const DroppedItem &) { return true; }), {}, 0};
    }
    return std::nullopt;
}

} // namespace brivel
