// SPDX-License-Identifier: MIT
#pragma once

#include "desktop/items/DesktopItem.h"
#include "desktop/layer/DesktopRenameField.h"
#include "desktop/layer/IconInteractionView.h"
#include "desktop/layer/DesktopStyle.h"
#include "folders/SceneFolderIconView.h"
#include "foundation/Clock.h"
#include "symbols/AppIconPaintingFrame.h"
#include "symbols/ThemedIcon.h"

#include <QPointer>
#include <QTimer>
#include <QVariantAnimation>
#include <QWidget>

#include <memory>

namespace brivel {

class DesktopIconInteracting;
class DesktopIconGrid;

/// One desktop icon: the item's picture at the style's icon size with its shadow and cloud
/// badge, the name label (below, hidden, on hover, or floating below the icon), the selection
/// highlight, the rename field and the interaction layer. While the item's object is being painted
/// the picture glows (AppIconPaintingFrame): the glow fades in and out on the painting clock,
/// moves with the activity's phase and stands still under reduce motion. Without a handler the
/// icon is inert.
/// Placed by the grid at `frameForCell` of its cell; draws with its content at the cell's top.
/// Main thread.
class DesktopIconView final : public QWidget
{
    Q_OBJECT
public:
    /// The pointer rests this long on an icon before an on-hover label shows.
    static constexpr int kRevealDelayMs = 350;
    static constexpr int kLabelFadeMs = 180;
    /// The smallest square an icon takes clicks in, whatever its size.
    static constexpr double kMinimumHitSide = 44;

    DesktopIconView(const DesktopItem &item, const ThemedIcon &icon, bool isSelected,
                    DesktopIconInteracting *handler, bool isRenaming, const DesktopStyle &style,
                    QWidget *parent = nullptr);
    ~DesktopIconView() override;

    /// The widget geometry for a cell: as wide as the cell plus one horizontal gap (the room a
    /// floating label takes) and tall enough for a floating label below the icon.
    static QRectF frameForCell(const QRectF &cell, const DesktopStyle &style);

    const DesktopItem &item() const { return m_item; }
    void setItem(const DesktopItem &item);
    const ThemedIcon &icon() const { return m_icon; }
    void setIcon(const ThemedIcon &icon);
    bool isSelected() const { return m_selected; }
    void setSelected(bool selected);
    bool isRenaming() const { return m_renaming; }
    void setRenaming(bool renaming);
    void setStyle(const DesktopStyle &style);
    bool reduceMotion() const { return m_reduceMotion; }
    void setReduceMotion(bool reduceMotion);
    /// The clock the painting frame's fades run on (must outlive the view); null: the system
    /// clock. The fades start over from the current state.
    void setPaintingClock(const Clock *clock);
    /// Whether a fade of the painting frame was still under way at the last paint.
    bool isPaintingAnimating() const { return m_painting->isAnimating(); }

    /// The icon's own placement when it carries one, else the style's.
    LabelPlacement placement() const;
    bool isHovering() const { return m_hovering; }
    bool isRevealed() const { return m_revealed; }
    /// The label's text: the display name, with " · painting…" while hovered and painting.
    QString labelText() const;
    /// The opacity the label fades to (0 or 1).
    double labelTargetOpacity() const;
    /// The interaction layer; null without a handler and while renaming.
    IconInteractionView *interaction() const { return m_interaction; }
    DesktopRenameField *renameField() const { return m_renameField; }
    /// The framed scene folder drawn as the artwork (with its drifting wash); null for an icon
    /// without the frame.
    SceneFolderIconView *sceneFolder() const { return m_sceneFolder; }
    /// The artwork's square in widget coordinates.
    QRectF artworkRect() const;
    /// The selection highlight's rectangle in widget coordinates (drawn only when selected).
    QRectF highlightRect() const;

    /// Hover in or out, as the interaction layer reports it.
    void setHovering(bool hovering);
    /// Draws the label (not the rename field) in the view's coordinates. A floating label hangs
    /// into the row below, so the grid draws it, above every icon, rather than the view itself.
    void paintLabel(QPainter &painter) const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void moveEvent(QMoveEvent *event) override;

private:
    DesktopIconGrid *grid() const;
    bool gridDrawsLabel() const;
    void labelMayHaveChanged();
    bool labelInStack() const;
    bool labelFloatsHere() const;
    QRectF labelRect() const;
    QFont labelFontForStyle() const;
    void rebuildChildren();
    void placeChildren();
    void updateOpacity();
    void watchActivity();

    DesktopItem m_item;
    ThemedIcon m_icon;
    bool m_selected = false;
    DesktopIconInteracting *m_handler = nullptr;
    bool m_renaming = false;
    DesktopStyle m_style;
    bool m_hovering = false;
    bool m_revealed = false;
    double m_labelOpacity = 1;
    QColor m_labelScrim; // the plate under the name, from the label colour
    QTimer m_revealTimer;
    QVariantAnimation m_fade;
    QPointer<IconInteractionView> m_interaction;
    QPointer<DesktopRenameField> m_renameField;
    QPointer<SceneFolderIconView> m_sceneFolder;
    bool m_reduceMotion = false;
    SystemClock m_systemClock;
    std::unique_ptr<AppIconPaintingTransition> m_painting;
    QTimer m_paintingFrames; // redraws while a fade runs
    std::weak_ptr<AppSymbolActivity> m_activity; // the painting activity watched for its phase
    QMetaObject::Connection m_phaseWatch;
};

} // namespace brivel
