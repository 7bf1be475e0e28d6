// SPDX-License-Identifier: MIT
#pragma once

#include "dock/shelf/DockShelfRaster.h"
#include "dock/view/DockDragReorder.h"
#include "dock/view/DockMagnification.h"
#include "dock/view/DockView.h"
#include "foundation/DampedSpring.h"
#include "platform/screens/EdgeInsets.h"
#include "platform/living/LivingSystemState.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QHash>
#include <QPainter>
#include <QPointer>
#include <QRegion>
#include <QSet>
#include <QTimer>
#include <QTransform>
#include <QWidget>

#include <chrono>
#include <memory>
#include <optional>

namespace brivel {

class Clock;
class DockBadgeBoard;
struct DesktopStyle;
class DockLightBehaviors;
class DockModel;
class DockPresentation;
class DockTileState;
class Sleeper;

/// The Dock's canvas: one widget that draws the whole Dock (the shelf, the separator and every
/// tile) from a retained row layout built from the Dock model, against the Dock's screen edge of
/// the widget. It stores the tile frames into the model, reports the row's frame and the pointer
/// to the presentation, the reserved insets' changes to the model, magnifies under the pointer,
/// reorders by dragging a tile, and slides or fades the Dock as the presentation shows or hides
/// it. Each tile keeps a DockTileState while it stays in its section. Animations run on the
/// injected clock. Main thread; `model`, `presentation`, `clock` and `sleeper` must outlive it.
///
/// Repaints are paced to the screen's refresh rate: pointer moves and animations change the state
/// at once and ask for the next frame, which repaints only the tiles whose size, place, label or
/// animation changed (with the shelf under them); nothing repaints while nothing moves.
class DockRootView final : public QWidget
{
    Q_OBJECT
public:
    static constexpr DampedSpring::Parameters rowSpring{0.5, 0.85};
    static constexpr DampedSpring::Parameters showSpring{0.22, 0.85};
    static constexpr std::chrono::milliseconds reducedFadeDuration{150};

    DockRootView(DockModel &model, DockPresentation &presentation, Clock &clock, Sleeper &sleeper,
                 QWidget *parent = nullptr);
    ~DockRootView() override;

    /// The tile whose label shows without hover (a preview's choice); none by default.
    void setLabelPreviewID(const std::optional<QString> &id);
    /// The system's reduce-motion setting; off by default.
    void setReduceMotion(bool reduceMotion);
    bool reduceMotion() const { return m_reduceMotion; }
    /// What the system says about motion and power; in Low Power Mode the lights stand still.
    void setSystemState(const LivingSystemState &state);
    const LivingSystemState &systemState() const { return m_system; }
    /// The behaviours of the lights drawn by the last `render`, by the light's object key.
    const DockLightBehaviors &lightBehaviors() const { return *m_lightBehaviors; }
    /// Reads the model and lays the row out in the widget's current size now, also while hidden
    /// (a hidden widget gets its resize event only when shown).
    void refresh();

    /// The row's inputs, environment and layout as last built (widget coordinates).
    const DockView::Inputs &inputs() const { return m_inputs; }
    const DockView::RenderContext &renderContext() const { return m_context; }
    const DockView::Layout &rowLayout() const { return m_layout; }
    /// The drag and pointer state of the row.
    const std::optional<DockDrag> &drag() const { return m_drag.drag(); }
    const DockHover &hover() const { return m_hover; }
    /// Where the tile is drawn now: its frame, moved by the spring still carrying it there; the
    /// null rectangle for a tile not shown.
    QRectF drawnFrame(const QString &tileId) const;
    /// The magnification factor of a tile now.
    double magnification(const QString &tileId) const;
    /// The tile state kept for `tileId` in `section`; null when the tile is not shown.
    DockTileState *tileState(DockView::Section section, const QString &tileId) const;

    /// How the Dock stands now: its offset toward the screen edge and its opacity.
    struct Placement
    {
        QPointF offset;
        double opacity = 1;
        friend bool operator==(const Placement &, const Placement &) = default;
    };
    Placement placement() const;
    /// Where the Dock rests when shown or hidden: shown at no offset and opaque; hidden
    /// transparent, slid off by `bandThickness` toward the edge when it slides without reduce
    /// motion.
    static Placement restingPlacement(bool shown, bool reduceMotion, bool slides,
                                      DockOrientation orientation, double bandThickness);
    /// The magnified size the row gets: none under reduce motion, without size settings or when
    /// the settings do not magnify.
    static std::optional<double> magnifiedSize(const DockModel &model, bool reduceMotion);
    /// The padding between the row and the screen edge: the showcase edge pad, else 0.04 t
    /// without a band size and 0 with one.
    static double edgePadding(const DockMetrics &metrics, const std::optional<QSizeF> &bandSize);
    /// The row's top-left corner for a row of `rowSize` in `area`, against the Dock's edge
    /// beyond `edgePadding` and centred along it.
    static QPointF rowOrigin(const QSizeF &area, const QSizeF &rowSize, DockOrientation orientation,
                             double edgePadding);

    /// Draws the Dock as it stands now into `painter` (widget coordinates): the shelf, the
    /// separator, the spills of the lit objects (below a bottom Dock's tiles) and the tiles.
    /// With an `area`, only the tiles that reach into it are drawn (the caller clips to it).
    void render(QPainter &painter, const QRegion &area = {});
    /// Where the last `render` drew (widget coordinates): the shelf, the tiles with their badges
    /// and labels, and the shadows around the shelf and labels; empty while the Dock is hidden.
    /// Without shadows it keeps to the mostly opaque parts: the shelf, the icon squares and the
    /// labels.
    const QRegion &drawnRegion() const { return m_drawnRegion; }
    /// Whether the drawn region takes in the soft and translucent parts; on by default. Without
    /// a compositor they cannot blend with what lies below and would show as dark seams.
    /// A change draws the whole Dock again and tells its new region.
    void setRegionIncludesShadows(bool includes);

    /// The pointer moved to `point` (widget coordinates) with no button down; also what a mouse
    /// move event does. Exposed for the benchmark.
    void pointerMoved(const QPointF &point);
    /// Keeps the label of the tile `tileId` hidden while `held` (its stack or its menu is open).
    /// Let go while the pointer is on the tile, the label shows again only once the pointer has
    /// left the tile and come back.
    void setLabelHeld(const QString &tileId, bool held);

Q_SIGNALS:
    /// The drawn region differs from the one last reported; told when a frame asks for its
    /// paint, ahead of it, and after a paint that drew another. The room kept above the shelf
    /// for magnified tiles and labels is mostly empty: the Dock's window shapes itself to this,
    /// so that room neither takes clicks nor shows black without a compositor.
    void drawnRegionChanged(const QRegion &region);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    /// How tiles reach new places: at once with every running motion stopped (`Snap`), at once
    /// while running motions go on (`Follow`), or on the row's spring from where they are drawn.
    enum class Animation {
        Snap,
        Follow,
        Spring
    };

    /// Reads the model anew; `animation` says how the tiles move to their new places, none: by
    /// what changed (the tile size, flags or edge snap, the tiles spring, anything else follows).
    void rebuild(std::optional<Animation> animation);
    /// Lays the row out again from the current inputs and drag.
    void relayout(Animation animation);
    void updateTileStates();
    void reportFrames();
    void reportShelfFrame();
    void reportReservedInsets();
    void pointerLeft();
    void setPointerInside(bool inside);
    void presentationChanged();
    void scheduleFrames();
    bool isAnimating() const;
    /// Asks for the next frame: at once when the last one is a frame's time ago, else when it is.
    void requestFrame();
    /// Asks for the next frame `interval` after the last one, or sooner where one is asked for.
    void scheduleFrame(std::chrono::nanoseconds interval);
    /// The time from one frame of the running animations to the next: a frame's, or where only
    /// lights move, as long as the fastest of them takes to change by an opacity step.
    std::chrono::nanoseconds animationInterval(const QDateTime &now) const;
    /// The next frame repaints the whole Dock.
    void requestFullFrame();
    /// One frame: repaints what changed since the last paint, and asks for the next while
    /// something moves.
    void flushFrame();
    /// How near its target the show spring is as good as there: no visible change is left.
    double shownTolerance() const;
    /// Whether the coming frames repaint everything: the Dock sliding or fading, tiles moving to
    /// new places on their springs. Moving lights repaint only what they light.
    bool needsFullFrames(const QDateTime &now) const;
    std::chrono::nanoseconds frameInterval() const;

    /// A tile as the row draws it now: its state key, view, where and at which factor.
    struct FrameTile
    {
        QString key;
        const DockView::Cell *cell = nullptr;
        DockTileView view;
        QRectF rect;
        double factor = 1;
    };
    /// Every tile of the row as drawn now, in layout order.
    QList<FrameTile> frameTiles(const QDateTime &now) const;
    /// The part of the widget a tile's drawing may reach (its shadows, badge and label tag),
    /// before the Dock's placement offset.
    QRect tileArea(const FrameTile &tile) const;
    /// The strip of the widget across the Dock that `area` spans along it.
    QRect acrossDock(const QRect &area) const;
    QString stateKey(DockView::Section section, const QString &tileId) const;
    QPointF toWindow() const;
    QPointF springOffset(const QString &tileId, const QDateTime &now) const;
    /// Where a paint draws: from the row's coordinates to the device's pixels, at which display
    /// scale, with which render hints.
    struct PaintTarget
    {
        QTransform device;
        double ratio = 1;
        QPainter::RenderHints hints;
        static PaintTarget of(const QPainter &painter);
    };
    /// The target of the widget's next paint, as render sets its painter up.
    PaintTarget nextPaintTarget() const;
    /// The region the Dock draws with `tiles` as they stand, before the placement offset: the
    /// shelf, the tiles and their label tags (see drawnRegion). `shapes` receives the pixels
    /// found of the tiles shaped by them, by state key.
    QRegion frameRegion(const QList<FrameTile> &tiles, const PaintTarget &target,
                        QHash<QString, QRegion> *shapes, bool ahead = false);
    /// Tells the region the coming paint draws with `tiles` before it draws, when it differs
    /// from the one told last.
    void reportRegionAhead(const QList<FrameTile> &tiles);
    /// Whether `tile` stands as it was last drawn in full, and nothing told of a change since.
    bool isDrawnAsIs(const FrameTile &tile) const;
    /// The pixels of `tile` (tileShape), found again only when it changed since they were last
    /// found. A frame's region is found before its paint (`ahead`) and again by the paint, which
    /// takes the pixels found ahead of a changed tile when nothing changed it since.
    QRegion shapeOf(const FrameTile &tile, const PaintTarget &target, bool ahead);
    /// The opacity of the light of the tile's object in the frame being drawn; none unlit.
    std::optional<double> lightOf(const FrameTile &tile) const;
    /// The tile as drawn under the labels, which go over every tile: without its own.
    static DockTileView withoutLabel(DockTileView view);

    /// Room for the label tag's shadow (radius 4) on every side of its raster.
    static constexpr double labelMargin = 8;
    struct LabelRaster;
    /// The raster of a label tag, made now when missing; kept while the text, style and display
    /// scale stay.
    LabelRaster &labelRaster(const QString &text, const QSizeF &size, double ratio);
    /// Where the raster of the tag at `rect` goes: its corner on whole device pixels.
    static QPointF labelCorner(const QTransform &device, const QRectF &rect);
    /// Draws a tile's label tag at `rect`, snapped to whole device pixels, from its raster.
    void paintLabel(QPainter &painter, const QString &text, const QRectF &rect);
    /// The tag's own pixels at least half opaque where `paintLabel` draws it, its shadow aside.
    QRegion labelCapsule(const PaintTarget &target, const QString &text, const QRectF &rect);
    /// Draws the shelf from a raster kept until the shelf, its place or the display scale
    /// changes.
    void paintShelf(QPainter &painter, const DockShelfView &shelf, const QRectF &rect);
    /// Starts drawing the shelf's picture for the current layout and style on the pool.
    void prepareShelf();
    /// Draws the tile of state `key` as `view` stands at `rect`. A magnified tile whose content
    /// stands still is drawn from a picture of its content made at the nearest larger of a few
    /// magnifications and scaled down to its own, so that a sweep does not redraw every
    /// gradient, stroke and glow of the tiles under the pointer at every frame.
    void paintTile(QPainter &painter, const QString &key, const DockTileView &view,
                   const QRectF &rect);
    struct ContentRaster;
    /// A picture of a tile's content and where it goes (painter coordinates).
    struct ContentDraw
    {
        ContentRaster *raster = nullptr;
        QRectF target;
    };
    /// The picture `paintTile` draws the tile of state `key` from, made now when missing; none
    /// when the tile is drawn as it is (its content moves, or it is magnified beyond the
    /// pictures).
    std::optional<ContentDraw> contentDraw(const PaintTarget &target, const QString &key,
                                           const DockTileView &view,
                                           const DockTileView::Layout &parts);
    /// The pixels at least half opaque that `paintTile` draws inside `area` (points).
    QRegion tileShape(const PaintTarget &target, const QString &key, const DockTileView &view,
                      const QRectF &rect, const QRect &area);
    /// Drops the pictures of the tiles' content and the shapes found of them: what they show
    /// changed (a painted object, a badge, a light).
    void forgetContentRasters();
    // The look of each tile's light, in the row's order: what the tiles draw of the lights.
    QList<std::optional<DockLightLook>> tileLightLooks() const;

    /// Brings the lights' behaviours in line with the spots of this frame's tiles and reads
    /// their opacities at `now`.
    void updateLights(const QMap<QString, DockLightSpot> &spots, const QDateTime &now);

    QPointer<DockModel> m_model;
    DockPresentation &m_presentation;
    Clock &m_clock;
    Sleeper &m_sleeper;
    std::optional<QString> m_labelPreviewID;
    bool m_reduceMotion = false;

    DockView::Inputs m_inputs;
    DockView::RenderContext m_context;
    std::unique_ptr<DesktopStyle> m_style; // the context's style, copied at each rebuild
    DockView::Layout m_layout;
    QHash<QString, ThemedIcon> m_icons; // by tile id, resolved at each rebuild
    DockTileFramesKey m_frames;         // the frames last reported
    std::optional<std::optional<EdgeInsets>> m_reservedInsets; // none before the first read

    DockHover m_hover;
    bool m_pointerInside = false;
    QSet<QString> m_heldLabels;  // tile ids whose stack or menu is open
    QSet<QString> m_quietLabels; // tile ids let go under the pointer: no label until it leaves
    DockDragReorder m_drag;
    bool m_endingDrag = false;
    struct Press
    {
        DockView::Cell cell;
        QPointF start;
        bool dragging = false;
    };
    std::optional<Press> m_press;

    struct CellMotion
    {
        DampedSpring x;
        DampedSpring y;
    };
    QHash<QString, CellMotion> m_cellMotion;  // by tile id: the drawn place's offset from the slot
    QHash<QString, DockTileState *> m_states; // by section and tile id; owned as children

    DockShelfRasterCache m_shelfRaster;
    struct LabelRaster
    {
        QString text;
        DockStyle style;
        QSizeF size;
        double ratio = 0;
        QImage image;
        // The tag without its shadow, in points from the raster's corner, by the fraction of a
        // point the corner falls on; found once asked.
        QList<std::pair<QPointF, QRegion>> capsules;
    };
    QList<LabelRaster> m_labelRasters; // the labels shown lately, newest first
    struct ContentRaster
    {
        double scale = 0;            // the magnification it was drawn at
        double ratio = 0;            // the display scale it was drawn for
        std::optional<double> light; // the opacity of the tile's light it was drawn with
        QPointF phase;               // unmagnified: where its corner falls within a device pixel
        QPointF corner; // magnified: its top-left corner from the scale origin, unmagnified
        QImage image;
        std::optional<QRegion> shape; // its pixels at least half opaque, in its pixels; once asked
    };
    // By state key; kept while the pointer magnifies the row, dropped once the row is at rest.
    QHash<QString, QList<ContentRaster>> m_contentRasters;
    QRegion m_drawnRegion;
    bool m_regionIncludesShadows = true;

    // What the last paints drew, to repaint only what changes: each tile as last drawn in full
    // (a tile drawn only in part keeps its former record), and the light spills.
    struct DrawnTile
    {
        QRectF rect;
        double factor = 1;
        bool hovering = false;
        QRect area;
        std::optional<QRegion> shape; // its pixels, when the region is shaped by them
        std::optional<double> light;  // the opacity its object's light was drawn at
    };
    QHash<QString, DrawnTile> m_drawnTiles; // by state key
    // Each shaped tile's pixels as last found, drawn or not, with the size, place, hover and
    // light they were found at; valid as a drawn tile's shape is (isDrawnAsIs).
    struct FoundShape
    {
        QRectF rect;
        double factor = 1;
        bool hovering = false;
        std::optional<double> light;
        QRegion shape;
    };
    QHash<QString, FoundShape> m_foundShapes; // by state key
    // The pixels of the tiles that changed since they were drawn (a painting glow moving at
    // every step), found for the region told ahead of a paint, for that paint alone: the tile is
    // drawn the same twice unless its state told of a change in between, or the row was laid
    // out or restyled, which let them go.
    struct AheadShape
    {
        FoundShape found;
        QTransform device;
        double ratio = 1;
        QPainter::RenderHints hints;
    };
    QHash<QString, AheadShape> m_aheadShapes;                     // by state key
    QList<std::pair<QRect, std::optional<double>>> m_drawnSpills; // frame and opacity
    QSet<QString> m_changedTiles;   // states that told of a change since their tile was drawn
    QSet<QString> m_animatingTiles; // states animating at the last frame
    bool m_fullFramePending = false;
    bool m_fullFramesRunning = false; // the last frame was whole because something moved
    QElapsedTimer m_sinceFrame;
    QRegion m_reportedRegion;

    LivingSystemState m_system;
    std::unique_ptr<DockLightBehaviors> m_lightBehaviors;
    QHash<QString, double> m_lightOpacities; // the lights' opacities of the frame being drawn
    QMetaObject::Connection m_lightsChanged;
    const DockLightProviding *m_watchedLights = nullptr;
    QList<std::optional<DockLightLook>> m_tileLightLooks; // as the tiles were last given them
    QMetaObject::Connection m_badgesChanged;
    const DockBadgeBoard *m_watchedBadges = nullptr;

    DampedSpring m_shown;                 // 1 shown, 0 hidden
    std::optional<QDateTime> m_fadeStart; // a reduce-motion fade toward `m_shown`'s target
    double m_fadeFrom = 1;
    QTimer m_frameTimer;
};

} // namespace brivel
