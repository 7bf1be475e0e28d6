// SPDX-License-Identifier: MIT
#pragma once

#include "worlds/FeaturedEntry.h"

#include <QAbstractButton>
#include <QImage>
#include <QList>
#include <QRectF>
#include <QTimer>

#include <optional>

namespace brivel {

/// One featured tile of FeaturedWorldsView: the picture (the starter's thumbnail filling an aspect
/// of 1.6, or the quaternary placeholder) clipped to a rounded rectangle, the badge strip in its
/// top-trailing corner, a small spinner over it while this tile applies, and the display name on
/// one line below. `tileWidth` wide. The badges' help texts are shown over them; elsewhere the
/// tile's own (the wish, else the name). Only the view sets its state.
class FeaturedWorldTile final : public QAbstractButton
{
    Q_OBJECT
public:
    enum class Badge {
        Animated,
        OnYourDesktop
    };

    FeaturedWorldTile(FeaturedEntry entry, double tileWidth, QWidget *parent = nullptr);

    const FeaturedEntry &entry() const { return m_entry; }
    void setEntry(const FeaturedEntry &entry);
    const std::optional<QImage> &thumbnail() const { return m_thumbnail; }
    void setThumbnail(const std::optional<QImage> &thumbnail);
    bool isApplied() const { return m_isApplied; }
    void setApplied(bool applied);
    bool isShowingProgress() const { return m_progress.isActive(); }
    void setShowingProgress(bool showing);

    /// The badges shown, leading to trailing, and where each is drawn.
    QList<Badge> badges() const;
    QList<QRectF> badgeRects() const;
    /// The picture's rectangle (the name lies below it).
    QRectF pictureRect() const;

    QSize sizeHint() const override;
    /// A tile's size for `tileWidth` in `font`.
    static QSize sizeFor(double tileWidth, const QFont &font);

protected:
    void paintEvent(QPaintEvent *event) override;
    bool event(QEvent *event) override;

private:
    void drawPicture(QPainter &painter) const;
    void drawBadges(QPainter &painter) const;
    void drawProgress(QPainter &painter) const;

    FeaturedEntry m_entry;
    double m_tileWidth = 0;
    std::optional<QImage> m_thumbnail;
    bool m_isApplied = false;
    QTimer m_progress;
    int m_progressStep = 0;
};

} // namespace brivel
