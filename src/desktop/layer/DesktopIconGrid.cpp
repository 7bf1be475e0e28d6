// SPDX-License-Identifier: MIT
#include "desktop/layer/DesktopIconGrid.h"

#include "desktop/items/DesktopIconInteracting.h"
#include "desktop/items/DesktopNavigation.h"
#include "desktop/layer/DesktopIconArtwork.h"
#include "desktop/layer/DesktopIconGridAccessible.h"
#include "desktop/layer/DesktopRenameField.h"
#include "desktop/layer/DesktopSelectionShape.h"
#include "desktop/layer/DesktopWindowModel.h"
#include "desktop/layer/DragDiagnosticPoint.h"
#include "folders/SceneFolderIcon.h"
#include "folders/SceneFolderIconView.h"
#include "foundation/Logging.h"
#include "foundation/ReadableText.h"
#include "symbols/AppIconPaintingFrame.h"
#include "symbols/AppSymbolActivity.h"

#include <QAccessible>
#include <QContextMenuEvent>
#include <QCursor>
#include <QDrag>
#include <QEasingCurve>
#include <QFontMetricsF>
#include <QFutureWatcher>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QTextLayout>
#include <QtConcurrent>

#include <algorithm>
#include <cmath>

namespace brivel {

namespace {

/// `text` wrapped at `width` in at most `limit` lines; a longer text keeps its beginning and its
/// end, the last line elided in the middle.
void wrapDesktopIconLabel(const QString &text, const QFont &font, double width, int limit,
                          QStringList &lines, double &widest, double &lineHeight)
{
    const QFontMetricsF metrics(font);
    lineHeight = metrics.lineSpacing();
    widest = 0;
    lines.clear();
    if (text.isEmpty() || width <= 0)
        return;
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    QList<std::pair<int, int>> spans;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        spans.append({line.textStart(), line.textLength()});
    }
    layout.endLayout();
    const int kept = std::max(1, limit);
    for (int i = 0; i < spans.size() && i < kept; ++i) {
        QString line = text.mid(spans[i].first, spans[i].second).trimmed();
        if (i == kept - 1 && spans.size() > kept)
            line = metrics.elidedText(text.mid(spans[i].first).trimmed(), Qt::ElideMiddle, width);
        widest = std::max(widest, metrics.horizontalAdvance(line));
        lines.append(line);
    }
    widest = std::min(widest, width);
}

QString casedDesktopIconLabel(const QString &text, const std::optional<TextCase> &textCase)
{
    if (!textCase)
        return text;
    return *textCase == TextCase::Uppercase ? text.toUpper() : text.toLower();
}

QFont desktopIconLabelFont(const DesktopStyle &style)
{
    QFont font = style.labelFont;
    font.setLetterSpacing(QFont::AbsoluteSpacing, style.labelTracking);
    return font;
}

/// The height a frame needs for a floating label below the icon.
double desktopIconFloatingBottom(const DesktopStyle &style)
{
    return DesktopWindowModel::iconReach(style);
}

QRectF desktopIconFrame(const QRectF &cell, double gap, double floatingBottom)
{
    return QRectF(cell.x() - gap / 2, cell.y(), cell.width() + gap,
                  std::max(cell.height(), std::ceil(floatingBottom)));
}

// Qt's target actions in the operation bits the handler reads. A move the target carried out
// itself is still a move.
quint32 desktopIconDragBits(Qt::DropAction action)
{
    switch (action & Qt::ActionMask) {
    case Qt::CopyAction:
        return DesktopIconInteracting::kDragCopy;
    case Qt::LinkAction:
        return DesktopIconInteracting::kDragLink;
    case Qt::MoveAction:
        return DesktopIconInteracting::kDragMove;
    default:
        return 0;
    }
}

/// `point` moved to the nearest whole device pixel: pictures laid down there are copied, not
/// resampled, and one picture serves an icon wherever it stands.
QPointF wholeDevicePixel(const QPointF &point, double ratio)
{
    return QPointF(std::round(point.x() * ratio), std::round(point.y() * ratio)) / ratio;
}

double easedShare(qint64 elapsed, int duration, QEasingCurve::Type type)
{
    const double t = std::clamp(double(elapsed) / duration, 0.0, 1.0);
    return QEasingCurve(type).valueForProgress(t);
}

} // namespace

/// The icons' floating labels, over all the icons (and the scene folders on them) and taking no
/// clicks: a label that hangs into the row below would otherwise be hidden under the icon there.
class DesktopIconGrid::FloatingLabels final : public QWidget
{
public:
    explicit FloatingLabels(DesktopIconGrid *grid)
        : QWidget(grid)
        , m_grid(grid)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setObjectName(QStringLiteral("desktopFloatingLabels"));
    }

protected:
    void paintEvent(QPaintEvent *event) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        for (const qsizetype index : std::as_const(m_grid->m_drawn)) {
            const Icon &icon = m_grid->m_icons.at(index);
            if (!m_grid->isShowable(icon) || !m_grid->labelFloats(icon))
                continue;
            const QRectF frame = m_grid->currentFrame(icon);
            if (!event->region().intersects(frame.toAlignedRect()))
                continue;
            painter.save();
            painter.translate(frame.topLeft());
            m_grid->paintLabel(painter, icon, frame);
            painter.restore();
        }
    }

private:
    DesktopIconGrid *m_grid;
};

namespace {

/// Hands `place` each item that gets a cell, with its cell, in `items` order.
template<typename Place>
void forEachPlacedDesktopCell(const DesktopGridLayout &layout, const QList<DesktopItem> &items,
                              const QHash<QString, GridSlot> &pinned, Place &&place)
{
    QStringList names;
    names.reserve(items.size());
    for (const DesktopItem &item : items)
        names.append(item.name);
    const GridAssignment assignment = layout.place(names, pinned);
    // The icons stand exactly where selection and arrow keys look for them. The frame map keeps
    // the items' order and skips only the unplaced, so the two lists are walked together.
    const DesktopNavigation::FrameMap frames = DesktopNavigation::frames(items, assignment, layout);
    qsizetype next = 0;
    for (const DesktopItem &item : items) {
        if (next < frames.size() && frames.at(next).first == item.url)
            place(item, frames.at(next++).second);
    }
}

} // namespace

QList<std::pair<DesktopItem, QRectF>>
DesktopIconGrid::placedCells(const DesktopGridLayout &layout, const QList<DesktopItem> &items,
                             const QHash<QString, GridSlot> &pinned)
{
    QList<std::pair<DesktopItem, QRectF>> cells;
    forEachPlacedDesktopCell(layout, items, pinned,
                             [&cells](const DesktopItem &item, const QRectF &cell) {
                                 cells.append({item, cell});
                             });
    return cells;
}

QList<DesktopItem>
DesktopIconGrid::drawableItems(const DesktopGridLayout &layout, const QList<DesktopItem> &items,
                               const QHash<QString, GridSlot> &pinned,
                               const std::function<bool(const QUrl &)> &isSelected)
{
    if (items.size() <= kPileDepthDrawn)
        return items;
    QStringList names;
    names.reserve(items.size());
    for (const DesktopItem &item : items)
        names.append(item.name);
    const GridAssignment assignment = layout.place(names, pinned);
    if (assignment.overflow.size() <= kPileDepthDrawn)
        return items;
    // Later icons lie over earlier ones: the pile's last ones are on top.
    const QSet<QString> deep(assignment.overflow.cbegin(),
                             assignment.overflow.cend() - kPileDepthDrawn);
    QList<DesktopItem> drawable;
    drawable.reserve(items.size() - deep.size());
    for (const DesktopItem &item : items) {
        if (!deep.contains(item.name) || (isSelected && isSelected(item.url)))
            drawable.append(item);
    }
    return drawable;
}

QRectF DesktopIconGrid::frameForCell(const QRectF &cell, const DesktopStyle &style)
{
    return desktopIconFrame(cell, std::max(0.0, style.gridSpacing.width()),
                            desktopIconFloatingBottom(style));
}

DesktopIconGrid::DesktopIconGrid(QWidget *parent)
    : QWidget(parent)
    , m_style(DesktopStyle::standard())
    , m_floatingLabels(new FloatingLabels(this))
{
    setObjectName(QStringLiteral("desktopIconGrid"));
    DesktopIconGridAccessible::install();
    setMouseTracking(true);
    m_floatingLabels->show();
    m_time.start();
    m_revealTimer.setSingleShot(true);
    m_revealTimer.setInterval(kRevealDelayMs);
    connect(&m_revealTimer, &QTimer::timeout, this, [this] {
        m_revealed = true;
        if (m_hovered)
            fadeLabel(m_icons[m_index.value(*m_hovered)]);
    });
    // One clock for every glide, fade and painting frame, at the pace of the painting activity.
    m_ticks.setInterval(AppSymbolActivity::tickInterval);
    connect(&m_ticks, &QTimer::timeout, this, &DesktopIconGrid::tick);
    m_preparing.setSingleShot(true);
    m_preparing.setInterval(0);
    connect(&m_preparing, &QTimer::timeout, this, &DesktopIconGrid::prepareMore);
    m_building.setSingleShot(true);
    m_building.setInterval(0);
    connect(&m_building, &QTimer::timeout, this, &DesktopIconGrid::buildMore);
}

DesktopIconGrid::~DesktopIconGrid()
{
    if (m_renameField)
        m_renameField->detach();
}

// --- content ---------------------------------------------------------------------------------

/// A content on its way to the screen: its cells, then its icons' records, made against the
/// icons shown now (which stay shown and answer until `adopt`).
struct DesktopIconGrid::Build
{
    Content content;
    DesktopStyle style;
    bool animated = true;
    std::weak_ptr<const void> handlerLifetime;
    double gap = 0;
    double floatingBottom = 0;
    bool announcing = false;
    QFutureWatcher<QList<std::pair<DesktopItem, QRectF>>> placing;
    QList<std::pair<DesktopItem, QRectF>> cells;
    bool placed = false;
    qsizetype next = 0; // the next of `cells` to make a record for
    QList<Icon> icons;
    QHash<QUrl, qsizetype> index;
    QList<qsizetype> newGlides; // start when the records are shown
    bool gliding = false;
    QList<QUrl> selectionChanged;
};

void DesktopIconGrid::setContent(const Content &content, const DesktopStyle &style, bool animated)
{
    auto build = std::make_unique<Build>();
    build->content = content;
    build->style = style;
    build->animated = animated;
    if (content.handler)
        build->handlerLifetime = content.handler->lifetime();
    build->gap = std::max(0.0, style.gridSpacing.width());
    build->floatingBottom = desktopIconFloatingBottom(style);
    build->announcing = DesktopIconGridAccessible::isAnnouncing();
    if (content.items.size() > kLaidOutAtOnce) {
        // One content at a time is built, so that a burst of changes still reaches the screen.
        if (m_build)
            m_queued = std::move(build);
        else
            startBuild(std::move(build));
        return;
    }
    // A small content is laid out now and replaces any still on its way.
    m_building.stop();
    m_build.reset();
    m_queued.reset();
    m_retired.clear();
    build->icons.reserve(content.items.size()); // nearly every item gets a cell
    build->index.reserve(content.items.size());
    forEachPlacedDesktopCell(content.layout, content.items, content.pinnedSlots,
                             [this, &build](const DesktopItem &item, const QRectF &cell) {
                                 addRecord(*build, item, cell);
                             });
    adopt(*build, kPreparedAtOnce);
}

void DesktopIconGrid::startBuild(std::unique_ptr<Build> build)
{
    m_build = std::move(build);
    Build *building = m_build.get();
    // The watcher goes with the build, and its signal with it.
    connect(&building->placing, &QFutureWatcherBase::finished, this, [this, building] {
        building->cells = building->placing.result();
        building->placed = true;
        building->icons.reserve(building->cells.size());
        building->index.reserve(building->cells.size());
        m_building.start();
    });
    // The cells are pure arithmetic over values: a worker works them out.
    building->placing.setFuture(QtConcurrent::run(
        [layout = building->content.layout, items = building->content.items,
         pinned = building->content.pinnedSlots] { return placedCells(layout, items, pinned); }));
}

void DesktopIconGrid::buildMore()
{
    // The former records go alongside the next content's, each a slice of the turn.
    const bool retiring = letGoOfRetired();
    if (!m_build || !m_build->placed) {
        if (retiring)
            m_building.start();
        return;
    }
    Build &build = *m_build;
    if (build.next < build.cells.size()) {
        QElapsedTimer slice;
        slice.start();
        while (build.next < build.cells.size()) {
            const auto &[item, cell] = build.cells.at(build.next++);
            addRecord(build, item, cell);
            // The clock is read every few records: reading it costs as much as one.
            if (build.next % 32 == 0 && slice.elapsed() >= kBuildSliceMs)
                break;
        }
        m_building.start(); // shown in a turn of its own
        return;
    }
    std::unique_ptr<Build> done = std::move(m_build);
    // The pictures follow a slice at a time, as the turn has laid out thousands of icons.
    adopt(*done, 0);
    // The former records, handed to the build, go a slice at a time in later turns: freeing
    // thousands of them takes tens of milliseconds.
    m_retired.push_back(std::move(done));
    m_building.start();
    if (m_queued)
        startBuild(std::move(m_queued));
}

bool DesktopIconGrid::letGoOfRetired()
{
    // What the build shares with the content shown (its items, its cells) costs little to let
    // go of; the records it replaced and their index are freed a few hundred a time.
    constexpr qsizetype kChunk = 256;
    QElapsedTimer slice;
    slice.start();
    while (!m_retired.empty() && slice.elapsed() < kBuildSliceMs) {
        Build &old = *m_retired.front();
        if (!old.icons.isEmpty()) {
            old.icons.resize(std::max<qsizetype>(0, old.icons.size() - kChunk));
        } else if (!old.index.isEmpty()) {
            auto entry = old.index.begin();
            for (qsizetype n = 0; n < kChunk && entry != old.index.end(); ++n)
                entry = old.index.erase(entry);
        } else {
            m_retired.erase(m_retired.begin());
        }
    }
    return !m_retired.empty();
}

void DesktopIconGrid::addRecord(Build &build, const DesktopItem &item, const QRectF &cell)
{
    const QRectF frame = QRectF(
        desktopIconFrame(cell, build.gap, build.floatingBottom).toAlignedRect());
    const auto old = m_index.constFind(item.url);
    Icon icon;
    if (old != m_index.cend()) {
        icon = m_icons.at(*old); // a copy: the icon shown stays as it is until the swap
        if (icon.cell != cell) {
            icon.glideFrom.reset();
            if (build.animated && currentFrame(icon) != frame) {
                icon.glideFrom = currentFrame(icon);
                build.newGlides.append(build.icons.size());
            }
            icon.frame = frame;
        } else if (!icon.glideFrom) {
            icon.frame = frame; // metrics of the label may have changed
        }
    } else {
        icon.frame = frame;
        icon.labelOpacity = -1; // decided once its picture is known
    }
    build.index.insert(item.url, build.icons.size());
    const bool selected = build.content.isSelected && build.content.isSelected(item.url);
    if (build.announcing && old != m_index.cend() && selected != icon.selected)
        build.selectionChanged.append(item.url);
    icon.selected = selected;
    icon.item = item;
    icon.cell = cell;
    icon.stale = true; // asked again once on screen; until then it keeps its picture
    build.gliding = build.gliding || icon.glideFrom;
    build.icons.append(std::move(icon));
}

void DesktopIconGrid::adopt(Build &build, int preparedAtOnce)
{
    const Content &content = build.content;
    if (!content.styleRevision || content.styleRevision != m_givenRevision)
        ++m_styleRevision;
    m_givenRevision = content.styleRevision;
    m_style = build.style;
    m_labelScrim = ReadableText::scrimFor(m_style.labelColor.toQColor());
    m_iconSource = content.icon;
    ++m_sourceGeneration;
    // A handler gone while the content was built is not called.
    m_handler = content.handler && !build.handlerLifetime.expired() ? content.handler : nullptr;
    m_handlerLifetime = m_handler ? build.handlerLifetime : std::weak_ptr<const void>();

    const qint64 now = m_time.elapsed();
    for (const qsizetype glide : std::as_const(build.newGlides))
        build.icons[glide].glideStart = now;
    // Icons on screen that got their pictures after their records were made keep them.
    for (const qsizetype shown : std::as_const(m_drawn)) {
        const Icon &was = m_icons.at(shown);
        const auto found = build.index.constFind(was.item.url);
        if (found == build.index.cend() || build.icons.at(*found).icon || !was.icon)
            continue;
        Icon &icon = build.icons[*found];
        icon.icon = was.icon;
        icon.labelOpacity = was.labelOpacity;
        icon.fadeFrom = was.fadeFrom;
        icon.fadeTo = was.fadeTo;
        icon.fadeStart = was.fadeStart;
    }
    // The build takes the former records: whoever holds it decides when they go.
    std::swap(m_icons, build.icons);
    std::swap(m_index, build.index);
    if (m_hovered && !m_index.contains(*m_hovered))
        setHovered(std::nullopt);
    if (m_pressedURL && !m_index.contains(*m_pressedURL)) {
        m_pressedURL.reset();
        m_mouseDownLocation.reset();
    }
    setRenamingURL(content.renamingURL);
    relayoutShown(preparedAtOnce);
    announceSelection(build.selectionChanged);
    // The labels' targets may have changed with the style, the pictures or the selection.
    // A new icon shows its label as it stands; one off screen ends its fade at once.
    QList<bool> onScreen(m_icons.size(), false);
    for (const qsizetype index : std::as_const(m_drawn))
        onScreen[index] = true;
    for (qsizetype i = 0; i < m_icons.size(); ++i) {
        Icon &icon = m_icons[i];
        if (icon.labelOpacity < 0 || !onScreen.at(i)) {
            icon.fadeFrom.reset();
            icon.labelOpacity = targetOpacityOf(icon);
        } else {
            fadeLabel(icon);
        }
    }
    m_floatingLabels->setGeometry(rect()); // a grid not shown yet has had no resize event
    if (m_renameField) {
        m_renameField->setStyle(m_style);
        placeRenameField();
    }
    if (build.gliding)
        startTicking();
    update();
    m_floatingLabels->update();
}

void DesktopIconGrid::setIconSource(std::function<ThemedIcon(const DesktopItem &)> icon)
{
    // A content on its way takes the new pictures too.
    for (Build *build : {m_build.get(), m_queued.get()}) {
        if (build)
            build->content.icon = icon;
    }
    m_iconSource = std::move(icon);
    // Every icon's picture is now out of date, without a walk over them: each keeps the one it
    // shows until it is asked again, the icons on screen from now on, the others once on screen.
    ++m_sourceGeneration;
    // Every one of them is asked in the time-boxed slices: the first look of a kind of file
    // may read the icon theme.
    m_unprepared = m_drawn;
    m_nextUnprepared = 0;
    startPreparing(0);
}

void DesktopIconGrid::setSelection(const std::function<bool(const QUrl &)> &isSelected)
{
    bool drawnChanged = false;
    const bool announcing = DesktopIconGridAccessible::isAnnouncing();
    QList<QUrl> changed;
    for (Icon &icon : m_icons) {
        const bool selected = isSelected && isSelected(icon.item.url);
        if (selected == icon.selected)
            continue;
        icon.selected = selected;
        if (announcing)
            changed.append(icon.item.url);
        if (m_shown.contains(icon.item.url)) {
            fadeLabel(icon);
            updateIcon(icon);
        } else {
            icon.labelOpacity = targetOpacityOf(icon);
            drawnChanged = true; // a selected icon deep in a pile is drawn
        }
    }
    if (drawnChanged) {
        relayoutShown();
        update();
        m_floatingLabels->update();
    }
    announceSelection(changed);
    // A content on its way shows the selection as it is now.
    for (Build *build : {m_build.get(), m_queued.get()}) {
        if (!build)
            continue;
        build->content.isSelected = isSelected;
        for (Icon &icon : build->icons)
            icon.selected = isSelected && isSelected(icon.item.url);
    }
}

void DesktopIconGrid::setRenamingURL(const std::optional<QUrl> &url)
{
    for (Build *build : {m_build.get(), m_queued.get()}) {
        if (build)
            build->content.renamingURL = url;
    }
    const std::optional<QUrl> renaming = url && m_index.contains(*url) && m_handler ? url
                                                                                    : std::nullopt;
    if (renaming == m_renaming && (!renaming || m_renameField))
        return;
    const std::optional<QUrl> previous = std::exchange(m_renaming, renaming);
    // The old field may be the one asking (a Return that ends the rename): let it finish first.
    if (m_renameField) {
        m_renameField->detach();
        m_renameField->hide();
        m_renameField->deleteLater();
        m_renameField = nullptr;
    }
    if (m_renaming) {
        if (m_hovered == m_renaming)
            setHovered(std::nullopt); // the icon being renamed takes no hover
        Icon &icon = m_icons[m_index.value(*m_renaming)];
        m_renameField = new DesktopRenameField(icon.item, m_handler, m_style, this);
        connect(m_renameField, &QLineEdit::textChanged, this, &DesktopIconGrid::placeRenameField);
        placeRenameField();
        m_renameField->show();
    }
    for (const std::optional<QUrl> &changed : {previous, m_renaming}) {
        if (changed && m_index.contains(*changed)) {
            Icon &icon = m_icons[m_index.value(*changed)];
            fadeLabel(icon);
            updateIcon(icon);
        }
    }
}

void DesktopIconGrid::setReduceMotion(bool reduceMotion)
{
    if (reduceMotion == m_reduceMotion)
        return;
    m_reduceMotion = reduceMotion;
    for (const Shown &shown : std::as_const(m_shown)) {
        if (shown.folder)
            shown.folder->setReduceMotion(reduceMotion);
    }
    update();
}

void DesktopIconGrid::setPaintingClock(const Clock *clock)
{
    m_paintingClock = clock ? clock : &m_systemClock;
    for (Shown &shown : m_shown)
        shown.painting.reset(); // the fades start over on the new clock
    update();
}

void DesktopIconGrid::setDragRunner(DragRunner runner)
{
    m_dragRunner = std::move(runner);
}

// --- queries ---------------------------------------------------------------------------------

QList<QUrl> DesktopIconGrid::urls() const
{
    QList<QUrl> urls;
    urls.reserve(m_icons.size());
    for (const Icon &icon : m_icons)
        urls.append(icon.item.url);
    return urls;
}

const DesktopItem *DesktopIconGrid::item(const QUrl &url) const
{
    const auto found = m_index.constFind(url);
    return found == m_index.cend() ? nullptr : &m_icons.at(*found).item;
}

std::optional<QRectF> DesktopIconGrid::cellFor(const QUrl &url) const
{
    const auto found = m_index.constFind(url);
    return found == m_index.cend() ? std::nullopt : std::optional(m_icons.at(*found).cell);
}

std::optional<QRectF> DesktopIconGrid::frameFor(const QUrl &url) const
{
    const auto found = m_index.constFind(url);
    return found == m_index.cend() ? std::nullopt : std::optional(currentFrame(m_icons.at(*found)));
}

std::optional<ThemedIcon> DesktopIconGrid::iconOf(const QUrl &url)
{
    const auto found = m_index.constFind(url);
    return found == m_index.cend() ? std::nullopt : std::optional(resolved(m_icons[*found]));
}

bool DesktopIconGrid::isSelected(const QUrl &url) const
{
    const auto found = m_index.constFind(url);
    return found != m_index.cend() && m_icons.at(*found).selected;
}

bool DesktopIconGrid::isRenaming(const QUrl &url) const
{
    return m_renaming == url;
}

QRectF DesktopIconGrid::artworkRect(const QUrl &url) const
{
    const auto found = m_index.constFind(url);
    if (found == m_index.cend())
        return {};
    const Icon &icon = m_icons.at(*found);
    return localArtwork(icon).translated(currentFrame(icon).topLeft());
}

QRectF DesktopIconGrid::highlightRect(const QUrl &url) const
{
    const auto found = m_index.constFind(url);
    if (found == m_index.cend())
        return {};
    const Icon &icon = m_icons.at(*found);
    return localHighlight(icon).translated(currentFrame(icon).topLeft());
}

QRectF DesktopIconGrid::hitRect(const QUrl &url) const
{
    const auto found = m_index.constFind(url);
    if (found == m_index.cend())
        return {};
    const Icon &icon = m_icons.at(*found);
    return localHit(icon).translated(currentFrame(icon).topLeft());
}

LabelPlacement DesktopIconGrid::placement(const QUrl &url) const
{
    const auto found = m_index.constFind(url);
    return found == m_index.cend() ? m_style.labelPlacement : placementOf(m_icons.at(*found));
}

QString DesktopIconGrid::labelText(const QUrl &url) const
{
    const auto found = m_index.constFind(url);
    return found == m_index.cend() ? QString() : labelTextOf(m_icons.at(*found));
}

double DesktopIconGrid::labelTargetOpacity(const QUrl &url) const
{
    const auto found = m_index.constFind(url);
    return found == m_index.cend() ? 0 : targetOpacityOf(m_icons.at(*found));
}

double DesktopIconGrid::labelOpacity(const QUrl &url) const
{
    const auto found = m_index.constFind(url);
    return found == m_index.cend() ? 0 : m_icons.at(*found).labelOpacity;
}

std::optional<QUrl> DesktopIconGrid::urlAt(const QPointF &point) const
{
    if (!m_handler)
        return std::nullopt;
    // Later icons lie over earlier ones: the top one takes the click.
    for (auto it = m_drawn.crbegin(); it != m_drawn.crend(); ++it) {
        const Icon &icon = m_icons.at(*it);
        const QRectF frame = currentFrame(icon);
        if (!frame.contains(point) || m_renaming == icon.item.url)
            continue;
        if (localHit(icon).contains(point - frame.topLeft()))
            return icon.item.url;
    }
    return std::nullopt;
}

QList<QUrl> DesktopIconGrid::drawnURLs() const
{
    QList<QUrl> urls;
    urls.reserve(m_drawn.size());
    for (const qsizetype index : m_drawn)
        urls.append(m_icons.at(index).item.url);
    return urls;
}

std::optional<QUrl> DesktopIconGrid::drawnURL(qsizetype position) const
{
    if (position < 0 || position >= m_drawn.size())
        return std::nullopt;
    return m_icons.at(m_drawn.at(position)).item.url;
}

qsizetype DesktopIconGrid::drawnIndex(const QUrl &url) const
{
    const auto found = m_index.constFind(url);
    return found == m_index.cend() ? -1 : m_drawn.indexOf(*found);
}

std::optional<QUrl> DesktopIconGrid::focusedURL() const
{
    if (!hasFocus() || !isInteractive())
        return std::nullopt;
    for (const qsizetype index : m_drawn) {
        if (m_icons.at(index).selected)
            return m_icons.at(index).item.url;
    }
    return std::nullopt;
}

SceneFolderIconView *DesktopIconGrid::sceneFolder(const QUrl &url) const
{
    const auto found = m_shown.constFind(url);
    return found == m_shown.cend() ? nullptr : found->folder.data();
}

bool DesktopIconGrid::isPaintingAnimating(const QUrl &url) const
{
    const auto found = m_shown.constFind(url);
    return found != m_shown.cend() && found->painting && found->painting->isAnimating();
}

DesktopIconInteracting *DesktopIconGrid::liveHandler() const
{
    return m_handlerLifetime.expired() ? nullptr : m_handler;
}

std::unique_ptr<QMenu> DesktopIconGrid::contextMenu(const QUrl &url) const
{
    DesktopIconInteracting *target = liveHandler();
    if (url.isEmpty() || !target || !m_index.contains(url))
        return nullptr;
    return target->itemMenu(url);
}

// --- one icon's geometry ---------------------------------------------------------------------

QRectF DesktopIconGrid::currentFrame(const Icon &icon) const
{
    if (!icon.glideFrom)
        return icon.frame;
    const double t = easedShare(m_time.elapsed() - icon.glideStart, kGlideMs,
                                QEasingCurve::InOutCubic);
    const QRectF &from = *icon.glideFrom;
    const auto mix = [t](double a, double b) { return a + (b - a) * t; };
    // Whole points, as a widget's geometry would be.
    return QRectF(QRectF(mix(from.x(), icon.frame.x()), mix(from.y(), icon.frame.y()),
                         mix(from.width(), icon.frame.width()),
                         mix(from.height(), icon.frame.height()))
                      .toRect());
}

LabelPlacement DesktopIconGrid::placementOf(const Icon &icon) const
{
    return icon.icon && icon.icon->labelPlacement ? *icon.icon->labelPlacement
                                                  : m_style.labelPlacement;
}

bool DesktopIconGrid::labelInStack(const Icon &icon) const
{
    return placementOf(icon) != LabelPlacement::Hidden && !m_style.labelFloats;
}

bool DesktopIconGrid::labelFloats(const Icon &icon) const
{
    return m_style.labelFloats && m_renaming != icon.item.url
           && placementOf(icon) != LabelPlacement::Hidden;
}

QString DesktopIconGrid::labelTextOf(const Icon &icon) const
{
    if (m_hovered == icon.item.url && icon.icon && icon.icon->painting)
        return icon.item.displayName + QStringLiteral(" · painting…");
    return icon.item.displayName;
}

double DesktopIconGrid::targetOpacityOf(const Icon &icon) const
{
    const LabelPlacement where = placementOf(icon);
    if (m_renaming == icon.item.url || where == LabelPlacement::Below)
        return 1;
    const bool revealed = m_revealed && m_hovered == icon.item.url;
    if (where == LabelPlacement::Hidden || !(revealed || icon.selected))
        return 0;
    return 1;
}

QRectF DesktopIconGrid::localArtwork(const Icon &icon) const
{
    const double size = m_style.iconSize;
    return QRectF(icon.frame.width() / 2.0 - size / 2, m_style.selectionPadding, size, size);
}

QRectF DesktopIconGrid::localLabel(const Icon &icon) const
{
    const double padding = m_style.selectionPadding;
    const double gap = std::max(0.0, m_style.gridSpacing.width());
    const QRectF art = localArtwork(icon);
    const double width = icon.frame.width();
    const double height = icon.frame.height();
    if (labelFloats(icon)) {
        // Hangs below the highlight, one cell and one gap wide, over the row below if need be.
        const double top = art.bottom() + padding + m_style.labelSpacing;
        return QRectF(0, top, width, height - top);
    }
    const double cellWidth = width - gap;
    return QRectF(gap / 2 + padding, art.bottom() + m_style.labelSpacing,
                  std::max(0.0, cellWidth - 2 * padding), height);
}

const DesktopIconGrid::LabelLines &DesktopIconGrid::linesOf(const Icon &icon) const
{
    const QString text = casedDesktopIconLabel(labelTextOf(icon), m_style.labelCase);
    const double width = localLabel(icon).width();
    if (!icon.lines || icon.lines->text != text || icon.lines->wrapWidth != width
        || icon.lines->revision != m_styleRevision) {
        auto lines = std::make_shared<LabelLines>();
        wrapDesktopIconLabel(text, desktopIconLabelFont(m_style), width, m_style.labelLineLimit,
                             lines->lines, lines->width, lines->lineHeight);
        lines->text = text;
        lines->wrapWidth = width;
        lines->revision = m_styleRevision;
        icon.lines = std::move(lines);
    }
    return *icon.lines;
}

QRectF DesktopIconGrid::localHighlight(const Icon &icon) const
{
    const double padding = m_style.selectionPadding;
    const QRectF art = localArtwork(icon);
    double stackWidth = art.width();
    double stackBottom = art.bottom();
    if (m_renaming == icon.item.url && m_handler) {
        const QRectF label = localLabel(icon);
        stackWidth = std::max(stackWidth, label.width());
        stackBottom += m_style.labelSpacing + (m_renameField ? m_renameField->height() : 0);
    } else if (labelInStack(icon)) {
        const LabelLines &lines = linesOf(icon);
        stackWidth = std::max(stackWidth, lines.width);
        if (!lines.lines.isEmpty())
            stackBottom += m_style.labelSpacing + lines.lines.size() * lines.lineHeight;
    }
    return QRectF(icon.frame.width() / 2.0 - stackWidth / 2 - padding, art.top() - padding,
                  stackWidth + 2 * padding, stackBottom - art.top() + 2 * padding);
}

QRectF DesktopIconGrid::localHit(const Icon &icon) const
{
    if (placementOf(icon) == LabelPlacement::Below)
        return QRectF(localHighlight(icon).toAlignedRect());
    // Small icons keep a finger-sized target.
    const double side = std::max(m_style.iconSize, kMinimumHitSide);
    QRectF hit(0, 0, side, side);
    hit.moveCenter(localArtwork(icon).center());
    return QRectF(hit.toAlignedRect());
}

bool DesktopIconGrid::isResolved(const Icon &icon) const
{
    return icon.icon && !icon.stale && icon.source == m_sourceGeneration;
}

bool DesktopIconGrid::isShowable(const Icon &icon) const
{
    // An icon shows once it has its picture. One coming (back) on screen with a picture of an
    // earlier content waits for its own rather than showing the old one and fading from it;
    // one already shown keeps the old one until then.
    if (!icon.icon)
        return false;
    if (isResolved(icon))
        return true;
    const auto shown = m_shown.constFind(icon.item.url);
    return shown != m_shown.cend() && shown->painted;
}

const ThemedIcon &DesktopIconGrid::resolved(Icon &icon)
{
    if (!isResolved(icon)) {
        icon.icon = std::make_shared<const ThemedIcon>(m_iconSource ? m_iconSource(icon.item)
                                                                    : ThemedIcon());
        icon.stale = false;
        icon.source = m_sourceGeneration;
    }
    return *icon.icon;
}

// --- what is on screen -----------------------------------------------------------------------

QList<qsizetype> DesktopIconGrid::iconsToDraw()
{
    // Walk from the top: an icon off screen, or deep in a pile under as many others, is not
    // drawn, unless it is selected, renamed or under the pointer.
    // A grid not shown yet may not have its size yet: the layout keeps every cell on screen
    // anyway, and the pile depth still bounds what is drawn.
    const QRectF visible = isVisible() ? QRectF(rect()) : QRectF();
    QHash<QPoint, int> depth;
    QHash<QPoint, int> selectedDeep;
    QList<qsizetype> drawn;
    m_buried.clear();
    for (qsizetype i = m_icons.size() - 1; i >= 0; --i) {
        const Icon &icon = m_icons.at(i);
        const QRectF frame = currentFrame(icon);
        if (!visible.isNull() && !visible.intersects(frame))
            continue;
        const QPoint spot = frame.topLeft().toPoint();
        int &under = depth[spot];
        if (under >= kPileDepthDrawn && m_renaming != icon.item.url && m_hovered != icon.item.url) {
            // A selected icon deep in a pile shows its selection; of a pile selected whole (all
            // of a Desktop of thousands), no more than another pile's depth is drawn.
            if (!icon.selected || selectedDeep[spot]++ >= kPileDepthDrawn)
                continue;
        }
        if (under++ > 0)
            m_buried.insert(i);
        drawn.append(i);
    }
    std::reverse(drawn.begin(), drawn.end());
    return drawn;
}

void DesktopIconGrid::relayoutShown(int preparedAtOnce)
{
    m_drawn = iconsToDraw();
    syncShownChildren(preparedAtOnce);
    announceDrawnIcons();
}

void DesktopIconGrid::followGlides()
{
    QList<qsizetype> drawn = iconsToDraw();
    if (drawn != m_drawn) {
        m_drawn = std::move(drawn);
        // Icons gliding onto the screen get their pictures in the preparing slices: a frame of
        // the glide is no turn to draw dozens of pictures in.
        syncShownChildren(0);
        announceDrawnIcons();
        return;
    }
    // The same icons, elsewhere: only the scene folders' widgets follow them.
    for (auto shown = m_shown.cbegin(); shown != m_shown.cend(); ++shown) {
        if (!shown->folder)
            continue;
        const Icon &icon = m_icons.at(m_index.value(shown.key()));
        shown->folder->setGeometry(
            localArtwork(icon).translated(currentFrame(icon).topLeft()).toAlignedRect());
    }
}

void DesktopIconGrid::announceDrawnIcons()
{
    if (!DesktopIconGridAccessible::isAnnouncing()) {
        m_announcedDrawn.clear();
        return;
    }
    QList<QUrl> drawn = drawnURLs();
    if (drawn == m_announcedDrawn)
        return;
    m_announcedDrawn = std::move(drawn);
    QAccessibleEvent event(this, QAccessible::ObjectReorder);
    DesktopIconGridAccessible::announce(&event);
}

void DesktopIconGrid::announceSelection(const QList<QUrl> &changed)
{
    if (changed.isEmpty() || !DesktopIconGridAccessible::isAnnouncing())
        return;
    QAccessible::State selected;
    selected.selected = true;
    bool anyDrawn = false;
    for (const QUrl &url : changed) {
        const qsizetype position = drawnIndex(url);
        if (position < 0)
            continue; // not on screen, so not among the list's items
        anyDrawn = true;
        QAccessibleStateChangeEvent event(this, selected);
        event.setChild(int(position));
        DesktopIconGridAccessible::announce(&event);
    }
    if (anyDrawn) {
        QAccessibleEvent event(this, QAccessible::SelectionWithin);
        DesktopIconGridAccessible::announce(&event);
    }
}

void DesktopIconGrid::syncShownChildren(int preparedAtOnce)
{
    QHash<QUrl, Shown> shown;
    shown.reserve(m_drawn.size());
    m_unprepared.clear();
    m_nextUnprepared = 0;
    bool madeFolder = false;
    for (const qsizetype index : std::as_const(m_drawn)) {
        const Icon &icon = m_icons.at(index);
        Shown entry = m_shown.take(icon.item.url);
        entry.wantsPicture = false;
        if (isResolved(icon)) {
            madeFolder = placeSceneFolder(icon, entry) || madeFolder;
            // An icon that keeps its content but not its picture (a new style, a new screen)
            // gets it ahead of the paint too.
            if (!icon.icon->painting
                && !hasPicture(icon, entry, lookOf(icon, entry, devicePixelRatioF()))) {
                entry.wantsPicture = true;
                m_unprepared.append(index);
            }
        } else {
            m_unprepared.append(index);
        }
        shown.insert(icon.item.url, std::move(entry));
    }
    // Icons no longer on screen keep nothing.
    for (const Shown &gone : std::as_const(m_shown)) {
        if (gone.folder) {
            gone.folder->hide();
            gone.folder->deleteLater();
        }
    }
    m_shown = std::move(shown);
    // A picture no icon on screen uses any more, or drawn in a former style, goes.
    m_pictures.removeIf([this](const auto &entry) {
        return entry->look.revision != m_styleRevision || entry->picture.isDetached();
    });

    madeFolder = startPreparing(preparedAtOnce) || madeFolder;
    if (madeFolder)
        raiseOverFolders();
}

bool DesktopIconGrid::startPreparing(int preparedAtOnce)
{
    // A desktop of a few dozen icons is drawn complete at once; more wait for later turns.
    bool madeFolder = false;
    while (m_nextUnprepared < m_unprepared.size() && m_nextUnprepared < preparedAtOnce)
        madeFolder = prepare(m_icons[m_unprepared.at(m_nextUnprepared++)]) || madeFolder;
    if (isPreparing())
        m_preparing.start();
    return madeFolder;
}

void DesktopIconGrid::raiseOverFolders()
{
    // The names hang over the folders, and a name being edited over everything.
    m_floatingLabels->raise();
    if (m_renameField)
        m_renameField->raise();
}

void DesktopIconGrid::prepareMore()
{
    QElapsedTimer slice;
    slice.start();
    bool madeFolder = false;
    while (isPreparing() && slice.elapsed() < kPreparingSliceMs)
        madeFolder = prepare(m_icons[m_unprepared.at(m_nextUnprepared++)]) || madeFolder;
    if (isPreparing())
        m_preparing.start();
    if (madeFolder)
        raiseOverFolders();
}

bool DesktopIconGrid::prepare(Icon &icon)
{
    const bool firstLook = !icon.icon;
    const ThemedIcon &picture = resolved(icon);
    if (picture.painting)
        watchActivity(picture.painting);
    Shown &shown = m_shown[icon.item.url];
    const bool madeFolder = placeSceneFolder(icon, shown);
    // An icon never drawn shows its label as it stands; one drawn before fades to its new look.
    if (firstLook) {
        icon.fadeFrom.reset();
        icon.labelOpacity = targetOpacityOf(icon);
    } else {
        fadeLabel(icon);
    }
    // The picture and the name are drawn now, in this time-boxed slice, rather than in the
    // paint, which then only lays them down.
    shown.wantsPicture = false;
    if (!picture.painting)
        pictureOf(icon, shown, lookOf(icon, shown, devicePixelRatioF()));
    if (drawsLabel(icon) || icon.fadeFrom)
        labelPictureOf(icon, shown, devicePixelRatioF());
    updateIcon(icon);
    return madeFolder;
}

bool DesktopIconGrid::placeSceneFolder(const Icon &icon, Shown &shown)
{
    std::optional<FolderLook> look = DesktopIconArtwork::folderLook(*icon.icon, m_style);
    // A frame with its picture is drawn with the other icons: hundreds of framed documents on
    // screen, each a widget, made every paint of the desktop walk and paint them all.
    if (look && !SceneFolderIcon::of(*look, icon.item.isDirectory).picture().isNull())
        look.reset();
    if (!look) {
        if (shown.folder) {
            shown.folder->hide();
            shown.folder->deleteLater();
            shown.folder = nullptr;
        }
        return false;
    }
    // A widget of its own, so that the wash of a folder still waiting for its painting can
    // drift without redrawing the icons.
    const bool made = !shown.folder;
    if (made) {
        shown.folder = new SceneFolderIconView(*look, icon.item.isDirectory, this);
        shown.folder->setAttribute(Qt::WA_TransparentForMouseEvents);
        shown.folder->setReduceMotion(m_reduceMotion);
        shown.folder->show();
    }
    shown.folder->setLook(*look);
    shown.folder->setShowsTab(icon.item.isDirectory);
    shown.folder->setGeometry(
        localArtwork(icon).translated(currentFrame(icon).topLeft()).toAlignedRect());
    return made;
}

void DesktopIconGrid::placeRenameField()
{
    if (!m_renameField || !m_renaming || !m_index.contains(*m_renaming))
        return;
    const Icon &icon = m_icons.at(m_index.value(*m_renaming));
    const QRectF label = localLabel(icon).translated(currentFrame(icon).topLeft());
    // Short names and small icons still get a field wide enough to type in; a long name widens
    // it, up to the grid's width, so the whole name can be read while it is edited.
    const double widest = width();
    const double fieldWidth = std::min(
        widest, std::max({label.width(), double(DesktopRenameField::kMinimumWidth),
                          double(m_renameField->preferredWidth())}));
    const int fieldHeight = m_renameField->sizeHint().height();
    QRectF field(label.center().x() - fieldWidth / 2, label.y(), fieldWidth, fieldHeight);
    // An icon by the screen's edge opens its field inwards.
    field.moveLeft(std::clamp(field.left(), 0.0, std::max(0.0, widest - fieldWidth)));
    m_renameField->setGeometry(field.toAlignedRect());
    m_renameField->raise();
    updateIcon(icon); // its highlight follows the field
}

void DesktopIconGrid::updateIcon(const Icon &icon)
{
    const QRect area = currentFrame(icon).toAlignedRect();
    update(area);
    if (labelFloats(icon))
        m_floatingLabels->update(area);
}

// --- animation -------------------------------------------------------------------------------

void DesktopIconGrid::fadeLabel(Icon &icon)
{
    const double target = targetOpacityOf(icon);
    if (icon.fadeFrom && qFuzzyCompare(icon.fadeTo, target))
        return;
    icon.fadeFrom.reset();
    if (qFuzzyCompare(icon.labelOpacity, target))
        return;
    icon.fadeFrom = icon.labelOpacity;
    icon.fadeTo = target;
    icon.fadeStart = m_time.elapsed();
    startTicking();
    updateIcon(icon);
}

void DesktopIconGrid::startTicking()
{
    if (!m_ticks.isActive())
        m_ticks.start();
}

void DesktopIconGrid::tick()
{
    const qint64 now = m_time.elapsed();
    bool running = false;
    // Each gliding icon is drawn anew along its way, from where it set out to its cell: the rest
    // of the desktop stays as it is on screen.
    QRegion glides;
    for (Icon &icon : m_icons) {
        if (icon.glideFrom) {
            glides += icon.glideFrom->united(icon.frame).toAlignedRect().adjusted(-1, -1, 1, 1);
            if (now - icon.glideStart >= kGlideMs)
                icon.glideFrom.reset();
            else
                running = true;
        }
    }
    if (!glides.isEmpty()) {
        followGlides();
        placeRenameField();
        update(glides);
        m_floatingLabels->update(glides);
    }
    for (const qsizetype index : std::as_const(m_drawn)) {
        Icon &icon = m_icons[index];
        if (icon.fadeFrom) {
            const double share = easedShare(now - icon.fadeStart, kLabelFadeMs,
                                            QEasingCurve::InOutQuad);
            icon.labelOpacity = *icon.fadeFrom + (icon.fadeTo - *icon.fadeFrom) * share;
            if (now - icon.fadeStart >= kLabelFadeMs) {
                icon.labelOpacity = icon.fadeTo;
                icon.fadeFrom.reset();
            } else {
                running = true;
            }
            updateIcon(icon);
        }
        const auto shown = m_shown.constFind(icon.item.url);
        if (shown != m_shown.cend() && shown->painting && shown->painting->isAnimating()) {
            running = true;
            updateIcon(icon);
        }
    }
    // Fades of icons that left the screen end where they were going.
    for (Icon &icon : m_icons) {
        if (icon.fadeFrom && !m_shown.contains(icon.item.url)) {
            icon.labelOpacity = icon.fadeTo;
            icon.fadeFrom.reset();
        }
    }
    if (!running)
        m_ticks.stop();
}

void DesktopIconGrid::watchActivity(const std::shared_ptr<AppSymbolActivity> &activity)
{
    const AppSymbolActivity *watched = activity.get();
    if (m_activities.contains(watched))
        return;
    // The glow and sparkles follow the shared phase: every step redraws the icons it marks.
    m_activities.insert(
        watched, connect(activity.get(), &AppSymbolActivity::phaseChanged, this, [this, watched] {
            for (const qsizetype index : std::as_const(m_drawn)) {
                const Icon &icon = m_icons.at(index);
                if (icon.icon && icon.icon->painting.get() == watched)
                    updateIcon(icon);
            }
        }));
    connect(activity.get(), &QObject::destroyed, this,
            [this, watched] { m_activities.remove(watched); });
}

void DesktopIconGrid::setHovered(const std::optional<QUrl> &url)
{
    if (url == m_hovered)
        return;
    const std::optional<QUrl> previous = std::exchange(m_hovered, url);
    m_revealTimer.stop();
    m_revealed = false;
    if (m_hovered)
        m_revealTimer.start();
    for (const std::optional<QUrl> &changed : {previous, m_hovered}) {
        if (changed && m_index.contains(*changed)) {
            Icon &icon = m_icons[m_index.value(*changed)];
            fadeLabel(icon);
            updateIcon(icon); // a painting item's name says so while hovered
        }
    }
}

// --- painting --------------------------------------------------------------------------------

void DesktopIconGrid::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_floatingLabels->setGeometry(rect());
    relayoutShown();
    placeRenameField();
}

void DesktopIconGrid::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    relayoutShown(); // from every cell to those on screen
}

void DesktopIconGrid::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRegion &exposed = event->region();
    for (const qsizetype index : std::as_const(m_drawn)) {
        Icon &icon = m_icons[index];
        if (!isShowable(icon))
            continue;
        const QRectF frame = currentFrame(icon);
        if (!exposed.intersects(frame.toAlignedRect()))
            continue;
        painter.save();
        painter.translate(frame.topLeft());
        // What an icon draws stays within its frame, as it did when each icon was a widget.
        painter.setClipRect(QRectF(QPointF(), frame.size()), Qt::IntersectClip);
        paintIcon(painter, index, frame);
        painter.restore();
    }
}

DesktopIconGrid::PictureLook DesktopIconGrid::lookOf(const Icon &icon, const Shown &shown,
                                                     double ratio) const
{
    return PictureLook{*icon.icon, m_styleRevision, ratio, bool(shown.folder)};
}

bool DesktopIconGrid::hasPicture(const Icon &icon, Shown &shown, const PictureLook &look)
{
    if (!shown.picture.picture.isNull() && shown.picture.look == look)
        return true;
    // Thousands of files of a few types look alike: one picture for all that do.
    const QString itemKey = DesktopIconArtwork::itemKey(icon.item);
    for (auto it = m_pictures.constFind(itemKey); it != m_pictures.cend() && it.key() == itemKey;
         ++it) {
        if (it->look == look) {
            shown.picture = *it;
            return true;
        }
    }
    return false;
}

void DesktopIconGrid::wantPicture(qsizetype index)
{
    Shown &shown = m_shown[m_icons.at(index).item.url];
    if (std::exchange(shown.wantsPicture, true))
        return;
    m_unprepared.append(index);
    if (!m_preparing.isActive())
        m_preparing.start();
}

const DesktopIconGrid::SharedPicture &DesktopIconGrid::pictureOf(const Icon &icon, Shown &shown,
                                                                 const PictureLook &look)
{
    if (hasPicture(icon, shown, look))
        return shown.picture;
    // The artwork lies at a whole device pixel of the picture, its shadow around it.
    const double ratio = look.ratio;
    const QRectF art = localArtwork(icon);
    const QSizeF shadowOffset(m_style.iconShadowOffset);
    const QColor shadowColour = m_style.iconShadowColor.toQColor();
    const bool hasShadow = shadowColour.alpha() > 0 && !shadowOffset.isNull();
    const QPointF reach = hasShadow ? QPointF(shadowOffset.width(), shadowOffset.height())
                                    : QPointF();
    const QPoint lead(int(std::ceil(std::max(0.0, -reach.x()) * ratio)),
                      int(std::ceil(std::max(0.0, -reach.y()) * ratio)));
    const QSize pixels(lead.x() + int(std::ceil((art.width() + std::max(0.0, reach.x())) * ratio)),
                       lead.y()
                           + int(std::ceil((art.height() + std::max(0.0, reach.y())) * ratio)));
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter inner(&image);
        inner.setRenderHint(QPainter::Antialiasing);
        inner.translate(lead);
        inner.scale(ratio, ratio);
        const DesktopIconArtwork artwork{icon.item, look.icon, &m_style};
        AppIconPaintingFrame frame{
            look.icon, m_style.dock.accentColor,
            [&artwork](QPainter &p, const QRectF &r) { artwork.paint(p, r); }};
        frame.reduceMotion = m_reduceMotion;
        if (hasShadow) {
            QImage silhouette(art.size().toSize() * ratio, QImage::Format_ARGB32_Premultiplied);
            silhouette.setDevicePixelRatio(ratio);
            silhouette.fill(Qt::transparent);
            {
                QPainter shape(&silhouette);
                frame.paint(shape, QRectF(QPointF(), art.size()));
                shape.setCompositionMode(QPainter::CompositionMode_SourceIn);
                shape.fillRect(QRectF(QPointF(), art.size()), shadowColour);
            }
            inner.drawImage(reach, silhouette);
        }
        if (!look.hasFolder)
            frame.paint(inner, QRectF(QPointF(), art.size()));
    }
    QPixmap pixmap = QPixmap::fromImage(std::move(image));
    pixmap.setDevicePixelRatio(ratio);
    ++m_picturesDrawn;
    shown.picture = SharedPicture{look, pixmap, art.width(), lead};
    m_pictures.insert(DesktopIconArtwork::itemKey(icon.item), shown.picture);
    return shown.picture;
}

void DesktopIconGrid::paintIcon(QPainter &painter, qsizetype index, const QRectF &frame)
{
    Icon &icon = m_icons[index];
    if (icon.selected)
        paintDesktopSelectionShape(painter, localHighlight(icon), m_style);

    const double ratio = painter.device()->devicePixelRatioF();
    // The artwork stands at whole device pixels wherever the icon is, so that its picture is
    // copied as it was drawn.
    const QRectF art(wholeDevicePixel(frame.topLeft() + localArtwork(icon).topLeft(), ratio)
                         - frame.topLeft(),
                     localArtwork(icon).size());
    const ThemedIcon &picture = *icon.icon; // may be the former content's, until prepared
    Shown &shown = m_shown[icon.item.url];
    shown.painted = true;
    const int kind = AppIconPaintingFrame::pictureKind(picture);
    // An icon that came on screen with a stand-in (the frame of a thumbnail being made, the plain
    // icon before the look's painted symbols are read at a start) and got its picture within a
    // few frames shows it at once: a stand-in glimpsed for 50 ms and then cross-faded over 700 ms
    // reads as a flicker.
    if (shown.painting && kind != shown.beganKind
        && shown.paintingSince.msecsTo(m_paintingClock->now()) < kPromptPictureMs)
        shown.painting.reset();
    if (!shown.painting) {
        shown.painting = std::make_shared<AppIconPaintingTransition>(*m_paintingClock);
        shown.paintingSince = m_paintingClock->now();
        shown.beganKind = kind;
    }
    const DesktopIconArtwork artwork{icon.item, picture, &m_style};
    AppIconPaintingFrame paintingFrame{
        picture, m_style.dock.accentColor,
        [&artwork](QPainter &p, const QRectF &r) { artwork.paint(p, r); }};
    paintingFrame.reduceMotion = m_reduceMotion;
    shown.painting->prepare(paintingFrame);
    if (shown.painting->isAnimating())
        startTicking();
    const bool still = !shown.painting->isAnimating() && !picture.painting
                       && !paintingFrame.fadingGlow && !paintingFrame.change;
    if (still) {
        // Drawn ahead of the paint at the size shown, and reused until the picture or the style
        // changes. One drawn for an earlier look stands in, fitted to the artwork, while the new
        // one is drawn in a slice of its own; only a paint with nothing to copy (another screen,
        // a picture taken of the grid) draws it here.
        const PictureLook look = lookOf(icon, shown, ratio);
        const bool ownScreen = qFuzzyCompare(ratio, devicePixelRatioF());
        const SharedPicture *laid = &shown.picture;
        if (hasPicture(icon, shown, look) || !ownScreen || shown.picture.picture.isNull())
            laid = &pictureOf(icon, shown, look);
        else
            wantPicture(index);
        const QPointF at = (frame.topLeft() + art.topLeft()) * ratio; // whole device pixels
        const double drawnAt = laid->artSide * laid->look.ratio;
        const double scale = drawnAt > 0 ? art.width() * ratio / drawnAt : 1;
        const QRectF target(at - QPointF(laid->lead) * scale, QSizeF(laid->picture.size()) * scale);
        painter.drawPixmap(
            QRectF(target.topLeft() / ratio - frame.topLeft(), target.size() / ratio),
            laid->picture, QRectF(laid->picture.rect()));
    } else {
        const QColor iconShadow = m_style.iconShadowColor.toQColor();
        if (iconShadow.alpha() > 0 && !m_style.iconShadowOffset.isNull()) {
            QImage silhouette(art.size().toSize() * ratio, QImage::Format_ARGB32_Premultiplied);
            silhouette.setDevicePixelRatio(ratio);
            silhouette.fill(Qt::transparent);
            {
                QPainter inner(&silhouette);
                paintingFrame.paint(inner, QRectF(QPointF(), art.size()));
                inner.setCompositionMode(QPainter::CompositionMode_SourceIn);
                inner.fillRect(QRectF(QPointF(), art.size()), iconShadow);
            }
            painter.drawImage(
                art.topLeft()
                    + QPointF(m_style.iconShadowOffset.width(), m_style.iconShadowOffset.height()),
                silhouette);
        }
        if (!shown.folder)
            paintingFrame.paint(painter, art);
    }

    if (icon.item.isCloudPlaceholder) {
        const QColor labelColor = m_style.labelColor.toQColor();
        const QColor shadowColor = m_style.labelShadowColor.toQColor();
        const QString cloud = QStringLiteral("\u2601");
        const QFontMetricsF metrics(m_style.cloudBadgeFont);
        const QSizeF size(metrics.horizontalAdvance(cloud), metrics.height());
        const QRectF badge(art.bottomRight() - QPointF(size.width(), size.height()), size);
        painter.setFont(m_style.cloudBadgeFont);
        painter.setPen(shadowColor);
        painter.drawText(badge.translated(0, 0.5), Qt::AlignCenter, cloud);
        painter.setPen(labelColor);
        painter.drawText(badge, Qt::AlignCenter, cloud);
    }

    if (!labelFloats(icon))
        paintLabel(painter, icon, frame);
}

bool DesktopIconGrid::drawsLabel(const Icon &icon) const
{
    if (m_renaming == icon.item.url || !(labelInStack(icon) || labelFloats(icon))
        || icon.labelOpacity <= 0)
        return false;
    // Of a pile only the top icon's name is drawn: those under it, of other widths, would show
    // around it as a smudge of plates and letters.
    const auto found = m_index.constFind(icon.item.url);
    return found == m_index.cend() || !m_buried.contains(*found);
}

void DesktopIconGrid::paintLabel(QPainter &painter, const Icon &icon, const QRectF &frame)
{
    if (!drawsLabel(icon))
        return;
    Shown &shown = m_shown[icon.item.url];
    const double ratio = painter.device()->devicePixelRatioF();
    const QPixmap &picture = labelPictureOf(icon, shown, ratio);
    if (picture.isNull())
        return;
    painter.save();
    painter.setOpacity(painter.opacity() * icon.labelOpacity);
    painter.drawPixmap(
        wholeDevicePixel(frame.topLeft() + shown.labelOrigin, ratio) - frame.topLeft(), picture);
    painter.restore();
}

const QPixmap &DesktopIconGrid::labelPictureOf(const Icon &icon, Shown &shown, double ratio)
{
    linesOf(icon);
    // Drawn as if the frame's corner were at a whole device pixel, as it is laid down: the
    // picture serves wherever the icon stands. A record made for a new content wraps the name
    // again; the same lines keep their picture.
    if (shown.labelLines && *shown.labelLines == *icon.lines && shown.labelRatio == ratio) {
        shown.labelLines = icon.lines;
        return shown.label;
    }
    shown.labelLines = icon.lines;
    shown.labelRatio = ratio;
    shown.label = QPixmap();

    const LabelLines &lines = *icon.lines;
    const QFont font = desktopIconLabelFont(m_style);
    const QFontMetricsF metrics(font, this);
    const QRectF label = localLabel(icon);
    const QPointF shadowOffset(m_style.labelShadowOffset.width(),
                               m_style.labelShadowOffset.height());
    const QColor shadowColor = m_style.labelShadowColor.toQColor();
    // The wallpaper behind a name may be any colour, painted areas included, and a thin shadow
    // alone does not keep a name readable on a ground of its own tone: the name lies on a plate
    // just dark (or light) enough for the world's label colour to read over any picture.
    QRectF textBounds;
    for (int i = 0; i < lines.lines.size(); ++i) {
        const QRectF line(label.x(), label.y() + i * lines.lineHeight, label.width(),
                          lines.lineHeight);
        textBounds |= metrics.boundingRect(line, Qt::AlignHCenter | Qt::AlignTop,
                                           lines.lines.at(i));
    }
    if (textBounds.isEmpty())
        return shown.label;
    const QRectF plate = ReadableText::scrimRect(textBounds);
    QRectF area = plate;
    if (shadowColor.alpha() > 0)
        area |= textBounds.translated(shadowOffset);
    area.adjust(-2, -2, 2, 2); // antialiased edges and glyphs reaching past their advance
    const QPointF device = area.topLeft() * ratio;
    shown.labelOrigin = QPointF(std::floor(device.x()), std::floor(device.y())) / ratio;
    const QSize pixels(int(std::ceil((area.right() - shown.labelOrigin.x()) * ratio)),
                       int(std::ceil((area.bottom() - shown.labelOrigin.y()) * ratio)));
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    // Point sizes turn into the pixels the grid itself would draw them in.
    image.setDotsPerMeterX(qRound(logicalDpiX() / 0.0254));
    image.setDotsPerMeterY(qRound(logicalDpiY() / 0.0254));
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.translate(-shown.labelOrigin);
        painter.setFont(font);
        const double radius = std::min(lines.lineHeight / 2, 6.0);
        painter.setPen(Qt::NoPen);
        painter.setBrush(m_labelScrim);
        painter.drawRoundedRect(plate, radius, radius);
        painter.setBrush(Qt::NoBrush);
        for (int i = 0; i < lines.lines.size(); ++i) {
            const QRectF line(label.x(), label.y() + i * lines.lineHeight, label.width(),
                              lines.lineHeight);
            if (shadowColor.alpha() > 0) {
                painter.setPen(shadowColor);
                painter.drawText(line.translated(shadowOffset), Qt::AlignHCenter | Qt::AlignTop,
                                 lines.lines.at(i));
            }
            painter.setPen(m_style.labelColor.toQColor());
            painter.drawText(line, Qt::AlignHCenter | Qt::AlignTop, lines.lines.at(i));
        }
    }
    shown.label = QPixmap::fromImage(std::move(image));
    shown.label.setDevicePixelRatio(ratio);
    return shown.label;
}

// --- the mouse -------------------------------------------------------------------------------

void DesktopIconGrid::mousePressEvent(QMouseEvent *event)
{
    press(event, false);
}

void DesktopIconGrid::mouseDoubleClickEvent(QMouseEvent *event)
{
    press(event, true);
}

void DesktopIconGrid::press(QMouseEvent *event, bool isDoubleClick)
{
    // The right button opens the menu through contextMenuEvent; only the primary one clicks.
    const std::optional<QUrl> url = urlAt(event->position());
    if (event->button() != Qt::LeftButton || !url) {
        event->ignore();
        return;
    }
    event->accept();
    // A click on an icon takes the focus from an open rename field, which ends that rename.
    setFocus(Qt::MouseFocusReason);
    DesktopIconInteracting *target = liveHandler();
    if (!target)
        return;
    m_pressedURL = url;
    m_mouseDownLocation = event->scenePosition();
    // The click count decides before the modifiers are looked at: the first press of the
    // double click has already selected the item.
    if (isDoubleClick) {
        target->open(*url);
        return;
    }
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    const SelectionMode mode = modifiers.testFlag(Qt::ControlModifier) ? SelectionMode::Toggle
                               : modifiers.testFlag(Qt::ShiftModifier) ? SelectionMode::Extend
                                                                       : SelectionMode::Replace;
    target->select(*url, mode);
}

void DesktopIconGrid::mouseMoveEvent(QMouseEvent *event)
{
    if (event->buttons() == Qt::NoButton)
        setHovered(urlAt(event->position()));
    // Tracking also delivers moves with no button held; only a held press on an icon drags.
    if (!event->buttons().testFlag(Qt::LeftButton) || !m_mouseDownLocation || !m_pressedURL
        || !liveHandler()) {
        event->ignore();
        return;
    }
    event->accept();
    const QPointF now = event->scenePosition();
    const QPointF delta = now - *m_mouseDownLocation;
    // Measured from the press, not the previous move: slow drags start as fast ones do.
    if (std::hypot(delta.x(), delta.y()) < kDragThreshold)
        return;
    const QPointF pressed = *m_mouseDownLocation;
    const QUrl url = *m_pressedURL;
    m_mouseDownLocation.reset(); // the rest of this press starts no second drag
    startDrag(url, pressed, now);
}

void DesktopIconGrid::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !m_pressedURL) {
        event->ignore();
        return;
    }
    event->accept();
    qCInfo(lcDragDiagnostics).noquote()
        << QStringLiteral("icon mouseUp at ") + dragDiagnosticPoint(event->scenePosition());
    m_mouseDownLocation.reset();
    m_pressedURL.reset();
}

void DesktopIconGrid::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    setHovered(std::nullopt);
}

void DesktopIconGrid::contextMenuEvent(QContextMenuEvent *event)
{
    const std::optional<QUrl> url = urlAt(event->pos());
    if (!url) {
        event->ignore(); // the empty desktop's menu, behind
        return;
    }
    event->accept();
    std::unique_ptr<QMenu> menu = contextMenu(*url);
    if (!menu)
        return;
    QMenu *shown = menu.release();
    shown->setAttribute(Qt::WA_DeleteOnClose);
    shown->popup(event->globalPos());
}

void DesktopIconGrid::startDrag(const QUrl &url, const QPointF &pressInWindow,
                                const QPointF &nowInWindow)
{
    DesktopIconInteracting *target = liveHandler();
    const QList<QUrl> urls = target->urlsToDrag(url);
    if (urls.isEmpty())
        return;
    m_draggedUrls = urls;

    auto *data = new QMimeData;
    data->setUrls(urls);
    // Qt disposes of an executed drag itself; one the runner only looked at goes with this view.
    auto *drag = new QDrag(this);
    drag->setMimeData(data);
    if (const std::optional<PaintedImage> image = target->dragImage(urls);
        image && !image->isNull()) {
        QPixmap pixmap = QPixmap::fromImage(image->image());
        pixmap.setDevicePixelRatio(image->devicePixelRatio());
        // One picture for all items, centred on where the press began: the pointer has already
        // moved the threshold away from it.
        const QSizeF size = image->size();
        const QPointF offset = nowInWindow - pressInWindow;
        drag->setPixmap(pixmap);
        drag->setHotSpot(
            QPointF(size.width() / 2 + offset.x(), size.height() / 2 + offset.y()).toPoint());
    }

    qCInfo(lcDragDiagnostics).noquote()
        << QStringLiteral("drag began at ")
               + dragDiagnosticPoint(window()->mapToGlobal(pressInWindow));
    // A drop on one of our own views may rebuild this grid while the drag runs.
    const QPointer<DesktopIconGrid> alive(this);
    const std::weak_ptr<const void> targetLifetime = target->lifetime();
    const Qt::DropAction result = m_dragRunner ? m_dragRunner(*drag, kOfferedActions)
                                               : drag->exec(kOfferedActions);
    const quint32 operation = desktopIconDragBits(result);
    qCInfo(lcDragDiagnostics).noquote() << QStringLiteral("drag ended at ")
                                               + dragDiagnosticPoint(QCursor::pos())
                                               + QStringLiteral(" operation %1").arg(operation);
    if (alive)
        m_draggedUrls.clear();
    if (!targetLifetime.expired())
        target->dragEnded(urls, operation);
}

} // namespace brivel
