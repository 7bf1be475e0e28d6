// SPDX-License-Identifier: MIT
#pragma once

#include <QSet>
#include <QUrl>

namespace brivel {

/// How a click or a marquee changes the desktop's selection.
enum class SelectionMode {
    Replace, // the selection becomes exactly the applied items
    Extend,  // the applied items are added
    Toggle,  // each applied item flips (symmetric difference)
};

/// The selection that applying `items` to `base` in `mode` leaves. Pure.
QSet<QUrl> applySelectionMode(SelectionMode mode, const QSet<QUrl> &base, const QSet<QUrl> &items);

} // namespace brivel
