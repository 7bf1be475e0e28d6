// SPDX-License-Identifier: MIT
#pragma once

#include <QCoroTask>

#include <memory>

namespace brivel {

class TrashEventSending;

/// The file manager's count of its Trash: `Items` with `count`, `NotPermitted` (the app may not
/// ask, and the user is not asked here) or `Unavailable` (no file manager, no answer or no count).
struct TrashCount
{
    enum class Kind {
        Items,
        NotPermitted,
        Unavailable
    };
    Kind kind = Kind::Unavailable;
    qint64 count = 0;

    friend bool operator==(const TrashCount &, const TrashCount &) = default;
};

/// Counts the Trash's items; the seam tests replace. Main thread.
class TrashCounting
{
public:
    virtual ~TrashCounting() = default;
    virtual QCoro::Task<TrashCount> count() = 0;
};

/// Asks the file manager how many items its Trash holds, only when it may already be asked.
class TrashCounter final : public TrashCounting
{
public:
    explicit TrashCounter(std::shared_ptr<TrashEventSending> sender)
        : m_sender(std::move(sender))
    {
    }

    QCoro::Task<TrashCount> count() override;

private:
    std::shared_ptr<TrashEventSending> m_sender;
};

} // namespace brivel
