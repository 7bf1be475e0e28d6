// SPDX-License-Identifier: MIT
#pragma once

#include "recipe/World.h"

#include <QAbstractButton>
#include <QCoroTask>
#include <QPointer>

#include <functional>
#include <memory>

class QMenu;

namespace brivel {

class ConfirmationPrompting;
class LivingWorldsController;
class ThemeShowing;
class WorldThumbnailView;
class WorldsController;
class WorldsGridView;

/// What the composition gives the world cards; each unset one leaves its control out.
struct WorldCardSeams
{
    /// Asks through `prompter`, then has `themes` paint the folder pictures of `recipe`.
    using PaintFolderPictures = std::function<QCoro::Task<>(
        ThemeRecipe recipe, std::shared_ptr<ConfirmationPrompting> prompter, ThemeShowing *themes)>;
    /// The Living/Still corner control for a world with a living manifest (`isAnimated` its
    /// Living/Still choice), parented to `parent`.
    using LivingToggleFactory = std::function<QWidget *(
        LivingWorldsController &living, const World &world, bool isAnimated, QWidget *parent)>;

    PaintFolderPictures paintFolderPicturesAction; // unset: no "Paint Folder Pictures…"
    LivingToggleFactory livingCardToggle;          // unset: no Living/Still corner control
};

/// One saved world in the My Worlds grid: its thumbnail (with badges) and its name on one line
/// below, 6 points apart, in a plain button. A click applies the world without waiting. The
/// bottom-trailing corner of the picture holds the living control (the Living/Still toggle, or
/// "Bring to Life…" disabled while a living run works, or nothing); the tooltip is the wish, else
/// the name. The context menu is built on each opening; its rename, delete and notice steps act
/// on `grid`'s state. Every action works on the copy of the world the card was last given.
/// Main thread.
class WorldCard final : public QAbstractButton
{
    Q_OBJECT
public:
    enum class LivingControl {
        None,
        Toggle,
        BringToLife
    };

    /// `worlds` must outlive the card; `grid` is held weakly.
    WorldCard(World world, WorldsController *worlds, WorldsGridView *grid, WorldCardSeams seams,
              QWidget *parent = nullptr);
    ~WorldCard() override;

    const World &world() const { return m_world; }
    void setWorld(const World &world);
    /// Brings the living control up to date with the living-worlds controller.
    void refreshLivingControl();

    WorldThumbnailView *thumbnail() const { return m_thumbnail; }
    LivingControl livingControl() const { return m_livingKind; }
    /// The corner control shown now; null for None.
    QWidget *livingControlWidget() const { return m_livingControl; }

    /// Replaces `menu`'s entries with the card's menu as it opens now.
    void fillMenu(QMenu &menu);

    /// `name` as a card or a tile shows it on one line `width` wide in `font`: elided in the
    /// middle, so that its end, where a refinement's number stands, stays whole.
    static QString shownName(const QString &name, const QFont &font, double width);

    /// The card's height when it is `width` wide.
    static int heightFor(int width, const QFont &font);
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return heightFor(width, font()); }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    bool canLive() const;
    bool clipsCanBeMade() const;
    void placeChildren();
    void startApply() const;
    void startBringToLife() const;

    World m_world;
    QPointer<WorldsController> m_worlds;
    QPointer<WorldsGridView> m_grid;
    WorldCardSeams m_seams;
    WorldThumbnailView *m_thumbnail = nullptr;
    LivingControl m_livingKind = LivingControl::None;
    bool m_livingToggleValue = false;
    QPointer<QWidget> m_livingControl;
};

} // namespace brivel
