// SPDX-License-Identifier: MIT
#pragma once

#include <QList>
#include <QUrl>

namespace brivel {

/// How dropped items reached the Trash: the file manager moved them (Put Back works; also the
/// answer for no items), the system's move moved `urls` (possibly none), or the user cancelled.
/// Equal when the kind and the URLs are.
struct TrashMoveResult
{
    enum class Kind {
        ByFileManager,
        BySystem,
        Cancelled
    };
    Kind kind = Kind::Cancelled;
    QList<QUrl> urls;

    static TrashMoveResult byFileManager(QList<QUrl> urls)
    {
        return {Kind::ByFileManager, std::move(urls)};
    }
    static TrashMoveResult bySystem(QList<QUrl> urls) { return {Kind::BySystem, std::move(urls)}; }
    static TrashMoveResult cancelled() { return {Kind::Cancelled, {}}; }

    friend bool operator==(const TrashMoveResult &, const TrashMoveResult &) = default;
};

} // namespace brivel
