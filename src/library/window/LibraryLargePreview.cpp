// SPDX-License-Identifier: MIT
#include "library/window/LibraryLargePreview.h"

#include "ui/BrivelColors.h"
#include "library/window/LibraryLook.h"
#include "platform/files/ImageDecoding.h"

#include <QAccessibleWidget>
#include <QFontMetricsF>
#include <QGraphicsOpacityEffect>
#include <QMouseEvent>
#include <QPainter>
#include <QPropertyAnimation>
#include <QtConcurrent/QtConcurrentRun>

namespace brivel {

namespace {

constexpr qreal kPreviewShare = 0.84;
constexpr qreal kPreviewSpacing = 12;
constexpr qreal kPreviewRadius = 12;

// The preview as one accessible element, named by `accessibleName`, whose one action closes it.
class LargePreviewAccessible final : public QAccessibleWidget
{
public:
    explicit LargePreviewAccessible(LibraryLargePreview *preview)
        : QAccessibleWidget(preview, QAccessible::Graphic)
    {
    }

    QStringList actionNames() const override { return {QStringLiteral("Close")}; }
    void doAction(const QString &name) override
    {
        if (name == QLatin1String("Close"))
            static_cast<LibraryLargePreview *>(widget())->requestClose();
    }
};

QAccessibleInterface *largePreviewAccessible(const QString &className, QObject *object)
{
    if (className == QLatin1String("brivel::LibraryLargePreview") && object != nullptr
        && object->isWidgetType())
        return new LargePreviewAccessible(static_cast<LibraryLargePreview *>(object));
    return nullptr;
}

} // namespace

LibraryLargePreview::LibraryLargePreview(std::function<void()> onClose, QWidget *parent)
    : QWidget(parent)
    , m_onClose(std::move(onClose))
{
    static const bool accessibleOnce = [] {
        QAccessible::installFactory(largePreviewAccessible);
        return true;
    }();
    Q_UNUSED(accessibleOnce);
    // The window keeps the keyboard: Esc and Space reach its grid, which closes the preview.
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
}

LibraryLargePreview::~LibraryLargePreview() = default;

void LibraryLargePreview::setItem(const LibraryItem &item, const QString &path)
{
    const bool samePicture = item.id == m_item.id && item.fileName == m_item.fileName
                             && (m_loading || !m_picture.isNull());
    m_item = item;
    setAccessibleName(item.displayTitle() + QStringLiteral(", large preview"));
    update();
    if (samePicture)
        return;

    m_picture = QImage();
    m_scaled = QImage();
    const quint64 generation = ++m_generation;
    if (path.isEmpty()) {
        m_loading = false;
        Q_EMIT pictureLoaded();
        return;
    }
    m_loading = true;
    // The full picture may be large, or a crafted file from a restored backup: it is decoded on
    // the pool under the decoder's allocation limit, never on the GUI thread.
    auto *watcher = new QFutureWatcher<QImage>(this);
    connect(watcher, &QFutureWatcher<QImage>::finished, this, [this, watcher, generation] {
        watcher->deleteLater();
        if (generation != m_generation)
            return;
        m_loading = false;
        m_picture = watcher->result();
        m_scaled = QImage();
        update();
        Q_EMIT pictureLoaded();
    });
    watcher->setFuture(QtConcurrent::run([path] { return decodeImageFile(path); }));
}

QRectF LibraryLargePreview::pictureRect(QSizeF size, QSizeF pictureSize, qreal titleHeight)
{
    if (pictureSize.isEmpty())
        return {};
    // The title always stays in view below the picture.
    const qreal maxHeight = std::min(size.height() * kPreviewShare,
                                     size.height() - titleHeight - kPreviewSpacing);
    const QSizeF bounds(size.width() * kPreviewShare, std::max<qreal>(0, maxHeight));
    const QSizeF fitted = pictureSize.scaled(bounds, Qt::KeepAspectRatio);
    const qreal stack = fitted.height() + kPreviewSpacing + titleHeight;
    return QRectF(QPointF((size.width() - fitted.width()) / 2, (size.height() - stack) / 2),
                  fitted);
}

QFont LibraryLargePreview::titleFont() const
{
    return libraryFont(22, QFont::Normal, true);
}

void LibraryLargePreview::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), BrivelColors::withOpacity(BrivelColors::ink, 0.82));

    const QFont font = titleFont();
    const QFontMetricsF metrics(font);
    const qreal titleHeight = metrics.height();
    const QString title = metrics.elidedText(m_item.displayTitle(), Qt::ElideRight,
                                             width() * kPreviewShare);
    qreal titleTop = (height() - titleHeight) / 2;

    if (!m_picture.isNull()) {
        const QSizeF own = QSizeF(m_picture.size()) / m_picture.devicePixelRatio();
        const QRectF frame = pictureRect(size(), own, titleHeight);
        if (!frame.isEmpty()) {
            // Scaling a full-size picture at every repaint is slow: keep it at the drawn size.
            const qreal scale = devicePixelRatioF();
            const QSize pixels = (frame.size() * scale).toSize();
            if (m_scaled.size() != pixels) {
                m_scaled = m_picture.scaled(pixels, Qt::IgnoreAspectRatio,
                                            Qt::SmoothTransformation);
                m_scaled.setDevicePixelRatio(scale);
            }
            drawLibraryPlainWell(painter, frame, kPreviewRadius);
            drawLibraryPicture(painter, frame, m_scaled, true, 0, kPreviewRadius);
        }
        titleTop = frame.bottom() + kPreviewSpacing;
    }

    painter.setFont(font);
    painter.setPen(BrivelColors::text);
    painter.drawText(QRectF(0, titleTop, width(), titleHeight), Qt::AlignHCenter | Qt::AlignTop,
                     title);
}

void LibraryLargePreview::mousePressEvent(QMouseEvent *event)
{
    // The whole area is the preview's: nothing under it takes the press.
    event->accept();
}

void LibraryLargePreview::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        requestClose();
}

void LibraryLargePreview::requestClose()
{
    if (m_onClose)
        m_onClose();
}

void LibraryLargePreview::fadeIn(int duration)
{
    // Coming back while fading out goes on from where the fade had got to.
    const qreal from = isVisible() && m_opacity != nullptr ? m_opacity->opacity() : 0.0;
    show();
    raise();
    fade(from, 1.0, duration);
}

void LibraryLargePreview::fadeOut(int duration)
{
    if (!isVisible())
        return;
    fade(m_opacity != nullptr ? m_opacity->opacity() : 1.0, 0.0, duration);
}

void LibraryLargePreview::fade(qreal from, qreal to, int duration)
{
    if (m_fade != nullptr) {
        m_fade->disconnect(this);
        m_fade->stop();
        m_fade->deleteLater();
    }
    // The effect lives only while fading: drawn through it the preview would be composed
    // off-screen at every repaint.
    if (m_opacity == nullptr) {
        m_opacity = new QGraphicsOpacityEffect(this);
        setGraphicsEffect(m_opacity);
    }
    m_opacity->setOpacity(from);
    m_fade = new QPropertyAnimation(m_opacity, "opacity", this);
    m_fade->setDuration(duration);
    m_fade->setEasingCurve(QEasingCurve::OutCubic);
    m_fade->setStartValue(from);
    m_fade->setEndValue(to);
    connect(m_fade, &QPropertyAnimation::finished, this, [this, to] {
        m_fade->deleteLater();
        m_fade = nullptr;
        setGraphicsEffect(nullptr); // deletes the effect
        m_opacity = nullptr;
        if (to <= 0)
            hide();
    });
    m_fade->start();
}

} // namespace brivel
