// SPDX-License-Identifier: MIT
#include "living/LivingOfferChip.h"

#include "look/DesktopStyle.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace brivel {

namespace {

// The same faint light veil the Rare Zida lays under the world's fill, so the two read as one
// family on any wallpaper.
constexpr QColor kOfferChipMaterial(255, 255, 255, 28);
constexpr double kOfferChipPressedOpacity = 0.6;
constexpr int kOfferChipFontPixels = 12;
constexpr double kOfferChipLeading = 12;
constexpr double kOfferChipCloseGap = 6;
constexpr int kOfferChipCloseSide = 18;
constexpr double kOfferChipTrailing = 5;

/// The chip's close control: an × in a faint disc of the text colour.
class OfferChipCloseButton final : public QAbstractButton
{
public:
    explicit OfferChipCloseButton(QWidget *parent)
        : QAbstractButton(parent)
    {
        setObjectName(QStringLiteral("livingOfferDismiss"));
        setToolTip(QStringLiteral("Not Now"));
        setAccessibleName(QStringLiteral("Not Now"));
        setFocusPolicy(Qt::NoFocus);
        setCursor(Qt::PointingHandCursor);
        setFixedSize(kOfferChipCloseSide, kOfferChipCloseSide);
    }
    void setColour(QColor colour)
    {
        m_colour = colour;
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        if (isDown())
            painter.setOpacity(kOfferChipPressedOpacity);
        const QRectF disc = QRectF(rect()).adjusted(1, 1, -1, -1);
        QColor wash = m_colour;
        wash.setAlphaF(m_colour.alphaF() * (underMouse() ? 0.3 : 0.18));
        painter.setPen(Qt::NoPen);
        painter.setBrush(wash);
        painter.drawEllipse(disc);
        QPen pen(m_colour, 1.4);
        pen.setCapStyle(Qt::RoundCap);
        painter.setPen(pen);
        const double arm = disc.width() * 0.18;
        const QPointF c = disc.center();
        painter.drawLine(c + QPointF(-arm, -arm), c + QPointF(arm, arm));
        painter.drawLine(c + QPointF(-arm, arm), c + QPointF(arm, -arm));
    }
    void enterEvent(QEnterEvent *event) override
    {
        QAbstractButton::enterEvent(event);
        update();
    }
    void leaveEvent(QEvent *event) override
    {
        QAbstractButton::leaveEvent(event);
        update();
    }

private:
    QColor m_colour = Qt::white;
};

} // namespace

LivingOfferChip::LivingOfferChip(LivingOffer offer, std::function<void()> accept,
                                 std::function<void()> dismiss, QWidget *parent)
    : QWidget(parent)
    , m_offer(std::move(offer))
    , m_onAccept(std::move(accept))
    , m_onDismiss(std::move(dismiss))
{
    setObjectName(QStringLiteral("livingOfferChip"));
    setAccessibleName(title());
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
    auto *close = new OfferChipCloseButton(this);
    m_dismiss = close;
    connect(close, &QAbstractButton::clicked, this, [this] {
        if (m_onDismiss)
            m_onDismiss();
    });
    setStyle(DesktopStyle::standard());
}

LivingOfferChip::~LivingOfferChip() = default;

QString LivingOfferChip::title()
{
    return QStringLiteral("Bring this world to life");
}

void LivingOfferChip::setStyle(const DesktopStyle &style)
{
    // The pill's face, a size smaller: the chip sits one pill height above it and must not
    // outweigh it.
    m_font = style.pillFont;
    m_font.setPixelSize(kOfferChipFontPixels);
    m_textColor = style.pillTextColor;
    m_fill = style.pillFill;
    m_borderColor = style.pillBorderColor;
    static_cast<OfferChipCloseButton *>(m_dismiss)->setColour(m_textColor.toQColor());
    updateGeometry();
    update();
}

QSize LivingOfferChip::sizeHint() const
{
    const double text = QFontMetricsF(m_font).horizontalAdvance(title());
    const double width = kOfferChipLeading + text + kOfferChipCloseGap + kOfferChipCloseSide
                         + kOfferChipTrailing;
    // Even, so that the host can centre it on a whole point.
    const int even = 2 * int(std::ceil(width / 2));
    return QSize(even, chipHeight);
}

QRectF LivingOfferChip::capsule() const
{
    const double h = std::min<double>(height(), chipHeight);
    return QRectF(0, (height() - h) / 2, width(), h);
}

void LivingOfferChip::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (m_click.isPressed())
        painter.setOpacity(kOfferChipPressedOpacity);
    const QRectF face = capsule();
    const double radius = face.height() / 2;
    QPainterPath path;
    path.addRoundedRect(face, radius, radius);
    painter.fillPath(path, kOfferChipMaterial);
    painter.fillPath(path, m_fill.toQColor());
    painter.setPen(QPen(m_borderColor.toQColor(), 1));
    painter.drawRoundedRect(face.adjusted(0.5, 0.5, -0.5, -0.5), radius - 0.5, radius - 0.5);

    painter.setFont(m_font);
    painter.setPen(m_textColor.toQColor());
    const double textRight = m_dismiss->geometry().left() - kOfferChipCloseGap;
    painter.drawText(
        QRectF(kOfferChipLeading, face.top(), textRight - kOfferChipLeading, face.height()),
        Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, title());
}

void LivingOfferChip::mousePressEvent(QMouseEvent *event)
{
    m_click.press(*this, event, true);
}

void LivingOfferChip::mouseReleaseEvent(QMouseEvent *event)
{
    if (m_click.release(*this, event, rect().contains(event->position().toPoint())) && m_onAccept)
        m_onAccept();
}

void LivingOfferChip::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const int side = kOfferChipCloseSide;
    m_dismiss->move(width() - int(kOfferChipTrailing) - side, (height() - side) / 2);
}

} // namespace brivel
