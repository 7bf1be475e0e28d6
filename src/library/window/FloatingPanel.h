// SPDX-License-Identifier: MIT
#pragma once

#include <QRect>
#include <QSizeF>
#include <QString>

#include <optional>

class QWidget;

namespace brivel {

/// The smallest content size a floating panel is made with, in points.
inline constexpr QSizeF kFloatingPanelMinimum{420, 320};

/// The content size of a floating panel whose content would ideally be `ideal`, on a screen area
/// of `visible` (nothing when unknown): at least 420 × 320, at most 85 % of the area in each
/// dimension. The upper bound wins, so on an area smaller than about 494 × 376 the result is
/// below the minimum. Without an area there is no upper bound. Pure; any thread.
QSizeF fittedPanelSize(std::optional<QSizeF> visible, QSizeF ideal);

/// The app's shared small utility panel around `content` (already built; the panel takes it
/// over): a titled, closable, resizable tool window above ordinary windows, on every desktop and
/// out of task bars, that only hides when closed. Its content size is `fittedPanelSize` of
/// `frame`'s size (a screen area in global coordinates; nothing when there is none) and of the
/// content's size hint, and keeps that size whatever the content asks later; the user may resize
/// it down to 420 × 320 (or the fitted size, when smaller). Given a frame, the panel is centred
/// in it, or pinned to its top-left corner when larger, never outside it; without one it is left
/// where the window system puts it. Returns the panel, not yet shown; the caller owns it.
/// GUI thread.
QWidget *makeFloatingPanel(QWidget *content, const QString &title,
                           std::optional<QRect> frame = std::nullopt);

} // namespace brivel
