// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

namespace brivel {

/// `text` as a tooltip that shows exactly as written: a world name or wish that merely looks
/// like markup would otherwise be rendered as rich text.
inline QString plainToolTip(const QString &text)
{
    return QStringLiteral("<p style='white-space:pre'>%1</p>").arg(text.toHtmlEscaped());
}

} // namespace brivel
