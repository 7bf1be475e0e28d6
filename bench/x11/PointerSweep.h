// SPDX-License-Identifier: MIT
#pragma once

#include <QImage>
#include <QLine>
#include <QRect>

#include <chrono>
#include <functional>
#include <optional>

namespace brivel {

/// The line along a Dock's tiles, in root pixels, read from the Dock window's own pixels
/// (`image`, shown at `rect`): tiles are full of edges where a shelf or the empty part of the
/// window is smooth. None for a window without edges.
std::optional<QLine> dockTileLine(const QImage &image, const QRect &rect);

/// Puts the pointer at `point` (root pixels), through XTest.
void movePointer(QPoint point);

/// Moves the pointer along `line` and back, again and again for `duration`, through XTest as a
/// hand on a mouse would (a move each 20 ms, 40 moves from end to end). `halfway` runs once
/// halfway through.
void sweepPointer(const QLine &line, std::chrono::milliseconds duration,
                  const std::function<void()> &halfway);

} // namespace brivel
