// SPDX-License-Identifier: MIT
#include "wish/WishPillView.h"

#include "look/DesktopStyle.h"
#include "foundation/ReadableText.h"
#include "wish/WishBarModel.h"

#include <QActionGroup>
#include <QContextMenuEvent>
#include <QEasingCurve>
#include <QFontMetricsF>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QSvgRenderer>

#include <algorithm>
#include <cmath>

namespace brivel {

namespace {

const QString &wishPillTitle()
{
    static const QString title = QStringLiteral("What do you wish for?");
    return title;
}

// No blur behind a child widget here: a faint light veil stands in for the thin frosted layer
// under the world's fill, so the capsule still reads on a dark fill over a dark wallpaper.
constexpr QColor kWishPillMaterial(255, 255, 255, 28);
// A pressed plain button dims what it shows.
constexpr double kWishPillPressedOpacity = 0.6;
// The symbol is drawn a little taller than the text's em, and set half an em from the words.
constexpr double kWishPillSymbolScale = 1.15;
constexpr double kWishPillLabelSpacing = 0.5;

} // namespace

WishPillView::WishPillView(WishPillMode mode, std::function<void()> action,
                           std::function<void(WishPillMode)> setMode, QWidget *parent)
    : QWidget(parent)
    , m_mode(mode)
    , m_action(std::move(action))
    , m_setMode(std::move(setMode))
{
    setAccessibleName(wishPillTitle());
    setToolTip(WishBarModel::whatTheWishBarIs());
    setFocusPolicy(Qt::NoFocus);
    // Mouse moves must reach the desktop window even over the pill: without tracking of its
    // own, the pill hands them up to its parents.
    setMouseTracking(false);
    setStyle(DesktopStyle::standard());
    m_expansion = isExpanded() ? 1 : 0;

    QEasingCurve easeOut(QEasingCurve::BezierSpline);
    easeOut.addCubicBezierSegment(QPointF(0, 0), QPointF(0.58, 1), QPointF(1, 1));
    m_resize.setEasingCurve(easeOut);
    m_resize.setDuration(resizeMilliseconds);
    connect(&m_resize, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_expansion = value.toDouble();
        update();
    });
}

WishPillView::~WishPillView() = default;

void WishPillView::updateMode(WishPillMode mode)
{
    if (m_mode == mode)
        return;
    m_mode = mode;
    m_click.cancel();
    followExpanded();
    update();
}

void WishPillView::setStyle(const DesktopStyle &style)
{
    m_font = style.pillFont;
    // The style speaks in points, one logical pixel each; a point size would grow with the
    // screen's font DPI and no longer fit the capsule the padding describes.
    if (m_font.pointSizeF() > 0)
        m_font.setPixelSize(std::max(1, int(std::lround(m_font.pointSizeF()))));
    m_textColor = style.pillTextColor;
    m_fill = style.pillFill;
    m_borderColor = style.pillBorderColor;
    m_padding = style.pillPadding;
    updateGeometry();
    update();
}

void WishPillView::setReduceMotion(bool reduceMotion)
{
    m_reduceMotion = reduceMotion;
}

void WishPillView::setNear(bool near)
{
    if (m_isNear == near)
        return;
    m_isNear = near;
    followExpanded();
}

bool WishPillView::isExpanded() const
{
    return m_mode == WishPillMode::Always || (m_mode == WishPillMode::OnHover && m_isNear);
}

QSizeF WishPillView::faceSize(bool expanded) const
{
    if (!expanded) {
        const double t = m_padding.top;
        return {4.4 * t, 4.4 * t};
    }
    const QFontMetricsF metrics(m_font);
    const double side = symbolSide();
    const double content = side + kWishPillLabelSpacing * m_font.pixelSize()
                           + metrics.horizontalAdvance(wishPillTitle());
    return {m_padding.leading + content + m_padding.trailing,
            m_padding.top + std::max(metrics.height(), side) + m_padding.bottom};
}

QRectF WishPillView::faceRect() const
{
    QRectF face(QPointF(), faceSize(isExpanded()));
    face.moveCenter(QRectF(rect()).center());
    return face;
}

QRectF WishPillView::hotZone(const QRectF &face)
{
    return face.adjusted(-hotZoneMargin, -hotZoneMargin, hotZoneMargin, hotZoneMargin);
}

void WishPillView::pointerMoved(const QPointF &globalPos)
{
    if (m_mode != WishPillMode::OnHover)
        return;
    setNear(hotZone(faceRect()).contains(mapFromGlobal(globalPos)));
}

void WishPillView::pointerLeft()
{
    setNear(false);
}

QMenu *WishPillView::addModePicker(QMenu *menu, WishPillMode current,
                                   std::function<void(WishPillMode)> setMode)
{
    QMenu *picker = menu->addMenu(QStringLiteral("Show Rare Zida"));
    auto *group = new QActionGroup(picker);
    for (const auto &[mode, raw] : EnumRawValues<WishPillMode>::values) {
        QAction *entry = picker->addAction(wishPillModeMenuTitle(mode));
        entry->setCheckable(true);
        entry->setChecked(mode == current);
        group->addAction(entry);
        QObject::connect(entry, &QAction::triggered, picker, [setMode, pick = mode] {
            if (setMode)
                setMode(pick);
        });
    }
    return picker;
}

QSize WishPillView::sizeHint() const
{
    const QSizeF face = faceSize(true);
    return {int(std::ceil(face.width())), int(std::ceil(face.height()))};
}

void WishPillView::paintEvent(QPaintEvent *)
{
    if (m_mode == WishPillMode::Hidden)
        return;
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    if (m_click.isPressed())
        painter.setOpacity(kWishPillPressedOpacity);

    const QRectF face = shownFaceRect();
    const double radius = face.height() / 2;
    QPainterPath capsule;
    capsule.addRoundedRect(face, radius, radius);
    painter.fillPath(capsule, kWishPillMaterial);
    // A world's fill may be too faint for its text over a busy wallpaper: a scrim under the fill
    // makes up the difference, and stays clear when the fill reads on its own.
    painter.fillPath(capsule,
                     ReadableText::scrimFor(m_textColor.toQColor(), ReadableText::minimumContrast,
                                            m_fill.toQColor()));
    painter.fillPath(capsule, m_fill.toQColor());
    // The border lies inside the capsule's edge, as the hit area does.
    painter.setPen(QPen(m_borderColor.toQColor(), 1));
    painter.drawRoundedRect(face.adjusted(0.5, 0.5, -0.5, -0.5), radius - 0.5, radius - 0.5);

    painter.setClipPath(capsule);
    const double side = symbolSide();
    // The symbol slides from the centre to its place in the label at the pace the capsule
    // widens, so the words follow it in without a gap opening at the leading end.
    const double expandedOffset = faceSize(true).width() / 2 - m_padding.leading - side / 2;
    const double symbolX = face.center().x() - expandedOffset * m_expansion;
    const QRectF symbolRect(symbolX - side / 2, face.center().y() - side / 2, side, side);
    painter.drawImage(symbolRect, tintedSymbol(side, painter.device()->devicePixelRatioF()));

    if (m_expansion > 0) {
        painter.setOpacity(painter.opacity() * m_expansion);
        painter.setFont(m_font);
        painter.setPen(m_textColor.toQColor());
        const double textLeft = symbolRect.right() + kWishPillLabelSpacing * m_font.pixelSize();
        painter.drawText(QRectF(textLeft, face.top(), face.right() - textLeft, face.height()),
                         Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, wishPillTitle());
    }
}

void WishPillView::mousePressEvent(QMouseEvent *event)
{
    m_click.press(*this, event,
                  m_mode != WishPillMode::Hidden && capsuleContains(event->position()));
}

void WishPillView::mouseReleaseEvent(QMouseEvent *event)
{
    if (m_click.release(*this, event, capsuleContains(event->position())) && m_action)
        m_action();
}

void WishPillView::contextMenuEvent(QContextMenuEvent *event)
{
    if (m_mode == WishPillMode::Hidden || !capsuleContains(event->pos())) {
        event->ignore();
        return;
    }
    // Unparented and holding a copy of the setter: picking Hidden may make the host drop the
    // pill while the menu is still open.
    QMenu menu;
    addModePicker(&menu, m_mode, m_setMode);
    menu.exec(event->globalPos());
}

double WishPillView::symbolSide() const
{
    return std::round(kWishPillSymbolScale * m_font.pixelSize());
}

void WishPillView::followExpanded()
{
    const double target = isExpanded() ? 1 : 0;
    m_resize.stop();
    if (m_reduceMotion || !isVisible() || m_expansion == target) {
        m_expansion = target;
        update();
        return;
    }
    m_resize.setStartValue(m_expansion);
    m_resize.setEndValue(target);
    m_resize.start();
}

QRectF WishPillView::shownFaceRect() const
{
    const QSizeF compact = faceSize(false);
    const QSizeF expanded = faceSize(true);
    QRectF face(QPointF(), compact + (expanded - compact) * m_expansion);
    face.moveCenter(QRectF(rect()).center());
    return face;
}

bool WishPillView::capsuleContains(const QPointF &pos) const
{
    const QRectF face = shownFaceRect();
    QPainterPath capsule;
    capsule.addRoundedRect(face, face.height() / 2, face.height() / 2);
    return capsule.contains(pos);
}

const QImage &WishPillView::tintedSymbol(double side, double devicePixelRatio)
{
    const QString key =
        QStringLiteral("%1@%2 %3").arg(side).arg(devicePixelRatio).arg(m_textColor.hexString());
    if (key == m_symbolKey)
        return m_symbol;
    const int pixels = std::max(1, int(std::lround(side * devicePixelRatio)));
    QImage symbol(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    symbol.fill(Qt::transparent);
    {
        QPainter painter(&symbol);
        QSvgRenderer(QStringLiteral(":/icons/sparkles.svg")).render(&painter);
        // The drawing's own colours are dropped: the symbol takes the world's text colour.
        painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        painter.fillRect(symbol.rect(), m_textColor.toQColor());
    }
    symbol.setDevicePixelRatio(devicePixelRatio);
    m_symbol = symbol;
    m_symbolKey = key;
    return m_symbol;
}

} // namespace brivel
