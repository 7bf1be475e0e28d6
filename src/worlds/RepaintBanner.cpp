// SPDX-License-Identifier: MIT
#include "worlds/RepaintBanner.h"

#include "foundation/FormatUSD.h"
#include "foundation/TaskHandle.h"
#include "worlds/WorldsController.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTimer>

#include <cmath>

namespace brivel {

namespace {

QCoro::Task<> repaintFromBanner(QPointer<WorldsController> worlds)
{
    if (worlds)
        co_await worlds->repaintOfferedWorld();
}

/// The small indeterminate progress indicator: twelve spokes, the brightest one turning.
class BannerSpinner final : public QWidget
{
public:
    explicit BannerSpinner(QWidget *parent)
        : QWidget(parent)
    {
        setFixedSize(16, 16);
        m_timer.setInterval(80);
        QObject::connect(&m_timer, &QTimer::timeout, this, [this] {
            m_step = (m_step + 1) % 12;
            update();
        });
    }

protected:
    void showEvent(QShowEvent *) override { m_timer.start(); }
    void hideEvent(QHideEvent *) override { m_timer.stop(); }
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QPointF centre = QRectF(rect()).center();
        const QColor ink = palette().color(QPalette::WindowText);
        for (int i = 0; i < 12; ++i) {
            const double rad = qDegreesToRadians(i * 30.0 - 90.0);
            const int age = (m_step - i + 12) % 12;
            QColor spoke = ink;
            spoke.setAlphaF(1.0 - age * 0.07);
            painter.setPen(QPen(spoke, 1.6, Qt::SolidLine, Qt::RoundCap));
            painter.drawLine(centre + QPointF(3.5 * std::cos(rad), 3.5 * std::sin(rad)),
                             centre + QPointF(7 * std::cos(rad), 7 * std::sin(rad)));
        }
    }

private:
    QTimer m_timer;
    int m_step = 0;
};

} // namespace

RepaintBanner::RepaintBanner(World world, WorldsController *worlds, QWidget *parent)
    : QWidget(parent)
    , m_world(std::move(world))
    , m_worlds(worlds)
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);

    m_message = new QLabel(QStringLiteral("\u201C%1\u201D is back without its painting (it isn't "
                                          "cached anymore).")
                               .arg(m_world.name),
                           this);
    m_message->setTextFormat(Qt::PlainText);
    m_message->setWordWrap(true);
    QFont callout = m_message->font();
    callout.setPixelSize(12);
    m_message->setFont(callout);
    row->addWidget(m_message, 1);

    m_repaint = new QPushButton(repaintTitle(locale()), this);
    m_repaint->setAutoDefault(false);
    connect(m_repaint, &QPushButton::clicked, this, [this] {
        // The repaint outlives the banner, which goes away when it ends.
        TaskHandle<void>::start(
            [worlds = m_worlds](CancelToken) { return repaintFromBanner(worlds); });
    });
    row->addWidget(m_repaint);

    m_notNow = new QPushButton(QStringLiteral("Not Now"), this);
    m_notNow->setAutoDefault(false);
    connect(m_notNow, &QPushButton::clicked, this, [this] {
        if (m_worlds)
            m_worlds->setRepaintOffer(std::nullopt);
    });
    row->addWidget(m_notNow);

    m_progress = new BannerSpinner(this);
    row->addWidget(m_progress);

    if (m_worlds)
        connect(m_worlds, &WorldsController::isRepaintingChanged, this,
                &RepaintBanner::refreshRepainting);
    refreshRepainting();
}

RepaintBanner::~RepaintBanner() = default;

QString RepaintBanner::repaintTitle(const QLocale &locale)
{
    return QStringLiteral("Repaint (about ") + formatUSD(repaintCostUSD, 2, locale)
           + QLatin1Char(')');
}

void RepaintBanner::refreshRepainting()
{
    const bool repainting = m_worlds && m_worlds->isRepainting();
    m_repaint->setVisible(!repainting);
    m_notNow->setVisible(!repainting);
    m_progress->setVisible(repainting);
}

void RepaintBanner::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // The amount is written in the user's locale and follows it while the banner shows.
    if (event->type() == QEvent::LocaleChange)
        m_repaint->setText(repaintTitle(locale()));
}

} // namespace brivel
