// SPDX-License-Identifier: MIT
#pragma once

#include "platform/screens/EdgeInsets.h"
#include "style/ThemeColor.h"
#include "ui/ClickOnRelease.h"
#include "wish/WishPillSettings.h"

#include <QFont>
#include <QImage>
#include <QVariantAnimation>
#include <QWidget>

#include <functional>

class QMenu;

namespace brivel {

struct DesktopStyle;

/// The Rare Zida on the desktop: a capsule reading "What do you wish for?" beside the sparkles
/// symbol (expanded), or the symbol alone in a circle (compact). Mode always: always expanded;
/// onHover: expanded exactly while the pointer is near; hidden: draws nothing and lets every
/// click through. The face is drawn centred in the view's rectangle, and only the capsule takes
/// clicks; a click anywhere else goes on to the parent.
///
/// The pill has no pointer tracking of its own: a widget cannot see the pointer 72 points
/// outside itself. The desktop window, which sees every mouse move (the pill passes moves up),
/// reports them through pointerMoved() and pointerLeft(); in onHover mode the pill is near while
/// the pointer lies inside hotZone(faceRect()). Sizes are in points (logical pixels).
///
/// `action` runs on a click, `setMode` when the user picks a mode in the pill's menu; both may
/// run from inside the pill's own event handlers, so a host that drops the pill in response
/// must use deleteLater(). Main thread.
class WishPillView final : public QWidget
{
    Q_OBJECT
public:
    /// How far the hot zone reaches beyond the face on every edge.
    static constexpr double hotZoneMargin = 72;
    /// Length of the ease-out between compact and expanded.
    static constexpr int resizeMilliseconds = 220;

    /// Drawn with DesktopStyle::standard() until setStyle().
    WishPillView(WishPillMode mode, std::function<void()> action,
                 std::function<void(WishPillMode)> setMode, QWidget *parent = nullptr);
    ~WishPillView() override;

    WishPillMode mode() const { return m_mode; }
    /// What to draw, usually following WishPillSettings::modeChanged; writes nothing.
    void updateMode(WishPillMode mode);
    /// Takes the pill fields of `style`: font, text colour, fill, border and padding.
    void setStyle(const DesktopStyle &style);
    /// With reduce motion on, compact and expanded switch without animation.
    void setReduceMotion(bool reduceMotion);

    bool isNear() const { return m_isNear; }
    void setNear(bool near);
    /// The state the pill is in or heading to: mode always, or onHover while near.
    bool isExpanded() const;
    /// Whether the pill is on its way between compact and expanded.
    bool isAnimating() const { return m_resize.state() == QAbstractAnimation::Running; }

    /// The face's size in either state. Compact: a square of 2.4 t padded by t on every edge
    /// (t = the padding's top); expanded: symbol and text padded by the style's padding.
    QSizeF faceSize(bool expanded) const;
    /// The face of the current state (not the one mid-animation), centred in the view.
    QRectF faceRect() const;
    /// `face` grown by hotZoneMargin on every edge.
    static QRectF hotZone(const QRectF &face);

    /// The pointer moved to `globalPos` over the desktop window. Outside onHover mode it changes
    /// nothing.
    void pointerMoved(const QPointF &globalPos);
    /// The pointer left the desktop window: the pill is no longer near.
    void pointerLeft();

    /// Adds the "Show Rare Zida" submenu to `menu`: Always, On Hover, Hidden, with `current`
    /// checked; picking an entry calls `setMode` with it (the current one too). Returns the
    /// submenu, owned by `menu`. Shared with the desktop's own menu.
    static QMenu *addModePicker(QMenu *menu, WishPillMode current,
                                std::function<void(WishPillMode)> setMode);

    /// The expanded face, rounded up.
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    double symbolSide() const;
    void followExpanded();
    /// The face as drawn now, mid-animation included.
    QRectF shownFaceRect() const;
    bool capsuleContains(const QPointF &pos) const;
    const QImage &tintedSymbol(double side, double devicePixelRatio);

    WishPillMode m_mode;
    std::function<void()> m_action;
    std::function<void(WishPillMode)> m_setMode;

    QFont m_font;
    ThemeColor m_textColor;
    ThemeColor m_fill;
    ThemeColor m_borderColor;
    EdgeInsets m_padding;

    bool m_reduceMotion = false;
    bool m_isNear = false;
    ClickOnRelease m_click;
    double m_expansion = 0; // 0 compact … 1 expanded, as drawn
    QVariantAnimation m_resize;
    QImage m_symbol; // the sparkles in the text colour, at the last drawn size
    QString m_symbolKey;
};

} // namespace brivel
