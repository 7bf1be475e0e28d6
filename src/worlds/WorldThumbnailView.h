// SPDX-License-Identifier: MIT
#pragma once

#include "recipe/World.h"

#include <QList>
#include <QPointer>
#include <QRectF>
#include <QWidget>

namespace brivel {

class WorldsController;

/// A world card's picture: the world's thumbnail from the controller (a placeholder with a small
/// progress indicator until it exists), stretched to an aspect of 1.6 and clipped to a rounded
/// rectangle, with, when `showsBadges`, a row of badges in the top trailing corner: colours only,
/// living (the still or the "Living" capsule) and favourite. Asks for its picture again whenever
/// the controller's thumbnail revision or the living manifests change. Main thread.
class WorldThumbnailView final : public QWidget
{
    Q_OBJECT
public:
    enum class Badge {
        ColorsOnly,
        LivingStill,
        Living,
        Favorite
    };

    /// `worlds` must outlive the view.
    WorldThumbnailView(World world, WorldsController *worlds, bool showsBadges,
                       QWidget *parent = nullptr);

    const World &world() const { return m_world; }
    void setWorld(const World &world);
    bool showsBadges() const { return m_showsBadges; }

    /// The badges shown now, left to right (none when `showsBadges` is false).
    QList<Badge> badges() const;
    /// Where each of badges() is drawn, in the same order.
    QList<QRectF> badgeRects() const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    bool event(QEvent *event) override;

private:
    void watchLiving();

    World m_world;
    WorldsController *m_worlds = nullptr;
    bool m_showsBadges = true;
    QPointer<QObject> m_watchedLiving;
};

} // namespace brivel
