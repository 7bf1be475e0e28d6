// SPDX-License-Identifier: MIT
#include "desktop/widgets/WidgetGalleryView.h"

#include "desktop/widgets/WidgetController.h"

#include <QDateEdit>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QSvgRenderer>
#include <QVBoxLayout>

namespace brivel {

namespace {

struct GalleryEntry
{
    const char *symbol;
    const char *description;
};

GalleryEntry galleryEntry(WidgetKind kind)
{
    switch (kind) {
    case WidgetKind::Clock:
        return {"clock", "The time, and the date if the world shows it."};
    case WidgetKind::Date:
        return {"calendar.day.timeline.left", "Today's weekday and date."};
    case WidgetKind::Calendar:
        return {"calendar", "Your next events, from a folder of calendar (.ics) files you choose "
                            "when it is added."};
    case WidgetKind::Countdown:
        return {"hourglass", "Days until a date you choose."};
    case WidgetKind::Note:
        return {"note.text", "A short note you can edit in place."};
    case WidgetKind::Photo:
        return {"photo", "A picture you choose."};
    }
    return {"", ""};
}

/// The kind's symbol, 26 points high in a 36-point column, in the text colour.
QPixmap gallerySymbol(const QString &name, const QColor &color, qreal scale)
{
    QPixmap pixmap(QSize(36, 30) * scale);
    pixmap.setDevicePixelRatio(scale);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    QSvgRenderer(QStringLiteral(":/glyphs/%1.svg").arg(name))
        .render(&painter, QRectF(5, 2, 26, 26));
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(QRectF(0, 0, 36, 30), color);
    return pixmap;
}

/// A row's panel: the text colour at 6 % opacity in a rounded rectangle of radius 10.
class GalleryRowFrame final : public QFrame
{
public:
    using QFrame::QFrame;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QColor fill = palette().color(QPalette::WindowText);
        fill.setAlphaF(0.06);
        painter.setPen(Qt::NoPen);
        painter.setBrush(fill);
        painter.drawRoundedRect(QRectF(rect()), 10, 10);
    }
};

} // namespace

WidgetGalleryView::WidgetGalleryView(WidgetController &controller, const QDateTime &firstOpened,
                                     std::function<void()> close, QWidget *parent)
    : QWidget(parent)
    , m_controller(controller)
    , m_close(std::move(close))
{
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    outer->addWidget(scroll);

    auto *column = new QWidget(scroll);
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(20, 20, 20, 20);
    layout->setSpacing(12);
    auto *opening = new QLabel(QStringLiteral("Widgets take on the look of your world. Drag them "
                                              "to move; right-click to resize or remove."),
                               column);
    opening->setWordWrap(true);
    opening->setForegroundRole(QPalette::PlaceholderText);
    layout->addWidget(opening);
    m_notice = new QLabel(column);
    m_notice->setWordWrap(true);
    m_notice->setStyleSheet(QStringLiteral("color: rgb(255, 149, 0);"));
    layout->addWidget(m_notice);

    // The countdown's inputs outlive every addition: the window is made once and kept.
    m_countdownDate = new QDateEdit(column);
    m_countdownDate->setAccessibleName(QStringLiteral("Date"));
    m_countdownDate->setCalendarPopup(true);
    const QDate today = firstOpened.toLocalTime().date();
    const QDate inMonth = today.addDays(30);
    m_countdownDate->setDate(inMonth.isValid() ? inMonth : today);
    m_countdownLabel = new QLineEdit(column);
    m_countdownLabel->setPlaceholderText(QStringLiteral("Label (e.g. Vacation)"));

    for (const auto &[kind, raw] : EnumRawValues<WidgetKind>::values) {
        Q_UNUSED(raw);
        layout->addWidget(makeRow(kind));
    }
    layout->addStretch();
    scroll->setWidget(column);

    connect(&m_controller, &WidgetController::noticeChanged, this, &WidgetGalleryView::showNotice);
    showNotice();
}

QDate WidgetGalleryView::countdownDate() const
{
    return m_countdownDate->date();
}

QString WidgetGalleryView::countdownLabel() const
{
    return m_countdownLabel->text();
}

QWidget *WidgetGalleryView::makeRow(WidgetKind kind)
{
    const GalleryEntry entry = galleryEntry(kind);
    auto *row = new GalleryRowFrame(this);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->setSpacing(12);

    auto *symbol = new QLabel(row);
    symbol->setFixedWidth(36);
    symbol->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    symbol->setPixmap(gallerySymbol(QString::fromLatin1(entry.symbol),
                                    palette().color(QPalette::WindowText), devicePixelRatioF()));
    layout->addWidget(symbol, 0, Qt::AlignTop);

    auto *texts = new QVBoxLayout;
    texts->setSpacing(6);
    auto *title = new QLabel(widgetKindTitle(kind), row);
    QFont headline = title->font();
    headline.setBold(true);
    title->setFont(headline);
    texts->addWidget(title);
    auto *description = new QLabel(QString::fromUtf8(entry.description), row);
    description->setWordWrap(true);
    description->setForegroundRole(QPalette::PlaceholderText);
    texts->addWidget(description);
    if (kind == WidgetKind::Countdown) {
        m_countdownDate->setParent(row);
        m_countdownLabel->setParent(row);
        texts->addWidget(m_countdownDate, 0, Qt::AlignLeft);
        texts->addWidget(m_countdownLabel);
    }
    layout->addLayout(texts, 1);

    auto *button = new QPushButton(
        kind == WidgetKind::Photo ? QStringLiteral("Choose\u2026") : QStringLiteral("Add"), row);
    button->setAccessibleName(widgetKindTitle(kind));
    connect(button, &QPushButton::clicked, this, [this, kind] { addFromRow(kind); });
    layout->addWidget(button, 0, Qt::AlignTop);
    return row;
}

QCoro::Task<> WidgetGalleryView::addFromRow(WidgetKind kind)
{
    std::optional<WidgetCountdown> countdown;
    if (kind == WidgetKind::Countdown) {
        countdown = WidgetCountdown{QDateTime(m_countdownDate->date(), QTime(0, 0), Qt::LocalTime),
                                    m_countdownLabel->text()};
    }
    QPointer<WidgetGalleryView> self(this);
    const std::optional<DesktopWidget> added = co_await m_controller.add(kind, countdown);
    if (added && self && self->m_close)
        self->m_close();
}

void WidgetGalleryView::showNotice()
{
    const std::optional<QString> &notice = m_controller.notice();
    m_notice->setText(notice.value_or(QString()));
    m_notice->setVisible(notice.has_value());
}

} // namespace brivel
