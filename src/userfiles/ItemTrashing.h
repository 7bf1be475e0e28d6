// SPDX-License-Identifier: MIT
#pragma once

#include <QList>
#include <QUrl>

#include <QCoroTask>

namespace brivel {

/// Something that moves items to the Trash. Main thread.
class ItemTrashing
{
public:
    virtual ~ItemTrashing() = default;
    /// Moves the files at `urls` to the Trash and answers those that moved, as the URLs they had
    /// before, in no particular order; empty when nothing moved. Never throws.
    virtual QCoro::Task<QList<QUrl>> trash(QList<QUrl> urls) = 0;
};

} // namespace brivel
