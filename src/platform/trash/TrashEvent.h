// SPDX-License-Identifier: MIT
#pragma once

#include <QList>
#include <QUrl>

#include <optional>

namespace brivel {

/// A request to the file manager about the Trash. `flag` is used by WriteWarning only, `urls` by
/// MoveToTrash only.
struct TrashEvent
{
    enum class Kind {
        WriteWarning,
        MoveToTrash,
        ReadWarning,
        Empty,
        CountItems,
        OpenTrash
    };

    Kind kind = Kind::ReadWarning;
    bool flag = false;
    QList<QUrl> urls;

    static TrashEvent writeWarning(bool warns) { return {Kind::WriteWarning, warns, {}}; }
    static TrashEvent moveToTrash(QList<QUrl> urls)
    {
        return {Kind::MoveToTrash, false, std::move(urls)};
    }
    static TrashEvent of(Kind kind) { return {kind, false, {}}; }

    friend bool operator==(const TrashEvent &, const TrashEvent &) = default;
};

/// The answer to a TrashEvent: its direct result read as a Boolean (non-zero is true) and as
/// an integer; both none when the reply carried no result.
struct TrashEventReply
{
    std::optional<bool> boolean;
    std::optional<qint64> integer;

    friend bool operator==(const TrashEventReply &, const TrashEventReply &) = default;
};

} // namespace brivel
