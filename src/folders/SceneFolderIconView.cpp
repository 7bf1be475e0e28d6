// SPDX-License-Identifier: MIT
#include "folders/SceneFolderIconView.h"

#include "folders/FolderSilhouette.h"
#include "folders/FolderWash.h"
#include "folders/SceneFolderIcon.h"

#include <QImage>
#include <QPainter>

#include <algorithm>

namespace brivel {

/// The sheen, lip and bevel over the window, painted above the wash widget beneath it. Every
/// step of the wash's drift repaints it, so it is drawn once into a picture and laid down.
class SceneFolderIconView::WindowFront final : public QWidget
{
public:
    explicit WindowFront(SceneFolderIconView *icon)
        : QWidget(icon)
        , m_icon(icon)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

    /// The look changed: drawn afresh at the next paint.
    void redraw()
    {
        m_picture = {};
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        const double ratio = devicePixelRatioF();
        const QSize pixels = (QSizeF(size()) * ratio).toSize();
        if (m_picture.size() != pixels || m_picture.devicePixelRatio() != ratio) {
            m_picture = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
            m_picture.setDevicePixelRatio(ratio);
            m_picture.fill(Qt::transparent);
            QPainter inner(&m_picture);
            SceneFolderIcon::of(m_icon->look(), m_icon->showsTab()).paintWindowFront(inner, rect());
        }
        QPainter painter(this);
        painter.drawImage(QPointF(), m_picture);
    }

private:
    SceneFolderIconView *m_icon;
    QImage m_picture;
};

SceneFolderIconView::SceneFolderIconView(const FolderLook &look, bool showsTab, QWidget *parent)
    : QWidget(parent)
    , m_look(look)
    , m_showsTab(showsTab)
    , m_front(new WindowFront(this))
{
    syncChildren();
}

SceneFolderIconView::~SceneFolderIconView() = default;

void SceneFolderIconView::setLook(const FolderLook &look)
{
    if (look == m_look)
        return;
    m_look = look;
    syncChildren();
    update();
}

void SceneFolderIconView::setShowsTab(bool showsTab)
{
    if (showsTab == m_showsTab)
        return;
    m_showsTab = showsTab;
    syncChildren();
    update();
}

void SceneFolderIconView::setReduceMotion(bool reduceMotion)
{
    if (reduceMotion == m_reduceMotion)
        return;
    m_reduceMotion = reduceMotion;
    if (m_wash)
        m_wash->setReduceMotion(reduceMotion);
}

void SceneFolderIconView::syncChildren()
{
    const SceneFolderIcon icon = SceneFolderIcon::of(m_look, m_showsTab);
    if (!icon.picture().isNull()) {
        delete m_wash;
        m_front->setGeometry(rect());
        m_front->redraw();
        return;
    }
    if (!m_wash) {
        m_wash = new FolderWash(this);
        m_wash->setReduceMotion(m_reduceMotion);
        m_wash->show();
    }
    const QRectF box = SceneFolderIcon::square(rect());
    const QRectF window = icon.windowRect(rect());
    m_wash->setGeometry(window.toAlignedRect());
    m_wash->setCornerRadius(m_look.tokens.isFrameless ? FolderSilhouette::cornerRadius(box) : 0.0);
    // Unchanged colours leave the drift running.
    m_wash->setColors(icon.washColors());
    m_front->setGeometry(rect());
    m_front->raise();
    m_front->redraw();
}

void SceneFolderIconView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    syncChildren();
}

void SceneFolderIconView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const SceneFolderIcon icon = SceneFolderIcon::of(m_look, m_showsTab);
    icon.paintBody(painter, rect());
    if (!m_wash)
        icon.paintWindowContent(painter, rect(), 0);
}

} // namespace brivel
