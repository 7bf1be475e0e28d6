// SPDX-License-Identifier: MIT
#pragma once

#include "style/FontFamily.h"

#include <QList>
#include <QString>

namespace brivel {

/// The system prompt of the wish interpreter: the art director's role, how to choose the plan's
/// action, the rules of art direction, the painted art and the dock, field notes, the installed
/// font catalog and three worked examples, as sections separated by a blank line. Pure.
class WishSystemPrompt final
{
public:
    /// The prompt offering exactly `fonts` (display names in the given order) as the catalog.
    static QString text(const QList<FontFamily> &fonts);

    WishSystemPrompt() = delete;
};

} // namespace brivel
