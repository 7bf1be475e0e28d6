// SPDX-License-Identifier: MIT
#pragma once

#include <QCoroTask>
#include <QString>

#include <functional>

namespace brivel {

/// A part of the current world replaced by a Library piece, as the Library keeps it on its undo
/// stack. `undo` runs on the main thread and answers whether it took effect.
struct LibraryReplacement
{
    QString title;
    std::function<QCoro::Task<bool>()> undo;
};

} // namespace brivel
