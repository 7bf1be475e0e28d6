// SPDX-License-Identifier: MIT
#include "desktop/items/SelectionMode.h"

namespace brivel {

QSet<QUrl> applySelectionMode(SelectionMode mode, const QSet<QUrl> &base, const QSet<QUrl> &items)
{
    switch (mode) {
    case SelectionMode::Replace:
        return items;
    case SelectionMode::Extend:
        return base | items;
    case SelectionMode::Toggle: {
        QSet<QUrl> flipped = base;
        for (const QUrl &url : items) {
            if (!flipped.remove(url))
                flipped.insert(url);
        }
        return flipped;
    }
    }
    return items;
}

} // namespace brivel
