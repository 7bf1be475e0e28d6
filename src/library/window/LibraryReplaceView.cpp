// SPDX-License-Identifier: MIT
#include "library/window/LibraryReplaceView.h"

#include "ui/BrivelColors.h"
#include "library/window/LibraryLook.h"
#include "ui/PlainTextLabel.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QRadialGradient>
#include <QVBoxLayout>

#include <cmath>

namespace brivel {

namespace {

constexpr int kReplaceMargin = 20;
constexpr qreal kReplaceCardRadius = 10;
constexpr qreal kReplaceCardHeight = 96;
// The glow's outer radius reaches past the card's corners, so its darkest stop never shows.
constexpr qreal kReplaceGlowRadius = 173.6;
// A square picture keeps 12 % of the card free on every side.
constexpr qreal kReplaceFitInset = 11.52;

// Sizes are points, as everywhere in the app's own drawing, not typographic points.
QFont replaceFont(int points, QFont::Weight weight = QFont::Normal)
{
    QFont font;
    font.setPixelSize(points);
    font.setWeight(weight);
    return font;
}

// One picture of a card, drawn at whatever scale the screen has.
class ReplaceCardPicture final : public QWidget
{
public:
    ReplaceCardPicture(std::optional<QImage> image, bool isWide)
        : m_image(std::move(image))
        , m_isWide(isWide)
    {
        const QSizeF size = LibraryReplaceView::pictureSize(isWide);
        setFixedSize(int(std::ceil(size.width())), int(std::ceil(size.height())));
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        LibraryReplaceView::paintPicture(
            painter, QRectF(QPointF(0, 0), LibraryReplaceView::pictureSize(m_isWide)), m_image,
            m_isWide);
    }

private:
    std::optional<QImage> m_image;
    bool m_isWide;
};

// A picture over its label; read out as one element named by the label.
QWidget *replaceCard(const std::optional<QImage> &image, bool isWide, const QString &label)
{
    auto *card = new QWidget;
    card->setAccessibleName(label);
    auto *layout = new QVBoxLayout(card);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    layout->addWidget(new ReplaceCardPicture(image, isWide), 0, Qt::AlignHCenter);
    layout->addWidget(plainTextLabel(label, nullptr,
                                     {.alignment = Qt::AlignCenter,
                                      .font = replaceFont(11),
                                      .colour = BrivelColors::textTertiary}));
    return card;
}

} // namespace

LibraryReplaceView::LibraryReplaceView(const LibraryReplaceRequest &request,
                                       std::function<void(LibraryReplaceDecision)> decide,
                                       QWidget *parent)
    : QWidget(parent)
    , m_decide(std::move(decide))
{
    setFixedWidth(kWidth);
    setAccessibleName(request.title);
    // The dark scheme whatever the desktop's: the box and the buttons read on the plum plate.
    QPalette dark = palette();
    dark.setColor(QPalette::Window, BrivelColors::panel);
    dark.setColor(QPalette::WindowText, BrivelColors::text);
    dark.setColor(QPalette::Base, BrivelColors::well);
    dark.setColor(QPalette::Text, BrivelColors::text);
    dark.setColor(QPalette::Button, BrivelColors::well);
    dark.setColor(QPalette::ButtonText, BrivelColors::text);
    dark.setColor(QPalette::Highlight, BrivelColors::goldDeep);
    dark.setColor(QPalette::HighlightedText, BrivelColors::ink);
    setPalette(dark);

    // The side margins belong to the texts: two wide cards and the arrow between them take 347
    // of the 360 points and reach into the margins, as they should.
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, kReplaceMargin, 0, kReplaceMargin);
    layout->setSpacing(12);

    QFont titleFont(QStringLiteral("serif"));
    titleFont.setStyleHint(QFont::Serif);
    titleFont.setPixelSize(22);
    titleFont.setWeight(QFont::Medium);
    QLabel *title = plainTextLabel(
        request.title, nullptr,
        {.alignment = Qt::AlignCenter, .font = titleFont, .colour = BrivelColors::text});
    title->setWordWrap(true);
    title->setContentsMargins(kReplaceMargin, 0, kReplaceMargin, 0);
    layout->addWidget(title);

    // One line at most: a long detail is cut short rather than wrapped.
    const QFont detailFont = replaceFont(11);
    const QString detailLine =
        QFontMetrics(detailFont)
            .elidedText(QString(request.detail).replace(QLatin1Char('\n'), QLatin1Char(' ')),
                        Qt::ElideRight, kWidth - 2 * kReplaceMargin);
    layout->addWidget(plainTextLabel(
        detailLine, nullptr,
        {.alignment = Qt::AlignCenter, .font = detailFont, .colour = BrivelColors::textTertiary}));

    auto *pictures = new QHBoxLayout;
    pictures->setSpacing(12);
    pictures->addStretch();
    pictures->addWidget(replaceCard(request.before, request.isWide, QStringLiteral("Now")));
    QLabel *arrow = plainTextLabel(QStringLiteral("→"), nullptr,
                                   {.alignment = Qt::AlignCenter,
                                    .font = replaceFont(16, QFont::Light),
                                    .colour = BrivelColors::gold});
    // Level with the pictures, not with the pictures and their labels.
    arrow->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    arrow->setContentsMargins(0, int(kReplaceCardHeight / 2 - arrow->sizeHint().height() / 2), 0,
                              0);
    pictures->addWidget(arrow, 0, Qt::AlignTop);
    pictures->addWidget(
        replaceCard(request.after, request.isWide, QStringLiteral("From the Library")));
    pictures->addStretch();
    layout->addLayout(pictures);

    m_dontAskAgain = new QCheckBox(QStringLiteral("Don’t ask again"));
    m_dontAskAgain->setFont(replaceFont(13));
    QPalette boxPalette = dark;
    boxPalette.setColor(QPalette::WindowText, BrivelColors::textSecondary);
    // The style outlines the box in a darker shade of the window colour: gold keeps it visible
    // on the dark plate.
    boxPalette.setColor(QPalette::Window, BrivelColors::gold);
    m_dontAskAgain->setPalette(boxPalette);
    layout->addWidget(m_dontAskAgain, 0, Qt::AlignHCenter);

    auto *cancel = new QPushButton(QStringLiteral("Cancel"));
    auto *replace = new QPushButton(QStringLiteral("Replace"));
    replace->setDefault(true);
    const QString buttonLook = QStringLiteral(
        "QPushButton { font-size: 13px; padding: 6px 18px; border-radius: 7px; color: %1;"
        " background: %2; border: 1px solid %3; }"
        " QPushButton:pressed { background: %4; }");
    cancel->setStyleSheet(buttonLook.arg(
        libraryRgba(BrivelColors::text), libraryRgba(BrivelColors::selectionFill),
        libraryRgba(BrivelColors::goldHairline), libraryRgba(BrivelColors::fieldFill)));
    replace->setStyleSheet(
        buttonLook.arg(libraryRgba(BrivelColors::ink), libraryRgba(BrivelColors::goldDeep),
                       libraryRgba(BrivelColors::gold), libraryRgba(BrivelColors::gold)));
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    buttons->addStretch();
    buttons->addWidget(cancel);
    buttons->addWidget(replace);
    buttons->addStretch();
    layout->addLayout(buttons);

    connect(cancel, &QPushButton::clicked, this,
            [this] { m_decide(LibraryReplaceDecision::cancel()); });
    connect(replace, &QPushButton::clicked, this, &LibraryReplaceView::decideReplace);
}

QSizeF LibraryReplaceView::pictureSize(bool isWide)
{
    return QSizeF(isWide ? kReplaceCardHeight * 1.6 : kReplaceCardHeight, kReplaceCardHeight);
}

void LibraryReplaceView::paintPicture(QPainter &painter, const QRectF &frame,
                                      const std::optional<QImage> &image, bool isWide)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    QPainterPath shape;
    shape.addRoundedRect(frame, kReplaceCardRadius, kReplaceCardRadius);
    painter.setClipPath(shape);

    QRadialGradient glow(frame.center(), kReplaceGlowRadius);
    glow.setColorAt(0, BrivelColors::withOpacity(BrivelColors::parchment, 0.2));
    glow.setColorAt(0.5, BrivelColors::well);
    glow.setColorAt(1, BrivelColors::ink);
    painter.fillPath(shape, glow);

    if (image && !image->isNull()) {
        const QSizeF own = QSizeF(image->size()) / image->devicePixelRatio();
        QRectF target;
        if (isWide) {
            // Filling: the picture covers the card and its overflow is clipped away.
            const QSizeF filled = own.scaled(frame.size(), Qt::KeepAspectRatioByExpanding);
            target = QRectF(QPointF(0, 0), filled);
        } else {
            const QRectF inner = frame.adjusted(kReplaceFitInset, kReplaceFitInset,
                                                -kReplaceFitInset, -kReplaceFitInset);
            target = QRectF(QPointF(0, 0), own.scaled(inner.size(), Qt::KeepAspectRatio));
        }
        target.moveCenter(frame.center());
        painter.drawImage(target, *image);
    } else {
        painter.setFont(replaceFont(20, QFont::Medium));
        painter.setPen(BrivelColors::textTertiary);
        painter.drawText(frame, Qt::AlignCenter, QStringLiteral("?"));
    }
    painter.restore();
}

void LibraryReplaceView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The outline lies inside the plate: half a point in from its edge.
    const QRectF plate = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(QPen(BrivelColors::goldLine, 1));
    painter.setBrush(BrivelColors::panel);
    painter.drawRoundedRect(plate, kCornerRadius - 0.5, kCornerRadius - 0.5);
}

void LibraryReplaceView::keyPressEvent(QKeyEvent *event)
{
    // The keys reach the view from whichever child has the focus, since none of them take them.
    if (event->key() == Qt::Key_Escape)
        m_decide(LibraryReplaceDecision::cancel());
    else if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        decideReplace();
    else
        QWidget::keyPressEvent(event);
}

void LibraryReplaceView::decideReplace()
{
    m_decide(LibraryReplaceDecision::replace(m_dontAskAgain->isChecked()));
}

} // namespace brivel
