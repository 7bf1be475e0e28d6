// SPDX-License-Identifier: MIT
#include "desktop/layer/DesktopIconView.h"

#include "desktop/layer/DesktopIconArtwork.h"
#include "desktop/layer/DesktopIconGrid.h"
#include "desktop/layer/DesktopRenameField.h"
#include "desktop/layer/DesktopSelectionShape.h"
#include "desktop/layer/IconInteractionView.h"
#include "folders/SceneFolderIconView.h"
#include "foundation/ReadableText.h"
#include "symbols/AppSymbolActivity.h"

#include <QFontMetricsF>
#include <QMoveEvent>
#include <QPainter>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace brivel {

namespace {

struct IconLabelLines
{
    QStringList lines;
    double width = 0; // the widest line
    double lineHeight = 0;
};

/// `text` wrapped at `width` in at most `limit` lines; a longer text keeps its beginning and its
/// end, the last line elided in the middle.
IconLabelLines wrapIconLabel(const QString &text, const QFont &font, double width, int limit)
{
    IconLabelLines result;
    const QFontMetricsF metrics(font);
    result.lineHeight = metrics.lineSpacing();
    if (text.isEmpty() || width <= 0)
        return result;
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
        result.width = std::max(result.width, metrics.horizontalAdvance(line));
        result.lines.append(line);
    }
    result.width = std::min(result.width, width);
    return result;
}

QString casedIconLabel(const QString &text, const std::optional<TextCase> &textCase)
{
    if (!textCase)
        return text;
    return *textCase == TextCase::Uppercase ? text.toUpper() : text.toLower();
}

} // namespace

DesktopIconView::DesktopIconView(const DesktopItem &item, const ThemedIcon &icon, bool isSelected,
                                 DesktopIconInteracting *handler, bool isRenaming,
                                 const DesktopStyle &style, QWidget *parent)
    : QWidget(parent)
    , m_item(item)
    , m_icon(icon)
    , m_selected(isSelected)
    , m_handler(handler)
    , m_renaming(isRenaming)
    , m_style(style)
    , m_painting(std::make_unique<AppIconPaintingTransition>(m_systemClock))
{
    setObjectName(QStringLiteral("desktopIcon"));
    // A fade of the glow has no signal of its own: the icon redraws at the activity's pace while
    // one runs.
    m_paintingFrames.setInterval(AppSymbolActivity::tickInterval);
    connect(&m_paintingFrames, &QTimer::timeout, this, [this] {
        if (!m_painting->isAnimating())
            m_paintingFrames.stop();
        update();
    });
    watchActivity();
    m_revealTimer.setSingleShot(true);
    m_revealTimer.setInterval(kRevealDelayMs);
    connect(&m_revealTimer, &QTimer::timeout, this, [this] {
        m_revealed = true;
        updateOpacity();
    });
    m_fade.setDuration(kLabelFadeMs);
    m_fade.setEasingCurve(QEasingCurve::InOutQuad);
    connect(&m_fade, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_labelOpacity = value.toDouble();
        update();
        labelMayHaveChanged();
    });
    m_labelOpacity = labelTargetOpacity();
    m_labelScrim = ReadableText::scrimFor(m_style.labelColor.toQColor());
    setAccessibleName(item.displayName);
    rebuildChildren();
}

DesktopIconView::~DesktopIconView()
{
    // The field stands on the grid, beside the icon: it goes with the icon.
    if (m_renameField && m_renameField->parentWidget() != this)
        delete m_renameField.data();
}

QRectF DesktopIconView::frameForCell(const QRectF &cell, const DesktopStyle &style)
{
    const double gap = std::max(0.0, style.gridSpacing.width());
    QFont font = style.labelFont;
    font.setLetterSpacing(QFont::AbsoluteSpacing, style.labelTracking);
    const double floatingBottom = 2 * style.selectionPadding + style.iconSize + style.labelSpacing
                                  + std::max(1, style.labelLineLimit)
                                        * QFontMetricsF(font).lineSpacing()
                                  + style.labelShadowOffset.height() + style.labelShadowRadius;
    return QRectF(cell.x() - gap / 2, cell.y(), cell.width() + gap,
                  std::max(cell.height(), std::ceil(floatingBottom)));
}

void DesktopIconView::setItem(const DesktopItem &item)
{
    if (item == m_item)
        return;
    m_item = item;
    setAccessibleName(item.displayName);
    rebuildChildren();
    update();
    labelMayHaveChanged();
}

void DesktopIconView::setIcon(const ThemedIcon &icon)
{
    if (icon == m_icon)
        return;
    m_icon = icon;
    watchActivity();
    placeChildren();
    updateOpacity();
    update();
    labelMayHaveChanged();
}

void DesktopIconView::setReduceMotion(bool reduceMotion)
{
    if (reduceMotion == m_reduceMotion)
        return;
    m_reduceMotion = reduceMotion;
    update();
}

void DesktopIconView::setPaintingClock(const Clock *clock)
{
    m_painting = std::make_unique<AppIconPaintingTransition>(clock ? *clock : m_systemClock);
    update();
}

void DesktopIconView::watchActivity()
{
    const std::shared_ptr<AppSymbolActivity> &activity = m_icon.painting;
    if (activity == m_activity.lock())
        return;
    disconnect(m_phaseWatch);
    m_activity = activity;
    // The glow and sparkles follow the shared phase: every step redraws the icon.
    if (activity) {
        m_phaseWatch = connect(activity.get(), &AppSymbolActivity::phaseChanged, this,
                               qOverload<>(&QWidget::update));
    }
}

void DesktopIconView::setSelected(bool selected)
{
    if (selected == m_selected)
        return;
    m_selected = selected;
    updateOpacity();
    update();
    labelMayHaveChanged();
}

void DesktopIconView::setRenaming(bool renaming)
{
    if (renaming == m_renaming)
        return;
    m_renaming = renaming;
    if (renaming)
        setHovering(false); // the layer that reports hover goes away
    rebuildChildren();
    updateOpacity();
    update();
    labelMayHaveChanged();
}

void DesktopIconView::setStyle(const DesktopStyle &style)
{
    m_style = style;
    m_labelScrim = ReadableText::scrimFor(m_style.labelColor.toQColor());
    placeChildren();
    updateOpacity();
    update();
    labelMayHaveChanged();
}

LabelPlacement DesktopIconView::placement() const
{
    return m_icon.labelPlacement.value_or(m_style.labelPlacement);
}

QString DesktopIconView::labelText() const
{
    if (m_hovering && m_icon.painting)
        return m_item.displayName + QStringLiteral(" · painting…");
    return m_item.displayName;
}

double DesktopIconView::labelTargetOpacity() const
{
    const LabelPlacement where = placement();
    if (m_renaming || where == LabelPlacement::Below)
        return 1;
    if (where == LabelPlacement::Hidden || !(m_revealed || m_selected))
        return 0;
    return 1;
}

void DesktopIconView::setHovering(bool hovering)
{
    if (hovering == m_hovering)
        return;
    m_hovering = hovering;
    if (hovering) {
        m_revealTimer.start();
    } else {
        m_revealTimer.stop();
        m_revealed = false;
    }
    updateOpacity();
    update();
    labelMayHaveChanged();
}

bool DesktopIconView::labelInStack() const
{
    return placement() != LabelPlacement::Hidden && !m_style.labelFloats;
}

bool DesktopIconView::labelFloatsHere() const
{
    return m_style.labelFloats && !m_renaming && placement() != LabelPlacement::Hidden;
}

QFont DesktopIconView::labelFontForStyle() const
{
    QFont font = m_style.labelFont;
    font.setLetterSpacing(QFont::AbsoluteSpacing, m_style.labelTracking);
    return font;
}

QRectF DesktopIconView::artworkRect() const
{
    const double size = m_style.iconSize;
    return QRectF(width() / 2.0 - size / 2, m_style.selectionPadding, size, size);
}

QRectF DesktopIconView::labelRect() const
{
    const double padding = m_style.selectionPadding;
    const double gap = std::max(0.0, m_style.gridSpacing.width());
    const QRectF art = artworkRect();
    if (labelFloatsHere()) {
        // Hangs below the highlight, one cell and one gap wide, over the row below if need be.
        const double top = art.bottom() + padding + m_style.labelSpacing;
        return QRectF(0, top, width(), height() - top);
    }
    const double cellWidth = width() - gap;
    return QRectF(gap / 2 + padding, art.bottom() + m_style.labelSpacing,
                  std::max(0.0, cellWidth - 2 * padding), height());
}

QRectF DesktopIconView::highlightRect() const
{
    const double padding = m_style.selectionPadding;
    const QRectF art = artworkRect();
    double stackWidth = art.width();
    double stackBottom = art.bottom();
    if (m_renaming && m_handler) {
        const QRectF label = labelRect();
        stackWidth = std::max(stackWidth, label.width());
        stackBottom += m_style.labelSpacing + (m_renameField ? m_renameField->height() : 0);
    } else if (labelInStack()) {
        const QRectF label = labelRect();
        const IconLabelLines lines
            = wrapIconLabel(casedIconLabel(labelText(), m_style.labelCase), labelFontForStyle(),
                            label.width(), m_style.labelLineLimit);
        stackWidth = std::max(stackWidth, lines.width);
        if (!lines.lines.isEmpty())
            stackBottom += m_style.labelSpacing + lines.lines.size() * lines.lineHeight;
    }
    return QRectF(width() / 2.0 - stackWidth / 2 - padding, art.top() - padding,
                  stackWidth + 2 * padding, stackBottom - art.top() + 2 * padding);
}

void DesktopIconView::rebuildChildren()
{
    // Either may be the one asking (a click that starts a rename, a Return that ends one): let
    // it finish first.
    if (m_renameField)
        m_renameField->detach();
    for (QWidget *old : {static_cast<QWidget *>(m_interaction), static_cast<QWidget *>(m_renameField)}) {
        if (old) {
            old->hide();
            old->deleteLater();
        }
    }
    m_interaction = nullptr;
    m_renameField = nullptr;
    if (m_handler && m_renaming) {
        // On the grid rather than on the icon, so that a long name may widen the field past the
        // icon's cell instead of being cut off.
        QWidget *host = parentWidget() ? parentWidget() : this;
        m_renameField = new DesktopRenameField(m_item, m_handler, m_style, host);
        connect(m_renameField, &QLineEdit::textChanged, this, &DesktopIconView::placeChildren);
        m_renameField->show();
    } else if (m_handler) {
        m_interaction = new IconInteractionView(
            m_item.url, m_handler, [this](bool hovering) { setHovering(hovering); }, this);
        m_interaction->setAccessibleName(m_item.displayName);
        m_interaction->show();
    }
    placeChildren();
}

void DesktopIconView::placeChildren()
{
    if (const std::optional<FolderLook> look = DesktopIconArtwork::folderLook(m_icon, m_style)) {
        // A widget of its own, so that the wash of a folder still waiting for its painting can
        // drift without redrawing the icon.
        if (!m_sceneFolder) {
            m_sceneFolder = new SceneFolderIconView(*look, m_item.isDirectory, this);
            m_sceneFolder->setAttribute(Qt::WA_TransparentForMouseEvents);
            m_sceneFolder->show();
            m_sceneFolder->lower();
        }
        m_sceneFolder->setLook(*look);
        m_sceneFolder->setShowsTab(m_item.isDirectory);
        m_sceneFolder->setGeometry(artworkRect().toAlignedRect());
    } else {
        delete m_sceneFolder;
    }
    if (m_renameField) {
        const QRectF label = labelRect();
        m_renameField->setStyle(m_style);
        // Short names and small icons still get a field wide enough to type in; a long name
        // widens it, up to the grid's width, so the whole name can be read while it is edited.
        QWidget *host = m_renameField->parentWidget();
        const bool onGrid = host != this;
        const double widest = onGrid ? host->width() : width();
        const double fieldWidth = std::min(
            widest, std::max({label.width(), double(DesktopRenameField::kMinimumWidth),
                              double(m_renameField->preferredWidth())}));
        const int fieldHeight = m_renameField->sizeHint().height();
        QRectF field(label.center().x() - fieldWidth / 2, label.y(), fieldWidth, fieldHeight);
        if (onGrid) {
            // Kept on the grid: an icon by the screen's edge opens its field inwards.
            field.translate(pos());
            field.moveLeft(std::clamp(field.left(), 0.0, std::max(0.0, widest - fieldWidth)));
        }
        m_renameField->setGeometry(field.toAlignedRect());
        m_renameField->raise();
    }
    if (m_interaction) {
        QRectF hit;
        if (placement() == LabelPlacement::Below) {
            hit = highlightRect();
        } else {
            // Small icons keep a finger-sized target.
            const double side = std::max(m_style.iconSize, kMinimumHitSide);
            hit = QRectF(0, 0, side, side);
            hit.moveCenter(artworkRect().center());
        }
        m_interaction->setGeometry(hit.toAlignedRect());
        m_interaction->raise();
    }
}

void DesktopIconView::updateOpacity()
{
    const double target = labelTargetOpacity();
    if (m_fade.state() == QAbstractAnimation::Running
        && qFuzzyCompare(m_fade.endValue().toDouble(), target))
        return;
    m_fade.stop();
    if (qFuzzyCompare(m_labelOpacity, target))
        return;
    m_fade.setStartValue(m_labelOpacity);
    m_fade.setEndValue(target);
    m_fade.start();
}

void DesktopIconView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeChildren();
    if (DesktopIconGrid *owner = gridDrawsLabel() ? grid() : nullptr)
        owner->floatingLabelsChanged(QRect(pos(), event->oldSize()));
    labelMayHaveChanged();
}

void DesktopIconView::moveEvent(QMoveEvent *event)
{
    QWidget::moveEvent(event);
    if (m_renameField && m_renameField->parentWidget() != this)
        placeChildren();
    // The label leaves its old place as well as reaching the new one.
    if (DesktopIconGrid *owner = gridDrawsLabel() ? grid() : nullptr)
        owner->floatingLabelsChanged(QRect(event->oldPos(), size()));
    labelMayHaveChanged();
}

DesktopIconGrid *DesktopIconView::grid() const
{
    return qobject_cast<DesktopIconGrid *>(parentWidget());
}

bool DesktopIconView::gridDrawsLabel() const
{
    return labelFloatsHere() && grid();
}

void DesktopIconView::labelMayHaveChanged()
{
    if (DesktopIconGrid *owner = gridDrawsLabel() ? grid() : nullptr)
        owner->floatingLabelsChanged(geometry());
}

void DesktopIconView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);

    if (m_selected)
        paintDesktopSelectionShape(painter, highlightRect(), m_style);

    const QRectF art = artworkRect();
    const DesktopIconArtwork artwork{m_item, m_icon, &m_style};
    AppIconPaintingFrame frame{m_icon, m_style.dock.accentColor,
                               [&artwork](QPainter &p, const QRectF &r) { artwork.paint(p, r); }};
    frame.reduceMotion = m_reduceMotion;
    m_painting->prepare(frame);
    if (m_painting->isAnimating() && !m_paintingFrames.isActive())
        m_paintingFrames.start();
    const QColor iconShadow = m_style.iconShadowColor.toQColor();
    if (iconShadow.alpha() > 0 && !m_style.iconShadowOffset.isNull()) {
        // A hard offset copy stands in for the soft shadow: cheap for two hundred icons.
        QImage silhouette(art.size().toSize() * devicePixelRatioF(), QImage::Format_ARGB32_Premultiplied);
        silhouette.setDevicePixelRatio(devicePixelRatioF());
        silhouette.fill(Qt::transparent);
        {
            QPainter inner(&silhouette);
            frame.paint(inner, QRectF(QPointF(), art.size()));
            inner.setCompositionMode(QPainter::CompositionMode_SourceIn);
            inner.fillRect(QRectF(QPointF(), art.size()), iconShadow);
        }
        painter.drawImage(art.topLeft() + QPointF(m_style.iconShadowOffset.width(),
                                                  m_style.iconShadowOffset.height()),
                          silhouette);
    }
    if (!m_sceneFolder)
        frame.paint(painter, art);

    const QColor labelColor = m_style.labelColor.toQColor();
    const QColor shadowColor = m_style.labelShadowColor.toQColor();
    const QPointF shadowOffset(m_style.labelShadowOffset.width(), m_style.labelShadowOffset.height());
    if (m_item.isCloudPlaceholder) {
        QFont badgeFont = m_style.cloudBadgeFont;
        const QString cloud = QStringLiteral("\u2601");
        const QFontMetricsF metrics(badgeFont);
        const QSizeF size(metrics.horizontalAdvance(cloud), metrics.height());
        const QRectF badge(art.bottomRight() - QPointF(size.width(), size.height()), size);
        painter.setFont(badgeFont);
        painter.setPen(shadowColor);
        painter.drawText(badge.translated(0, 0.5), Qt::AlignCenter, cloud);
        painter.setPen(labelColor);
        painter.drawText(badge, Qt::AlignCenter, cloud);
    }

    if (!gridDrawsLabel())
        paintLabel(painter);
}

void DesktopIconView::paintLabel(QPainter &painter) const
{
    const bool drawsLabel = !m_renaming && (labelInStack() || labelFloatsHere());
    if (!drawsLabel || m_labelOpacity <= 0)
        return;
    const QColor labelColor = m_style.labelColor.toQColor();
    const QColor shadowColor = m_style.labelShadowColor.toQColor();
    const QPointF shadowOffset(m_style.labelShadowOffset.width(), m_style.labelShadowOffset.height());
    const QRectF label = labelRect();
    const QFont font = labelFontForStyle();
    const IconLabelLines lines = wrapIconLabel(casedIconLabel(labelText(), m_style.labelCase),
                                               font, label.width(), m_style.labelLineLimit);
    painter.save();
    painter.setOpacity(m_labelOpacity);
    painter.setFont(font);
    // The wallpaper behind a name may be any colour, painted areas included, and a thin shadow
    // alone does not keep a name readable on a ground of its own tone: the name lies on a plate
    // just dark (or light) enough for the world's label colour to read over any picture.
    QRectF textBounds;
    for (int i = 0; i < lines.lines.size(); ++i) {
        const QRectF line(label.x(), label.y() + i * lines.lineHeight, label.width(),
                          lines.lineHeight);
        textBounds |= painter.boundingRect(line, Qt::AlignHCenter | Qt::AlignTop, lines.lines.at(i));
    }
    if (!textBounds.isEmpty()) {
        const QRectF plate = ReadableText::scrimRect(textBounds);
        const double radius = std::min(lines.lineHeight / 2, 6.0);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(m_labelScrim);
        painter.drawRoundedRect(plate, radius, radius);
        painter.setBrush(Qt::NoBrush);
    }
    for (int i = 0; i < lines.lines.size(); ++i) {
        const QRectF line(label.x(), label.y() + i * lines.lineHeight, label.width(),
                          lines.lineHeight);
        if (shadowColor.alpha() > 0) {
            painter.setPen(shadowColor);
            painter.drawText(line.translated(shadowOffset), Qt::AlignHCenter | Qt::AlignTop,
                             lines.lines.at(i));
        }
        painter.setPen(labelColor);
        painter.drawText(line, Qt::AlignHCenter | Qt::AlignTop, lines.lines.at(i));
    }
    painter.restore();
}

} // namespace brivel
