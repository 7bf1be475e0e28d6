// SPDX-License-Identifier: MIT
#include "worlds/WorldCard.h"

#include "ui/ClosureMenuItem.h"
#include "ui/AlertConfirmationPrompter.h"
#include "look/ThemeShowing.h"
#include "foundation/Logging.h"
#include "foundation/PlainToolTip.h"
#include "foundation/ReadableText.h"
#include "foundation/TaskHandle.h"
#include "living/LivingWorldsController.h"
#include "worlds/WorldLibrary.h"
#include "worlds/WorldThumbnailView.h"
#include "worlds/WorldsController.h"
#include "worlds/WorldsGridView.h"

#include <QContextMenuEvent>
#include <QIcon>
#include <QMenu>
#include <QPainter>
#include <QPushButton>

#include <cmath>

namespace brivel {

namespace {

constexpr double cardPictureAspect = 1.6;
constexpr int cardNameGap = 6;
// Room for the name's scrim: beside the text at the card's edges, a pixel below it.
constexpr int cardNameInset = 4;
constexpr int cardNameScrimOverhang = 1;
constexpr int cardCornerInset = 6;

QFont cardCalloutFont(const QFont &base)
{
    QFont font = base;
    font.setPixelSize(12);
    return font;
}

QCoro::Task<> applyFromCard(QPointer<WorldsController> worlds, QString id)
{
    // The answer is not used: a removed world or a lost painting is the controller's business.
    if (worlds)
        co_await worlds->applyWorld(std::move(id));
}

QCoro::Task<> bringToLifeFromCard(QPointer<WorldsController> worlds, QPointer<WorldsGridView> grid,
                                  World world)
{
    if (!worlds)
        co_return;
    QCoro::Task<std::optional<QString>> run = worlds->bringToLife(std::move(world));
    const std::optional<QString> reply = co_await std::move(run);
    // No answer clears an earlier notice.
    if (grid)
        grid->setNotice(reply);
}

QCoro::Task<> paintFolderPicturesFromCard(WorldCardSeams::PaintFolderPictures action,
                                          ThemeRecipe recipe, QPointer<ThemeShowing> themes)
{
    if (!themes)
        co_return;
    auto prompter = std::make_shared<AlertConfirmationPrompter>(lcSafety());
    QCoro::Task<> painting = action(std::move(recipe), std::move(prompter), themes.data());
    co_await std::move(painting);
}

/// A menu item that runs `handler`, its title shown as written.
ClosureMenuItem *cardMenuItem(const QString &title, QMenu &menu, std::function<void()> handler)
{
    auto *item = new ClosureMenuItem(title, {}, std::move(handler), &menu);
    menu.addAction(item);
    return item;
}

} // namespace

WorldCard::WorldCard(World world, WorldsController *worlds, WorldsGridView *grid,
                     WorldCardSeams seams, QWidget *parent)
    : QAbstractButton(parent)
    , m_world(std::move(world))
    , m_worlds(worlds)
    , m_grid(grid)
    , m_seams(std::move(seams))
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    m_thumbnail = new WorldThumbnailView(m_world, worlds, true, this);
    connect(this, &QAbstractButton::clicked, this, &WorldCard::startApply);
    setWorld(m_world);
}

WorldCard::~WorldCard() = default;

void WorldCard::setWorld(const World &world)
{
    m_world = world;
    m_thumbnail->setWorld(world);
    setAccessibleName(world.name);
    setToolTip(plainToolTip(world.wish.value_or(world.name)));
    refreshLivingControl();
    update();
}

bool WorldCard::canLive() const
{
    // Worlds without painted art are never offered living controls.
    return m_worlds && m_worlds->living() && !m_world.isColorsOnly();
}

bool WorldCard::clipsCanBeMade() const
{
    const auto &available = m_worlds->living()->parts().videoAvailable;
    return available && available();
}

void WorldCard::refreshLivingControl()
{
    LivingControl kind = LivingControl::None;
    bool animated = false;
    LivingWorldsController *living = m_worlds ? m_worlds->living() : nullptr;
    if (canLive()) {
        if (const std::optional<LivingManifest> manifest = living->manifestForWorld(m_world)) {
            if (m_seams.livingCardToggle) {
                kind = LivingControl::Toggle;
                animated = manifest->isEnabled;
            }
        } else if (clipsCanBeMade()) {
            kind = LivingControl::BringToLife;
        }
    }

    const bool same = kind == m_livingKind
                      && (kind != LivingControl::Toggle || animated == m_livingToggleValue);
    if (!same) {
        if (m_livingControl) {
            // The control may be the one whose click led here.
            m_livingControl->hide();
            m_livingControl->deleteLater();
        }
        m_livingControl = nullptr;
        m_livingKind = kind;
        m_livingToggleValue = animated;
        if (kind == LivingControl::Toggle) {
            m_livingControl = m_seams.livingCardToggle(*living, m_world, animated, this);
        } else if (kind == LivingControl::BringToLife) {
            auto *button = new QPushButton(QIcon(QStringLiteral(":/icons/sparkles.svg")),
                                           QStringLiteral("Bring to Life\u2026"), this);
            QFont small = button->font();
            small.setPixelSize(11);
            button->setFont(small);
            button->setIconSize(QSize(11, 11));
            button->setAutoDefault(false);
            button->setFocusPolicy(Qt::TabFocus);
            // The prominent style: filled with the accent colour.
            QPalette prominent = button->palette();
            prominent.setColor(QPalette::Button, prominent.color(QPalette::Highlight));
            prominent.setColor(QPalette::ButtonText, prominent.color(QPalette::HighlightedText));
            button->setPalette(prominent);
            connect(button, &QPushButton::clicked, this, &WorldCard::startBringToLife);
            m_livingControl = button;
        }
        if (m_livingControl) {
            m_livingControl->show();
            placeChildren();
        }
    }
    // One clip at a time from the card: the menu item has no such guard.
    if (m_livingKind == LivingControl::BringToLife && m_livingControl)
        m_livingControl->setEnabled(!living->isMaking());
}

void WorldCard::startApply() const
{
    TaskHandle<void>::start(
        [worlds = m_worlds, id = m_world.id](CancelToken) { return applyFromCard(worlds, id); });
}

void WorldCard::startBringToLife() const
{
    TaskHandle<void>::start([worlds = m_worlds, grid = m_grid, world = m_world](CancelToken) {
        return bringToLifeFromCard(worlds, grid, world);
    });
}

void WorldCard::fillMenu(QMenu &menu)
{
    menu.clear();
    if (!m_worlds)
        return;
    const World world = m_world;
    const QPointer<WorldsController> worlds = m_worlds;
    const QPointer<WorldsGridView> grid = m_grid;

    cardMenuItem(QStringLiteral("Apply"), menu, [worlds, id = world.id] {
        TaskHandle<void>::start([worlds, id](CancelToken) { return applyFromCard(worlds, id); });
    });
    cardMenuItem(QStringLiteral("Rename\u2026"), menu, [grid, world] {
        if (grid)
            grid->beginRename(world);
    });
    cardMenuItem(world.isFavorite ? QStringLiteral("Unfavorite") : QStringLiteral("Favorite"), menu,
                 [worlds, world] {
                     if (!worlds)
                         return;
                     // The opposite of what the card showed, not of what is stored now.
                     std::optional<World> stored = worlds->library()->worldForID(world.id);
                     if (!stored)
                         return;
                     stored->isFavorite = !world.isFavorite;
                     worlds->library()->saveWorld(*stored);
                 });

    const QPointer<ThemeShowing> themes = m_worlds->themes();
    if (themes && themes->customization()) {
        const auto customize = [themes, recipe = world.recipe] {
            if (themes)
                themes->customizeWorld(recipe);
        };
        cardMenuItem(QStringLiteral("Customize This World\u2026"), menu, customize);
    }
    if (m_seams.paintFolderPicturesAction && themes
        && themes->canPaintFolderPictures(world.recipe)) {
        cardMenuItem(QStringLiteral("Paint Folder Pictures\u2026"), menu,
                     [action = m_seams.paintFolderPicturesAction, themes, recipe = world.recipe] {
                         TaskHandle<void>::start([action, themes, recipe](CancelToken) {
                             return paintFolderPicturesFromCard(action, recipe, themes);
                         });
                     });
    }

    if (canLive()) {
        const QPointer<LivingWorldsController> living = m_worlds->living();
        if (const std::optional<LivingManifest> manifest = living->manifestForWorld(world)) {
            menu.addSeparator();
            const bool animated = manifest->isEnabled;
            const auto toggle = [living, world, animated] {
                if (living)
                    living->setLiving(world, !animated);
            };
            ClosureMenuItem *item = cardMenuItem(QStringLiteral("Animated"), menu, toggle);
            item->setCheckable(true);
            item->setChecked(animated);
        } else if (clipsCanBeMade()) {
            menu.addSeparator();
            cardMenuItem(QStringLiteral("Bring to Life\u2026"), menu, [worlds, grid, world] {
                TaskHandle<void>::start([worlds, grid, world](CancelToken) {
                    return bringToLifeFromCard(worlds, grid, world);
                });
            });
        }
    }

    menu.addSeparator();
    cardMenuItem(QStringLiteral("Delete\u2026"), menu, [grid, world] {
        if (grid)
            grid->beginDelete(world);
    });
}

int WorldCard::heightFor(int width, const QFont &font)
{
    const double nameHeight = QFontMetricsF(cardCalloutFont(font)).height();
    return int(std::ceil(std::lround(width / cardPictureAspect) + cardNameGap + nameHeight
                         + cardNameScrimOverhang));
}

QString WorldCard::shownName(const QString &name, const QFont &font, double width)
{
    // Worlds of one wish share their first words ("Quiet Lighthouse Rocky North Shore" and its
    // refinement "… 2"): cut at the end they would read the same.
    return QFontMetricsF(font).elidedText(name, Qt::ElideMiddle, width);
}

QSize WorldCard::sizeHint() const
{
    return {240, heightFor(240, font())};
}

void WorldCard::placeChildren()
{
    const int pictureHeight = m_thumbnail->heightForWidth(width());
    m_thumbnail->setGeometry(0, 0, width(), pictureHeight);
    if (m_livingControl) {
        const QSize size = m_livingControl->sizeHint();
        m_livingControl->setGeometry(width() - cardCornerInset - size.width(),
                                     pictureHeight - cardCornerInset - size.height(), size.width(),
                                     size.height());
        m_livingControl->raise();
    }
}

void WorldCard::resizeEvent(QResizeEvent *event)
{
    QAbstractButton::resizeEvent(event);
    placeChildren();
}

void WorldCard::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QFont callout = cardCalloutFont(font());
    const QFontMetricsF metrics(callout);
    painter.setFont(callout);
    // The focus shows in the name: the picture covers the rest of the card. The name keeps a
    // scrim of its own, so it reads on whatever the window paints behind the grid.
    const QColor ink = ReadableText::textColourOn(
        palette().color(QPalette::Window),
        palette().color(hasFocus() ? QPalette::Highlight : QPalette::WindowText));
    const QRectF nameRect(cardNameInset, m_thumbnail->height() + cardNameGap,
                          width() - 2 * cardNameInset, metrics.height());
    ReadableText::drawOverAnything(painter, nameRect,
                                   Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                                   shownName(m_world.name, callout, nameRect.width()), ink);
}

void WorldCard::contextMenuEvent(QContextMenuEvent *event)
{
    auto *menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    fillMenu(*menu);
    menu->popup(event->globalPos());
}

} // namespace brivel
