// SPDX-License-Identifier: MIT
#include "living/ProgressPillPanel.h"

#include "foundation/Error.h"
#include "foundation/Sleeper.h"
#include "living/FloatingNoticeWindow.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <chrono>
#include <cmath>

namespace brivel {

namespace {

constexpr int kPillHeight = 30;
constexpr int kPillPadding = 14;
constexpr int kPillSpinnerSize = 12;
constexpr int kPillSpinnerGap = 8;
constexpr int kPillTopOffset = 28;
constexpr int kPillSpinnerSpokes = 8;

} // namespace

// The capsule itself. A window of its own, so it floats above every other window without
// joining the focus chain.
class ProgressPillWindow final : public FloatingNoticeWindow
{
public:
    ProgressPillWindow()
        : FloatingNoticeWindow(QStringLiteral("Progress"), kPillHeight / 2.0)
    {
        QFont pillFont = QApplication::font();
        // 13 logical pixels, whatever the font DPI: a 13-point size on a 96-dpi desktop would be
        // 17 pixels and crowd the 30-pixel capsule.
        pillFont.setPixelSize(13);
        setFont(pillFont);
        m_spinner.setInterval(std::chrono::milliseconds(1000 / kPillSpinnerSpokes));
        QObject::connect(&m_spinner, &QTimer::timeout, this, [this] {
            m_spoke = (m_spoke + 1) % kPillSpinnerSpokes;
            update();
        });
    }

    void present(const QString &text, bool busy)
    {
        m_text = text;
        m_busy = busy;
        const QScreen *screen = QGuiApplication::primaryScreen();
        const QRect available = screen ? screen->availableGeometry() : QRect(0, 0, 800, 600);
        const qreal textWidth = QFontMetricsF(font()).horizontalAdvance(m_text);
        const int lead = m_busy ? kPillSpinnerSize + kPillSpinnerGap : 0;
        // A very long line is cut short rather than running off the screen.
        const int width = std::min(int(std::ceil(2 * kPillPadding + lead + textWidth)),
                                   std::max(kPillHeight, available.width() - 2 * kPillTopOffset));
        setGeometry(available.x() + (available.width() - width) / 2, available.y() + kPillTopOffset,
                    width, kPillHeight);
        if (m_busy && !m_spinner.isActive())
            m_spinner.start();
        else if (!m_busy)
            m_spinner.stop();
        QWidget::show();
        update();
    }

    void dismiss()
    {
        m_spinner.stop();
        QWidget::hide();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.fillRect(rect(), Qt::transparent);
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);

        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0x1C, 0x1C, 0x1E, qRound(0.85 * 255)));
        const qreal radius = kPillHeight / 2.0;
        painter.drawRoundedRect(QRectF(rect()), radius, radius);

        qreal x = kPillPadding;
        if (m_busy) {
            paintSpinner(painter, QPointF(x + kPillSpinnerSize / 2.0, kPillHeight / 2.0));
            x += kPillSpinnerSize + kPillSpinnerGap;
        }
        painter.setPen(Qt::white);
        const QRectF textRect(x, 0, width() - kPillPadding - x, kPillHeight);
        // drawText takes the line as plain text; eliding keeps the ends of the capsule clear.
        const QString line = QFontMetricsF(font()).elidedText(m_text, Qt::ElideRight,
                                                              textRect.width());
        painter.drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, line);
    }

    void hideEvent(QHideEvent *) override { m_spinner.stop(); }

private:
    // Spokes fading behind the brightest one, which steps round once a second.
    void paintSpinner(QPainter &painter, const QPointF &centre)
    {
        const qreal outer = kPillSpinnerSize / 2.0;
        const qreal inner = outer * 0.45;
        for (int i = 0; i < kPillSpinnerSpokes; ++i) {
            const int age = (m_spoke - i + kPillSpinnerSpokes) % kPillSpinnerSpokes;
            QColor color(Qt::white);
            color.setAlphaF(float(1.0 - 0.75 * age / (kPillSpinnerSpokes - 1)));
            QPen pen(color, 1.6);
            pen.setCapStyle(Qt::RoundCap);
            painter.setPen(pen);
            const qreal angle = 2 * M_PI * i / kPillSpinnerSpokes;
            const QPointF direction(std::sin(angle), -std::cos(angle));
            painter.drawLine(centre + direction * inner, centre + direction * outer);
        }
    }

    QString m_text;
    bool m_busy = false;
    int m_spoke = 0;
    QTimer m_spinner;
};

ProgressPillPanel::ProgressPillPanel(Sleeper &sleeper, double resultSeconds)
    : m_resultSeconds(resultSeconds)
    , m_sleeper(sleeper)
{
}

ProgressPillPanel::~ProgressPillPanel()
{
    hideTask.cancel();
}

void ProgressPillPanel::show(const QString &text, bool busy)
{
    hideTask.cancel();
    m_text = text;
    m_busy = busy;
    if (!m_panel)
        m_panel = std::make_unique<ProgressPillWindow>();
    m_panel->present(m_text, m_busy);
}

void ProgressPillPanel::hide()
{
    if (m_panel)
        m_panel->dismiss();
    m_text.clear();
    m_busy = false;
}

QCoro::Task<> ProgressPillPanel::hideLater(CancelToken token)
{
    const std::weak_ptr<int> alive = m_lifetime;
    try {
        co_await m_sleeper.sleep(std::chrono::milliseconds(std::llround(m_resultSeconds * 1000)),
                                 token);
    } catch (const Error &error) {
        if (error.isCancellation())
            co_return; // a newer show() or hide() took over
        throw;
    }
    if (alive.expired() || token.isCancelled())
        co_return;
    hide();
}

bool ProgressPillPanel::isShown() const
{
    return m_panel && m_panel->isVisible();
}

QWidget *ProgressPillPanel::panel() const
{
    return m_panel.get();
}

} // namespace brivel
