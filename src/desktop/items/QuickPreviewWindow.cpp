// SPDX-License-Identifier: MIT
#include "desktop/items/QuickPreviewWindow.h"

#include "desktop/items/DesktopQuickPreview.h"
#include "platform/files/ImageDecoding.h"
#include "platform/files/LocalPath.h"
#include "platform/workspace/Workspace.h"

#include <QFileInfo>
#include <QKeyEvent>
#include <QLocale>
#include <QPainter>

#include <algorithm>

namespace brivel {

namespace {

constexpr int quickPreviewMargin = 16;
constexpr int quickPreviewIconSide = 128;
constexpr int quickPreviewCaptionHeight = 48;

} // namespace

QuickPreviewWindow::QuickPreviewWindow(Workspace &workspace, QWidget *parent)
    : QWidget(parent, Qt::Tool)
    , m_workspace(workspace)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    setMinimumSize(320, 260);
    resize(sizeHint());
}

QuickPreviewWindow::~QuickPreviewWindow() = default;

QSize QuickPreviewWindow::sizeHint() const
{
    return {640, 520};
}

void QuickPreviewWindow::orderOut()
{
    hide();
}

void QuickPreviewWindow::makeKeyAndOrderFront()
{
    show();
    raise();
    activateWindow();
}

void QuickPreviewWindow::reloadData()
{
    showItem(0);
}

void QuickPreviewWindow::setDataSource(const DesktopQuickPreview *source)
{
    m_source = source;
}

void QuickPreviewWindow::showItem(int index)
{
    const int count = m_source ? m_source->numberOfPreviewItems() : 0;
    const std::optional<QUrl> url = count > 0
                                        ? m_source->previewItem(std::clamp(index, 0, count - 1))
                                        : std::nullopt;
    m_picture = {};
    m_fitted = {};
    m_icon = {};
    m_name.clear();
    m_detail.clear();
    m_index = url ? std::clamp(index, 0, count - 1) : -1;
    if (url) {
        const QString path = LocalPath::fromUrl(*url);
        // Qt's file classes would look at another path for a name that is not UTF-8.
        const QFileInfo info(LocalPath::hasEscapes(path) ? QString() : path);
        const QString name = LocalPath::fileName(*url);
        m_name = name.isEmpty() ? url->toDisplayString() : name;
        if (info.isFile()) {
            m_detail = QLocale().formattedDataSize(info.size(), 1, QLocale::DataSizeSIFormat);
            // decodeImageFile refuses FIFOs and outsized files, so this cannot hang the desktop.
            m_picture = decodeImageFile(path);
        }
        if (m_picture.isNull())
            m_icon = m_workspace.iconForFile(path);
    }
    setWindowTitle(m_name);
    update();
}

void QuickPreviewWindow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.fillRect(rect(), palette().window());

    const QRect content = rect().adjusted(quickPreviewMargin, quickPreviewMargin,
                                          -quickPreviewMargin, -quickPreviewMargin);
    if (!m_picture.isNull()) {
        // Fitted into the window but never shown larger than one point per picture pixel, the
        // size a picture has in every other viewer.
        const qreal ratio = devicePixelRatioF();
        QSizeF shown = QSizeF(m_picture.size());
        if (shown.width() > content.width() || shown.height() > content.height())
            shown.scale(content.size(), Qt::KeepAspectRatio);
        const QSize pixels = (shown * ratio).toSize().expandedTo({1, 1});
        if (m_fitted.size() != pixels)
            m_fitted = m_picture.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        QRectF target(QPointF(), shown);
        target.moveCenter(QRectF(content).center());
        painter.drawImage(target, m_fitted);
        return;
    }
    if (m_index < 0)
        return;

    // Icon, then name and size beneath it, centred as a group.
    const int groupHeight = quickPreviewIconSide + quickPreviewCaptionHeight;
    const int top = content.top() + std::max(0, (content.height() - groupHeight) / 2);
    const QRect iconRect(content.center().x() - quickPreviewIconSide / 2, top, quickPreviewIconSide,
                         quickPreviewIconSide);
    if (!m_icon.isNull())
        painter.drawImage(iconRect, m_icon);

    QFont nameFont = font();
    nameFont.setBold(true);
    painter.setFont(nameFont);
    painter.setPen(palette().windowText().color());
    const QFontMetrics nameMetrics(nameFont);
    const QRect nameRect(content.left(), iconRect.bottom() + 8, content.width(),
                         nameMetrics.height());
    painter.drawText(nameRect, Qt::AlignHCenter | Qt::AlignTop,
                     nameMetrics.elidedText(m_name, Qt::ElideMiddle, content.width()));
    if (!m_detail.isEmpty()) {
        painter.setFont(font());
        QColor detailColor = palette().windowText().color();
        detailColor.setAlphaF(0.6f);
        painter.setPen(detailColor);
        painter.drawText(
            QRect(content.left(), nameRect.bottom() + 4, content.width(), fontMetrics().height()),
            Qt::AlignHCenter | Qt::AlignTop, m_detail);
    }
}

void QuickPreviewWindow::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Left:
        if (m_index > 0)
            showItem(m_index - 1);
        return;
    case Qt::Key_Right:
        if (m_source && m_index + 1 < m_source->numberOfPreviewItems())
            showItem(m_index + 1);
        return;
    case Qt::Key_Escape:
    case Qt::Key_Space:
        orderOut();
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

} // namespace brivel
