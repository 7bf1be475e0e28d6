// SPDX-License-Identifier: MIT
#include "living/LivingProgressPanel.h"

#include "look/DesktopStyle.h"
#include "living/FloatingNoticeWindow.h"
#include "living/LivingWorldsController.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <cmath>

namespace brivel {
namespace {

constexpr int kLivingPillHeight = 44;
constexpr int kLivingPillPadding = 18;
constexpr int kLivingPillMinimumWidth = 260;
constexpr int kLivingPillTopOffset = 12;
constexpr double kLivingBarHeight = 4;
constexpr double kLivingPillRadius = 14;

} // namespace

// The pill's own window, so it floats above every other window without joining the focus chain.
class LivingProgressWindow final : public FloatingNoticeWindow
{
public:
    LivingProgressWindow()
        : FloatingNoticeWindow(QStringLiteral("Bringing to Life"), kLivingPillRadius)
    {
    }

    void present(const QString &text, std::optional<double> progress, const DesktopStyle &style)
    {
        m_text = text;
        m_progress = progress;
        m_font = style.pillFont;
        m_font.setPixelSize(13);
        m_textColor = style.pillTextColor.toQColor();
        m_fill = style.pillFill.toQColor();
        m_border = style.pillBorderColor.toQColor();
        const QScreen *screen = QGuiApplication::primaryScreen();
        const QRect available = screen ? screen->availableGeometry() : QRect(0, 0, 800, 600);
        const double textWidth = QFontMetricsF(m_font).horizontalAdvance(m_text);
        const int width = std::clamp(int(std::ceil(textWidth + 2 * kLivingPillPadding)),
                                     kLivingPillMinimumWidth,
                                     std::max(kLivingPillMinimumWidth, available.width() - 24));
        setGeometry(available.x() + (available.width() - width) / 2,
                    available.y() + kLivingPillTopOffset, width, kLivingPillHeight);
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF face = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        const double radius = kLivingPillRadius;
        // The style's fill is often translucent over the wallpaper; over other windows it needs
        // a dark ground to stay readable.
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0, 0, 0, 110));
        painter.drawRoundedRect(face, radius, radius);
        painter.setBrush(m_fill);
        painter.setPen(QPen(m_border, 1));
        painter.drawRoundedRect(face, radius, radius);

        painter.setFont(m_font);
        painter.setPen(m_textColor);
        const QRectF textBox =
            m_progress ? QRectF(kLivingPillPadding, 6, width() - 2 * kLivingPillPadding, 22)
                       : QRectF(kLivingPillPadding, 0, width() - 2 * kLivingPillPadding, height());
        const QString shown = QFontMetricsF(m_font).elidedText(m_text, Qt::ElideRight,
                                                               textBox.width());
        painter.drawText(textBox, Qt::AlignCenter | Qt::TextSingleLine, shown);

        if (!m_progress)
            return;
        const QRectF track(kLivingPillPadding, height() - 12, width() - 2 * kLivingPillPadding,
                           kLivingBarHeight);
        QColor trackColour = m_textColor;
        trackColour.setAlphaF(0.25f);
        painter.setPen(Qt::NoPen);
        painter.setBrush(trackColour);
        painter.drawRoundedRect(track, kLivingBarHeight / 2, kLivingBarHeight / 2);
        QRectF filled = track;
        filled.setWidth(std::max(kLivingBarHeight, track.width() * *m_progress));
        painter.setBrush(m_textColor);
        painter.drawRoundedRect(filled, kLivingBarHeight / 2, kLivingBarHeight / 2);
    }

private:
    QString m_text;
    std::optional<double> m_progress;
    QFont m_font;
    QColor m_textColor = Qt::white;
    QColor m_fill = QColor(0, 0, 0, 90);
    QColor m_border = QColor(255, 255, 255, 64);
};

LivingProgressPanel::LivingProgressPanel(LivingWorldsController &controller,
                                         std::function<DesktopStyle()> style, QObject *parent)
    : QObject(parent)
    , m_controller(&controller)
    , m_style(std::move(style))
{
    // A quarter second is smooth enough for a bar that takes over a minute to fill.
    m_tick.setInterval(250);
    connect(&m_tick, &QTimer::timeout, this, &LivingProgressPanel::present);
    m_hide.setSingleShot(true);
    m_hide.setInterval(int(resultSeconds * 1000));
    connect(&m_hide, &QTimer::timeout, this, [this] {
        m_text.clear();
        if (m_panel)
            m_panel->hide();
    });
    connect(&controller, &LivingWorldsController::runChanged, this,
            &LivingProgressPanel::onRunChanged);
}

LivingProgressPanel::~LivingProgressPanel() = default;

double LivingProgressPanel::progressAt(double elapsedSeconds)
{
    return std::clamp(elapsedSeconds / fillSeconds, 0.0, maximumProgress);
}

std::optional<double> LivingProgressPanel::progress() const
{
    if (!m_working)
        return std::nullopt;
    return progressAt(m_elapsed.elapsed() / 1000.0);
}

bool LivingProgressPanel::isShown() const
{
    return m_panel && m_panel->isVisible();
}

QWidget *LivingProgressPanel::panel() const
{
    return m_panel.get();
}

void LivingProgressPanel::onRunChanged()
{
    if (!m_controller || !m_controller->run())
        return;
    const LivingRun &run = *m_controller->run();
    m_hide.stop();
    if (run.status == LivingRun::Status::Working) {
        m_working = true;
        m_elapsed.start();
        m_text = QStringLiteral("Bringing \u201C%1\u201D to life\u2026").arg(run.worldName);
        m_tick.start();
    } else {
        m_working = false;
        m_tick.stop();
        m_text = run.message;
        m_hide.start();
    }
    present();
}

void LivingProgressPanel::present()
{
    if (!m_panel)
        m_panel = std::make_unique<LivingProgressWindow>();
    m_panel->present(m_text, progress(), m_style ? m_style() : DesktopStyle::standard());
    m_panel->show();
}

} // namespace brivel
