// SPDX-License-Identifier: MIT
#pragma once

#include "desktop/items/DesktopGridLayout.h"
#include "userfiles/DesktopItem.h"
#include "desktop/layer/DesktopRenameField.h"
#include "look/DesktopStyle.h"
#include "folders/SceneFolderIconView.h"
#include "foundation/Clock.h"
#include "look/ThemedIcon.h"

#include <QElapsedTimer>
#include <QHash>
#include <QList>
#include <QPixmap>
#include <QPointer>
#include <QSet>
#include <QTimer>
#include <QUrl>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QDrag;
class QMenu;

namespace brivel {

class AppIconPaintingTransition;
class AppSymbolActivity;
class DesktopIconInteracting;

/// The Desktop items' icons on the world's grid, drawn by this one view: one icon per placed
/// item in its cell, surplus items piled on the grid's overflow slot (none without one), icons
/// gliding to a changed cell. Each icon is the item's picture at the style's icon size with its
/// shadow and cloud badge, the name (below, hidden, on hover, or floating below the icon and over
/// every other icon), the selection highlight and, while its object is being painted, the glow
/// (AppIconPaintingFrame). Only the icons on screen are drawn, taken from their pictures cached
/// at the size shown (icons that look alike share one), and only they are hit-tested; of a pile
/// the top `kPileDepthDrawn` and its selected items are drawn, later items over earlier ones.
/// The icons' pictures are asked for once an icon comes on screen: the first `kPreparedAtOnce`
/// at once, the rest a slice of the event loop's turn at a time, so thousands of new icons never
/// hold the loop up; an icon shows from the moment it has its picture, and one on screen whose
/// content or style changed keeps its former picture until then (one coming back on screen
/// waits for its own rather than fading from the look it left with). Pictures are drawn in those
/// slices at whole device pixels, so a paint only copies them and an icon that moves keeps its
/// own; a glide's frames only move what is drawn. A content of more than `kLaidOutAtOnce` items
/// is laid out without holding the loop up either: its cells are placed on a worker thread, its
/// icons' records built `kBuildSliceMs` a turn, while the former content stays shown and answers;
/// then the new one takes its place in one turn. A content given meanwhile waits for that one
/// (only the newest waits); a small one replaces it at once.
///
/// The mouse on an icon turns into the handler's actions: a press selects (Ctrl toggles, else
/// Shift extends, else replaces), a double click opens, a move of `kDragThreshold` from the press
/// drags the handler's URLs out under one image, a right click asks for the item's menu; the
/// handler is held weakly. Everything else (bare wallpaper, no handler, the icon being renamed)
/// falls through to what lies behind. Widgets exist only where one is needed: the rename field of
/// the item being renamed and the framed scene folders on screen still waiting for a picture
/// (their wash drifts on its own).
/// Screen readers read the icons on screen as a list (DesktopIconGridAccessible) and hear of
/// changes to them and to their selection while one runs.
/// Main thread.
class DesktopIconGrid final : public QWidget
{
    Q_OBJECT
public:
    /// How long an icon glides (ease in and out) to a new cell.
    static constexpr int kGlideMs = 350;
    /// The pointer rests this long on an icon before an on-hover label shows.
    static constexpr int kRevealDelayMs = 350;
    static constexpr int kLabelFadeMs = 180;
    /// The smallest square an icon takes clicks in, whatever its size.
    static constexpr double kMinimumHitSide = 44;
    /// How far (device-independent pixels) the pointer moves from the press before a drag starts.
    static constexpr double kDragThreshold = 3.0;
    /// The actions an outgoing drag offers: X drag and drop has no generic or delete.
    static constexpr Qt::DropActions kOfferedActions = Qt::CopyAction | Qt::LinkAction
                                                       | Qt::MoveAction;
    /// How many of a pile's icons are drawn (with as many of its selected ones): deeper ones lie
    /// under as many pictures and name plates and no longer show.
    static constexpr int kPileDepthDrawn = 32;
    /// How many icons coming on screen get their pictures at once; the rest follow in slices of
    /// `kPreparingSliceMs` per turn of the event loop.
    static constexpr int kPreparedAtOnce = 32;
    static constexpr int kPreparingSliceMs = 8;
    /// Contents of up to this many items are laid out at once; larger ones a slice at a time.
    static constexpr int kLaidOutAtOnce = 500;
    static constexpr int kBuildSliceMs = 8;
    /// A picture that replaces its stand-in (an icon shown waiting for its picture, e.g. a
    /// thumbnail being made, or the plain icon before the look's painted symbols are read)
    /// within this long after the icon came on screen is shown at once instead of cross-fading.
    static constexpr int kPromptPictureMs = 250;

    /// Runs a prepared drag to its end and answers what the target did; the default execs it.
    using DragRunner = std::function<Qt::DropAction(QDrag &drag, Qt::DropActions offered)>;

    struct Content
    {
        DesktopGridLayout layout;
        QList<DesktopItem> items;             // in the store's order
        QHash<QString, GridSlot> pinnedSlots; // by item name
        /// Asked only for the icons drawn, again after each setContent.
        std::function<ThemedIcon(const DesktopItem &)> icon;
        std::function<bool(const QUrl &)> isSelected;
        DesktopIconInteracting *handler = nullptr; // null: inert icons (previews)
        std::optional<QUrl> renamingURL;
        /// The same number as the last call's promises the same style, so the icons' cached
        /// pictures stay; none redraws them.
        std::optional<quint64> styleRevision;
    };

    /// The cell of every item that gets an icon, in `items` order.
    static QList<std::pair<DesktopItem, QRectF>>
    placedCells(const DesktopGridLayout &layout, const QList<DesktopItem> &items,
                const QHash<QString, GridSlot> &pinned);
    /// The items that may be drawn: all but those deep in the overflow pile (under
    /// `kPileDepthDrawn` others), a selected one excepted. What is worked out for each icon
    /// (pictures, thumbnails) is worked out for these only.
    static QList<DesktopItem> drawableItems(const DesktopGridLayout &layout,
                                            const QList<DesktopItem> &items,
                                            const QHash<QString, GridSlot> &pinned,
                                            const std::function<bool(const QUrl &)> &isSelected);
    /// An icon's frame for a cell: as wide as the cell plus one horizontal gap (the room a
    /// floating label takes) and tall enough for a floating label below the icon.
    static QRectF frameForCell(const QRectF &cell, const DesktopStyle &style);

    explicit DesktopIconGrid(QWidget *parent = nullptr);
    ~DesktopIconGrid() override;

    /// Lays the icons out again from `content` drawn in `style`. Icons whose cell changed glide
    /// there unless `animated` is false (the first layout places them at once). A large content
    /// takes effect a few turns later (`isLayingOut`).
    void setContent(const Content &content, const DesktopStyle &style, bool animated = true);
    /// Only the icons' pictures changed (a thumbnail came in): the icons on screen ask
    /// `icon` again, a slice at a time, and the others once they come on screen; nothing is laid
    /// out, so a Desktop of thousands costs no more than the icons shown.
    void setIconSource(std::function<ThemedIcon(const DesktopItem &)> icon);
    /// Only the selection changed: the icons are drawn again, nothing is laid out.
    void setSelection(const std::function<bool(const QUrl &)> &isSelected);
    /// Only the item being renamed changed (none: no rename).
    void setRenamingURL(const std::optional<QUrl> &url);
    bool reduceMotion() const { return m_reduceMotion; }
    /// Still glows and washes; passed on to the scene folders shown.
    void setReduceMotion(bool reduceMotion);
    /// The clock the painting glows fade on (must outlive the grid); null: the system clock.
    void setPaintingClock(const Clock *clock);
    /// Replaces how drags are run (tests watch them here); unset restores the default.
    void setDragRunner(DragRunner runner);

    /// The items with an icon, in the items' order.
    QList<QUrl> urls() const;
    qsizetype iconCount() const { return m_icons.size(); }
    bool hasIcon(const QUrl &url) const { return m_index.contains(url); }
    const DesktopItem *item(const QUrl &url) const;
    /// The cell each icon is in (or gliding to).
    std::optional<QRectF> cellFor(const QUrl &url) const;
    /// Where the icon's frame stands now (mid-glide too), in the grid's coordinates.
    std::optional<QRectF> frameFor(const QUrl &url) const;
    /// The icon's picture as last resolved (resolving it now if it was not yet).
    std::optional<ThemedIcon> iconOf(const QUrl &url);
    bool isSelected(const QUrl &url) const;
    bool isRenaming(const QUrl &url) const;
    /// The artwork's square, the selection highlight and the area taking clicks, in the grid's
    /// coordinates; empty for an item without an icon.
    QRectF artworkRect(const QUrl &url) const;
    QRectF highlightRect(const QUrl &url) const;
    QRectF hitRect(const QUrl &url) const;
    /// The icon's own label placement when it carries one, else the style's.
    LabelPlacement placement(const QUrl &url) const;
    /// The label's text: the display name, with " · painting…" while hovered and painting.
    QString labelText(const QUrl &url) const;
    /// The opacity the label fades to (0 or 1), and where it is now.
    double labelTargetOpacity(const QUrl &url) const;
    double labelOpacity(const QUrl &url) const;

    /// The top icon taking clicks at `point` (grid coordinates); none over bare wallpaper,
    /// without a handler, and on the icon being renamed.
    std::optional<QUrl> urlAt(const QPointF &point) const;
    const std::optional<QUrl> &hoveredURL() const { return m_hovered; }
    bool isRevealed() const { return m_revealed; }
    /// Hover in or out of an icon, as the pointer reports it.
    void setHovered(const std::optional<QUrl> &url);

    /// The icons drawn by the last layout, in drawing order.
    QList<QUrl> drawnURLs() const;
    qsizetype drawnCount() const { return m_drawn.size(); }
    /// The `position`th icon drawn; none out of range.
    std::optional<QUrl> drawnURL(qsizetype position) const;
    /// Where the icon stands in the drawing order; -1 when it is not drawn.
    qsizetype drawnIndex(const QUrl &url) const;
    bool isDrawn(const QUrl &url) const { return m_shown.contains(url); }
    /// Whether the icons take the mouse and keyboard (a live handler).
    bool isInteractive() const { return liveHandler() != nullptr; }
    /// The icon the keyboard acts on: the first selected one drawn while the grid has the focus.
    std::optional<QUrl> focusedURL() const;
    /// How many icon pictures were drawn so far: pictures are drawn ahead of the paint, one for
    /// all the icons that look alike, and kept while the icons move.
    qsizetype picturesDrawn() const { return m_picturesDrawn; }
    /// Whether icons on screen still wait for their pictures (each shows once it has it).
    bool isPreparing() const { return m_nextUnprepared < m_unprepared.size(); }
    /// Whether a content given is still being laid out (the former one is shown meanwhile).
    bool isLayingOut() const { return m_build != nullptr; }
    DesktopRenameField *renameField() const { return m_renameField; }
    /// The framed scene folder drawn as the icon's artwork while it waits for a picture; null off
    /// screen and otherwise.
    SceneFolderIconView *sceneFolder(const QUrl &url) const;
    /// Whether a fade of the icon's painting frame was still under way at its last paint.
    bool isPaintingAnimating(const QUrl &url) const;
    /// The URLs of the drag under way; empty otherwise.
    const QList<QUrl> &draggedUrls() const { return m_draggedUrls; }
    /// The item's context menu from the handler; null without an icon or a live handler.
    std::unique_ptr<QMenu> contextMenu(const QUrl &url) const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    class FloatingLabels;
    struct Build;

    struct LabelLines
    {
        QStringList lines;
        double width = 0; // the widest line
        double lineHeight = 0;
        // What they were wrapped for.
        QString text;
        double wrapWidth = -1;
        quint64 revision = 0;

        friend bool operator==(const LabelLines &, const LabelLines &) = default;
    };

    // One per item with a cell: thousands of them are made at once, so what only an icon on
    // screen needs is held apart.
    struct Icon
    {
        DesktopItem item;
        QRectF cell;
        QRectF frame; // where the icon stands once any glide is over
        std::optional<QRectF> glideFrom;
        qint64 glideStart = 0;
        bool selected = false;
        std::shared_ptr<const ThemedIcon> icon; // resolved once the icon came on screen
        bool stale = true;                      // `icon` was resolved for an earlier content
        quint64 source = 0; // the icon source `icon` was resolved from (m_sourceGeneration)
        double labelOpacity = 1;
        std::optional<double> fadeFrom;
        double fadeTo = 1;
        qint64 fadeStart = 0;
        // The wrapped name, kept while its text, width and style stay.
        mutable std::shared_ptr<LabelLines> lines;
    };

    /// What an icon's picture was drawn for: a picture drawn for the same look serves again,
    /// wherever the icon stands (it is laid down at whole device pixels).
    struct PictureLook
    {
        ThemedIcon icon;
        quint64 revision = 0;
        double ratio = 0;
        bool hasFolder = false;

        friend bool operator==(const PictureLook &, const PictureLook &) = default;
    };

    /// A picture drawn for one icon and shared by every icon that looks the same.
    struct SharedPicture
    {
        PictureLook look;
        QPixmap picture;
        double artSide = 0; // the artwork's side it was drawn at, in points
        QPoint lead;        // device pixels from the picture's corner to the artwork's
    };

    /// What an icon on screen keeps between paints.
    struct Shown
    {
        std::shared_ptr<AppIconPaintingTransition> painting;
        // When `painting` began (on the painting clock), and the picture kind it began on.
        QDateTime paintingSince;
        int beganKind = 0;
        QPointer<SceneFolderIconView> folder;
        SharedPicture picture;
        // The name on its plate, drawn once for the lines it shows.
        QPixmap label;
        QPointF labelOrigin; // its top left in the icon's frame, in whole device pixels
        std::shared_ptr<const LabelLines> labelLines;
        double labelRatio = 0;
        bool wantsPicture = false; // waits in the preparing slices for a new picture
        bool painted = false;      // drawn since it came on screen
    };

    // Geometry of one icon in its own frame's coordinates (origin at the frame's top left).
    QRectF localArtwork(const Icon &icon) const;
    QRectF localLabel(const Icon &icon) const;
    QRectF localHighlight(const Icon &icon) const;
    QRectF localHit(const Icon &icon) const;
    QRectF currentFrame(const Icon &icon) const;
    LabelPlacement placementOf(const Icon &icon) const;
    bool labelInStack(const Icon &icon) const;
    bool labelFloats(const Icon &icon) const;
    QString labelTextOf(const Icon &icon) const;
    double targetOpacityOf(const Icon &icon) const;
    const LabelLines &linesOf(const Icon &icon) const;
    const ThemedIcon &resolved(Icon &icon);
    bool isResolved(const Icon &icon) const;
    bool isShowable(const Icon &icon) const;
    DesktopIconInteracting *liveHandler() const;

    void paintIcon(QPainter &painter, qsizetype index, const QRectF &frame);
    bool drawsLabel(const Icon &icon) const;
    void paintLabel(QPainter &painter, const Icon &icon, const QRectF &frame);
    // The label's picture for `shown`, drawn again only when its lines or place changed.
    const QPixmap &labelPictureOf(const Icon &icon, Shown &shown, double ratio);
    PictureLook lookOf(const Icon &icon, const Shown &shown, double ratio) const;
    // Whether `shown` holds the picture for `look`, taking a shared one if there is one.
    bool hasPicture(const Icon &icon, Shown &shown, const PictureLook &look);
    // The icon's picture for `look`, drawn now unless it is held or shared.
    const SharedPicture &pictureOf(const Icon &icon, Shown &shown, const PictureLook &look);
    // Asks for the icon's picture in a coming slice of the event loop.
    void wantPicture(qsizetype index);

    // Icon records for a content: `addRecord` makes one per placed item, `adopt` shows them.
    void addRecord(Build &build, const DesktopItem &item, const QRectF &cell);
    void adopt(Build &build, int preparedAtOnce);
    void startBuild(std::unique_ptr<Build> build);
    void buildMore();
    // Frees a slice of the former contents' records; answers whether some are left.
    bool letGoOfRetired();
    // The icons on screen and not deep in a pile, in drawing order; notes which are buried.
    QList<qsizetype> iconsToDraw();
    void relayoutShown(int preparedAtOnce = kPreparedAtOnce);
    // A frame of the glides: what is drawn follows the icons, and so do the scene folders.
    void followGlides();
    void syncShownChildren(int preparedAtOnce);
    bool prepare(Icon &icon);
    // Prepares the first `preparedAtOnce` of the icons waiting and leaves the rest to later
    // turns; answers whether a scene folder was made.
    bool startPreparing(int preparedAtOnce);
    bool placeSceneFolder(const Icon &icon, Shown &shown);
    void prepareMore();
    void raiseOverFolders();
    void placeRenameField();
    void fadeLabel(Icon &icon);
    void updateIcon(const Icon &icon);
    void startTicking();
    void tick();
    void press(QMouseEvent *event, bool isDoubleClick);
    void startDrag(const QUrl &url, const QPointF &pressInWindow, const QPointF &nowInWindow);
    void watchActivity(const std::shared_ptr<AppSymbolActivity> &activity);
    // Tell a running screen reader what changed; nothing is done when none runs.
    void announceDrawnIcons();
    void announceSelection(const QList<QUrl> &changed);

    QList<Icon> m_icons; // in the items' order
    QHash<QUrl, qsizetype> m_index;
    QList<qsizetype> m_drawn;      // indices of the icons drawn, in drawing order
    QSet<qsizetype> m_buried;      // of those, the icons under another in a pile
    QHash<QUrl, Shown> m_shown;    // per icon on screen: its picture, glow, scene folder
    QList<qsizetype> m_unprepared; // icons on screen still to resolve, in drawing order
    qsizetype m_nextUnprepared = 0;
    QTimer m_preparing;
    QMultiHash<QString, SharedPicture> m_pictures; // by DesktopIconArtwork::itemKey
    qsizetype m_picturesDrawn = 0;
    DesktopStyle m_style;
    QColor m_labelScrim; // the plate under the names, from the label colour
    quint64 m_styleRevision = 0;
    std::optional<quint64> m_givenRevision;
    std::function<ThemedIcon(const DesktopItem &)> m_iconSource;
    quint64 m_sourceGeneration = 0; // counts the icon sources taken
    DesktopIconInteracting *m_handler = nullptr;
    std::weak_ptr<const void> m_handlerLifetime;
    std::optional<QUrl> m_renaming;
    QPointer<DesktopRenameField> m_renameField;
    FloatingLabels *m_floatingLabels = nullptr;
    bool m_reduceMotion = false;
    SystemClock m_systemClock;
    const Clock *m_paintingClock = &m_systemClock;

    std::optional<QUrl> m_hovered;
    bool m_revealed = false;
    QTimer m_revealTimer;

    QElapsedTimer m_time; // the glides' and fades' clock
    QTimer m_ticks;       // drives glides, fades and painting frames while any runs

    std::optional<QUrl> m_pressedURL;
    std::optional<QPointF> m_mouseDownLocation; // window coordinates
    QList<QUrl> m_draggedUrls;
    DragRunner m_dragRunner;
    QHash<const AppSymbolActivity *, QMetaObject::Connection> m_activities;
    QList<QUrl> m_announcedDrawn; // the icons a screen reader was last told of

    std::unique_ptr<Build> m_build;                // a large content being laid out
    std::unique_ptr<Build> m_queued;               // the newest content given meanwhile
    std::vector<std::unique_ptr<Build>> m_retired; // contents shown, with the records they replaced
    QTimer m_building;
};

} // namespace brivel
