// SPDX-License-Identifier: MIT
#pragma once

#include <QColor>
#include <QPixmap>
#include <QString>

namespace brivel {

/// One of our own symbol drawings (":/icons/<name>.svg") in a single colour, `side` points
/// square at `devicePixelRatio`.
QPixmap putMeInItSymbol(const QString &name, const QColor &color, int side,
                        double devicePixelRatio);

} // namespace brivel
