// SPDX-License-Identifier: MIT
#include "library/window/LibraryTile.h"

#include "ui/BrivelColors.h"
#include "library/window/LibraryLook.h"

#include <QAbstractButton>
#include <QApplication>
#include <QContextMenuEvent>
#include <QEasingCurve>
#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QTextLayout>

#include <cmath>

namespace brivel {

namespace {

constexpr double kTileTextGap = 8;
constexpr double kTileLineGap = 1;
constexpr int kStarSymbol = 13;
constexpr int kStarPadding = 8;
constexpr int kStarInset = 8;
constexpr double kHoverScale = 1.02;

// Made once: every tile asks for them on every paint and every layout.
const QFont &tileTitleFont()
{
    static const QFont font = libraryFont(15, QFont::Medium, true);
    return font;
}

const QFont &tileCaptionFont()
{
    static const QFont font = libraryFont(11);
    return font;
}

const QFontMetricsF &tileTitleMetrics()
{
    static const QFontMetricsF metrics(tileTitleFont());
    return metrics;
}

const QFontMetricsF &tileCaptionMetrics()
{
    static const QFontMetricsF metrics(tileCaptionFont());
    return metrics;
}

QString tileStarHelp(bool favorite)
{
    return favorite ? QStringLiteral("Remove from Favorites") : QStringLiteral("Add to Favorites");
}

// The star over a tile's corner: the symbol on a dark disc; a favourite's is filled.
class LibraryTileStar final : public QAbstractButton
{
public:
    explicit LibraryTileStar(QWidget *parent)
        : QAbstractButton(parent)
    {
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::NoFocus);
        setFixedSize(kStarSymbol + 2 * kStarPadding, kStarSymbol + 2 * kStarPadding);
    }

    void setFavorite(bool favorite)
    {
        m_favorite = favorite;
        setToolTip(tileStarHelp(favorite));
        setAccessibleName(tileStarHelp(favorite));
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(BrivelColors::inkShade);
        painter.drawEllipse(QRectF(rect()));
        painter.drawPixmap(
            QPointF(kStarPadding, kStarPadding),
            librarySymbol(m_favorite ? QStringLiteral("star.fill") : QStringLiteral("star"),
                          BrivelColors::gold, kStarSymbol, libraryPaintRatio(painter)));
    }

private:
    bool m_favorite = false;
};

QColor tileMix(const QColor &from, const QColor &to, double t)
{
    const auto mix = [t](float a, float b) { return a + float(t) * (b - a); };
    return QColor::fromRgbF(mix(from.redF(), to.redF()), mix(from.greenF(), to.greenF()),
                            mix(from.blueF(), to.blueF()), mix(from.alphaF(), to.alphaF()));
}

} // namespace

LibraryTile::LibraryTile(const LibraryItem &item, const std::optional<QImage> &image, double size,
                         bool isSelected, QWidget *parent)
    : QWidget(parent)
    , m_item(item)
    , m_image(image)
    , m_size(size)
    , m_isSelected(isSelected)
    , m_selectedness(isSelected ? 1 : 0)
{
    setAttribute(Qt::WA_Hover, false);
    setMouseTracking(true);
    auto *star = new LibraryTileStar(this);
    m_star = star;
    connect(star, &QAbstractButton::clicked, this, &LibraryTile::favoriteToggled);

    m_hoverMotion.setDuration(160);
    m_hoverMotion.setEasingCurve(QEasingCurve::OutCubic);
    connect(&m_hoverMotion, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_scale = value.toDouble();
        placeStar();
        update();
    });
    m_selectionMotion.setDuration(200);
    m_selectionMotion.setEasingCurve(QEasingCurve::OutCubic);
    connect(&m_selectionMotion, &QVariantAnimation::valueChanged, this,
            [this](const QVariant &value) {
                m_selectedness = value.toDouble();
                invalidate();
            });
    m_spinner.setInterval(80);
    connect(&m_spinner, &QTimer::timeout, this, [this] {
        m_spinnerStep = (m_spinnerStep + 1) % 12;
        update();
    });
    refresh();
}

LibraryTile::~LibraryTile() = default;

QSizeF LibraryTile::pictureSize(const LibraryItem &item, double size)
{
    if (item.isBackground())
        return {2 * size, 2 * size / 1.6};
    return {size, size};
}

double LibraryTile::picturePadding(const LibraryItem &item, double size)
{
    return item.isBackground() ? 0 : 0.12 * size;
}

QStringList LibraryTile::titleLines(const LibraryItem &item, double size)
{
    const QString title = item.displayTitle();
    const QFont &font = tileTitleFont();
    const QFontMetricsF &metrics = tileTitleMetrics();
    const double width = pictureSize(item, size).width();
    // Most titles fit on one line: no layout needed.
    if (metrics.horizontalAdvance(title) <= width)
        return {title};
    QTextLayout layout(title, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    QStringList lines;
    int secondStart = -1;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        if (lines.isEmpty()) {
            lines.append(title.mid(line.textStart(), line.textLength()).trimmed());
        } else {
            secondStart = line.textStart();
            break;
        }
    }
    layout.endLayout();
    if (secondStart >= 0)
        lines.append(metrics.elidedText(title.mid(secondStart).trimmed(), Qt::ElideRight, width));
    return lines;
}

namespace {

double tileHeightWith(const LibraryItem &item, double size, qsizetype titleLineCount)
{
    const double titleLine = tileTitleMetrics().height();
    const double captionLine = tileCaptionMetrics().height();
    return LibraryTile::pictureSize(item, size).height() + kTileTextGap
           + double(titleLineCount) * titleLine + kTileLineGap + captionLine;
}

} // namespace

double LibraryTile::tileHeight(const LibraryItem &item, double size)
{
    return tileHeightWith(item, size, titleLines(item, size).size());
}

QString LibraryTile::accessibleLabel(const LibraryItem &item)
{
    return QStringList{item.displayTitle(), libraryItemKindLabel(item.kind),
                       item.worldName.isEmpty() ? QStringLiteral("From an earlier world")
                                                : item.worldName}
        .join(QStringLiteral(", "));
}

QMargins LibraryTile::bleed()
{
    // The shadow reaches about 15 points beyond the well (11 above, 19 below, under the text)
    // and hovering grows a 560-point tile by 5.6 points each side; less than the 20 points
    // between columns and the 36 between rows, so a tile's room never covers its neighbour.
    return {18, 12, 18, 10};
}

QRectF LibraryTile::tileRect() const
{
    const QMargins room = bleed();
    return QRectF(room.left(), room.top(), pictureSize(m_item, m_size).width(), m_tileHeight);
}

QAbstractButton *LibraryTile::favoriteButton() const
{
    return m_star;
}

QSize LibraryTile::sizeHint() const
{
    const QMargins room = bleed();
    return QSize(int(std::ceil(pictureSize(m_item, m_size).width())) + room.left() + room.right(),
                 int(std::ceil(m_tileHeight)) + room.top() + room.bottom());
}

void LibraryTile::setItem(const LibraryItem &item)
{
    if (item == m_item)
        return;
    if (item.id != m_item.id) {
        // Another piece in a reused tile: it starts as a new tile would.
        m_image.reset();
        m_shownIsStale = true;
        m_hoverMotion.stop();
        m_isHovering = false;
        m_scale = 1.0;
    }
    m_item = item;
    refresh();
}

void LibraryTile::setImage(const std::optional<QImage> &image)
{
    if (image.has_value() == m_image.has_value()
        && (!image || image->cacheKey() == m_image->cacheKey()))
        return;
    m_image = image;
    m_shownIsStale = true;
    updateSpinner();
    invalidate();
}

void LibraryTile::setSize(double size)
{
    if (size == m_size)
        return;
    m_size = size;
    refresh();
}

void LibraryTile::setSelected(bool selected)
{
    if (selected == m_isSelected)
        return;
    m_isSelected = selected;
    m_selectionMotion.stop();
    if (isVisible()) {
        m_selectionMotion.setStartValue(m_selectedness);
        m_selectionMotion.setEndValue(selected ? 1.0 : 0.0);
        m_selectionMotion.start();
    } else {
        m_selectedness = selected ? 1 : 0;
    }
    setAccessibleDescription(selected ? QStringLiteral("Selected") : QString());
    invalidate();
}

void LibraryTile::setHovering(bool hovering)
{
    if (hovering == m_isHovering)
        return;
    m_isHovering = hovering;
    m_star->setVisible(m_isHovering || m_item.isFavorite);
    m_hoverMotion.stop();
    if (isVisible()) {
        m_hoverMotion.setStartValue(m_scale);
        m_hoverMotion.setEndValue(targetScale());
        m_hoverMotion.start();
    } else {
        m_scale = targetScale();
        placeStar();
    }
    update();
}

void LibraryTile::refresh()
{
    m_titleLines = titleLines(m_item, m_size);
    m_tileHeight = tileHeightWith(m_item, m_size, m_titleLines.size());
    m_caption = tileCaptionMetrics().elidedText(m_item.caption(), Qt::ElideRight,
                                                pictureSize(m_item, m_size).width());
    setAccessibleName(accessibleLabel(m_item));
    // Help text is shown as written: a prompt that merely looks like markup stays text.
    setToolTip(Qt::mightBeRichText(m_item.prompt)
                   ? QStringLiteral("<p>%1</p>").arg(m_item.prompt.toHtmlEscaped())
                   : m_item.prompt);
    static_cast<LibraryTileStar *>(m_star)->setFavorite(m_item.isFavorite);
    m_star->setVisible(m_isHovering || m_item.isFavorite);
    const QSize wanted = sizeHint();
    if (size() != wanted)
        resize(wanted);
    placeStar();
    updateSpinner();
    invalidate();
}

void LibraryTile::invalidate()
{
    update();
}

void LibraryTile::placeStar()
{
    const QRectF tile = tileRect();
    const QPointF corner(tile.left() + pictureSize(m_item, m_size).width() - kStarInset
                             - m_star->width(),
                         tile.top() + kStarInset);
    // The star grows with the tile about the tile's centre.
    const QPointF centre = tile.center();
    const QPointF placed = centre
                           + (corner + QPointF(m_star->width(), m_star->height()) / 2 - centre)
                                 * m_scale
                           - QPointF(m_star->width(), m_star->height()) / 2;
    m_star->move(placed.toPoint());
}

void LibraryTile::updateSpinner()
{
    if (!m_image && isVisible()) {
        if (!m_spinner.isActive())
            m_spinner.start();
    } else {
        m_spinner.stop();
    }
}

void LibraryTile::paintTile(QPainter &painter)
{
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const QRectF tile = tileRect();
    const QRectF frame(tile.topLeft(), pictureSize(m_item, m_size));
    drawLibraryWell(painter, frame,
                    tileMix(BrivelColors::inkShade, BrivelColors::glow, m_selectedness));
    if (m_image && !m_image->isNull()) {
        // The picture as it stands in the well, made once: scrolling and redrawing only copy it.
        const qreal dpr = libraryPaintRatio(painter);
        const QSize shownPixels = (frame.size() * dpr).toSize();
        if (m_shownIsStale || m_shownImage.size() != shownPixels
            || m_shownImage.devicePixelRatio() != dpr) {
            m_shownIsStale = false;
            // A reused tile keeps its buffer when the new piece has the same size.
            if (m_shownImage.size() != shownPixels)
                m_shownImage = QImage(shownPixels, QImage::Format_ARGB32_Premultiplied);
            m_shownImage.setDevicePixelRatio(dpr);
            m_shownImage.fill(Qt::transparent);
            const QSizeF source = QSizeF(m_image->size()) / m_image->devicePixelRatio();
            const double padding = picturePadding(m_item, m_size);
            const QSizeF room = m_item.isBackground()
                                    ? frame.size()
                                    : frame.size() - QSizeF(2 * padding, 2 * padding);
            const QSize pixels = (source.scaled(room, m_item.isBackground()
                                                          ? Qt::KeepAspectRatioByExpanding
                                                          : Qt::KeepAspectRatio)
                                  * dpr)
                                     .toSize();
            // A picture much larger than its place is averaged down first: drawing alone would
            // only sample it. Others are drawn straight, filtered.
            QImage scaled = *m_image;
            if (m_image->width() > 1.5 * pixels.width()) {
                scaled = m_image->scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
                scaled.setDevicePixelRatio(dpr);
            }
            QPainter well(&m_shownImage);
            drawLibraryPicture(well, QRectF(QPointF(0, 0), frame.size()), scaled,
                               m_item.isBackground(), padding);
        }
        painter.drawImage(frame.topLeft(), m_shownImage);
    } else {
        drawLibrarySpinner(painter, frame.center(), m_spinnerStep, BrivelColors::gold);
    }
    drawLibraryWellOutline(painter, frame, 1 + m_selectedness,
                           tileMix(BrivelColors::goldHairline, BrivelColors::gold, m_selectedness));

    const QFontMetricsF &titleMetrics = tileTitleMetrics();
    double y = frame.bottom() + kTileTextGap;
    painter.setFont(tileTitleFont());
    painter.setPen(BrivelColors::text);
    for (const QString &line : std::as_const(m_titleLines)) {
        painter.drawText(QPointF(tile.left(), y + titleMetrics.ascent()), line);
        y += titleMetrics.height();
    }
    y += kTileLineGap;
    painter.setFont(tileCaptionFont());
    painter.setPen(BrivelColors::textTertiary);
    painter.drawText(QPointF(tile.left(), y + tileCaptionMetrics().ascent()), m_caption);
}

void LibraryTile::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    if (m_scale != 1.0) {
        const QPointF centre = tileRect().center();
        painter.translate(centre);
        painter.scale(m_scale, m_scale);
        painter.translate(-centre);
    }
    paintTile(painter);
}

void LibraryTile::enterEvent(QEnterEvent *event)
{
    setHovering(tileRect().contains(event->position()));
}

void LibraryTile::leaveEvent(QEvent *)
{
    setHovering(false);
}

void LibraryTile::mousePressEvent(QMouseEvent *event)
{
    if (!tileRect().contains(event->position())) {
        event->ignore();
        return;
    }
    if (event->button() == Qt::LeftButton) {
        m_pressPos = event->position().toPoint();
        // A press selects at once, also the first press of a double click.
        Q_EMIT pressed();
    }
}

void LibraryTile::mouseMoveEvent(QMouseEvent *event)
{
    setHovering(tileRect().contains(event->position()));
    if (m_pressPos && (event->buttons() & Qt::LeftButton)
        && (event->position().toPoint() - *m_pressPos).manhattanLength()
               >= QApplication::startDragDistance()) {
        m_pressPos.reset();
        Q_EMIT dragRequested();
    }
}

void LibraryTile::mouseReleaseEvent(QMouseEvent *)
{
    m_pressPos.reset();
}

void LibraryTile::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (!tileRect().contains(event->position()) || event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    Q_EMIT doubleClicked();
}

void LibraryTile::contextMenuEvent(QContextMenuEvent *event)
{
    if (!tileRect().contains(event->pos())) {
        event->ignore();
        return;
    }
    Q_EMIT menuRequested(event->globalPos());
}

void LibraryTile::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    updateSpinner();
}

void LibraryTile::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    m_spinner.stop();
}

void LibraryTile::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    invalidate();
}

} // namespace brivel
