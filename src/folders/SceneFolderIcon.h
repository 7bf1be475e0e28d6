// SPDX-License-Identifier: MIT
#pragma once

#include "folders/FolderLook.h"
#include "look/SceneFolderTokens.h"
#include "style/ThemeColor.h"

#include <QHash>
#include <QImage>
#include <QList>
#include <QMutex>
#include <QPainter>
#include <QPainterPath>
#include <QPointF>
#include <QSet>
#include <QStringList>
#include <QRectF>

#include <functional>
#include <optional>

namespace brivel {

/// A scene folder drawn in a square: its soft ground shadow, the folder silhouette in the
/// frame material (the tiled swatch under a veil of the frame gradient, or the gradient alone),
/// a rim, and a window in the front panel showing the painting, else the stand-in picture,
/// else a colour wash, under a sheen, a lip and a bevel. A painter value: keeps nothing, draws
/// the same for the same values; any thread (it uses no fonts). The window's drifting wash is
/// the hosting widget's (SceneFolderIconView); here the wash is drawn at a given phase.
struct SceneFolderIcon
{
    std::optional<QImage> vignette; // the folder's painting
    std::optional<QImage> standIn;  // shown when there is no painting
    QList<ThemeColor> wash;         // shown without either picture; empty: the frame colours
    SceneFolderTokens tokens;
    std::optional<QImage> swatch; // the frame material's painted texture
    bool showsTab = true;

    static SceneFolderIcon of(const FolderLook &look, bool showsTab);

    /// The square the icon is drawn in: the smaller side of `rect`, centred in it.
    static QRectF square(const QRectF &rect);
    /// The painting window inside `rect`'s square: the front panel inset by the frame width
    /// 0.055 s (none when frameless).
    QRectF windowRect(const QRectF &rect) const;
    /// The window's outline: square corners when framed, the panel's 0.045 s when frameless.
    QPainterPath windowPath(const QRectF &rect) const;
    /// The picture the window shows (the painting, else the stand-in); null when the window
    /// shows the wash.
    QImage picture() const;
    /// The wash colours the window shows: `wash`, or frameDark, frame, frameLight when empty.
    QList<ThemeColor> washColors() const;

    /// The whole icon into `rect`'s square, the wash (if shown) at `washPhase` (0…1, see paintWash).
    /// A rectangle without a positive finite side draws nothing.
    void paint(QPainter &painter, const QRectF &rect, double washPhase = 0) const;
    /// The layers behind the window's content: ground shadow, body and rim.
    void paintBody(QPainter &painter, const QRectF &rect) const;
    /// The window's content: the picture, aspect-filled and cropped, or the wash at `washPhase`.
    void paintWindowContent(QPainter &painter, const QRectF &rect, double washPhase) const;
    /// The layers over the window's content: sheen, lip and bevel.
    void paintWindowFront(QPainter &painter, const QRectF &rect) const;

    /// A diagonal gradient of `colors`, evenly spaced, filling `rect`; its axis `phase` of the
    /// way (0…1) from the first diagonal (top left to bottom right) to the second (top right
    /// to bottom left). Nothing for no colours.
    static void paintWash(QPainter &painter, const QRectF &rect, const QList<ThemeColor> &colors,
                          double phase);
};

/// Scene folders as drawn, kept as pictures in device pixels: a changing Desktop or Dock redraws
/// the same folders again and again. Kept per look (its images by identity, its tokens and
/// wash), tab, side, scale, render hints and sub-pixel offset, from the second time one is asked
/// for (an icon zooming in is drawn at a new size each frame); bounded in bytes, the oldest
/// dropped first. The pictures of a look whose images only this cache still holds (the world
/// that showed them is gone) are dropped as the next picture is made. Any thread.
class SceneFolderIconCache
{
public:
    struct Placement
    {
        double side = 0;  // the square's side, logical
        double scale = 1; // device pixels per logical unit
        QPainter::RenderHints hints;
        QPointF offset; // where the drawn area starts within its first device pixel
    };

    static SceneFolderIconCache &shared();

    /// The picture kept for these; else, the first time they are asked for, none (the caller
    /// draws in place); else `make()`'s, kept when it fits the budget.
    QImage picture(const FolderLook &look, bool showsTab, const Placement &where,
                   const std::function<QImage()> &make);
    void clear();
    qsizetype count() const;

    /// At 2x, 200 Desktop folders at 96 px and the Dock's at their largest.
    static constexpr qsizetype kBudgetBytes = 24 * 1024 * 1024;
    /// Keys asked for once are remembered up to this many, then forgotten together.
    static constexpr qsizetype kSeenKeys = 1024;

private:
    struct Entry
    {
        SceneFolderTokens tokens;
        QList<ThemeColor> wash;
        QList<qint64> images; // the look's images by cache key
        QImage picture;
    };
    static QString keyOf(const FolderLook &look, bool showsTab, const Placement &where);
    void recount();

    mutable QMutex m_mutex;
    QHash<QString, Entry> m_pictures;
    QHash<qint64, QImage> m_images; // one reference to each image a kept look shows
    QSet<QString> m_seen;           // asked for once, not kept yet
    QStringList m_order;            // oldest first
    qsizetype m_bytes = 0;
};

/// The one drawing of a scene folder for the desktop, the Dock, the minimized fan and the
/// folder icons written to disk: `look` drawn as a `SceneFolderIcon` (with or without its tab)
/// into the centred square of `rect`, the wash still; laid down from SceneFolderIconCache where
/// that gives the same pixels.
void paintSceneFolderIcon(QPainter &painter, const QRectF &rect, const FolderLook &look,
                          bool showsTab);

} // namespace brivel
