// SPDX-License-Identifier: MIT
#include "library/window/FloatingPanel.h"

#include "platform/x11/X11FloatingPanel.h"

#include <QEvent>
#include <QVBoxLayout>
#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace brivel {

namespace {

// Window managers drop the all-desktops and skip-taskbar hints when a window is unmapped, so
// they are asked for again on every show, before the window is mapped.
class FloatingPanelWindow final : public QWidget
{
public:
    FloatingPanelWindow()
        : QWidget(nullptr, Qt::Tool | Qt::WindowStaysOnTopHint)
    {
    }

protected:
    bool event(QEvent *event) override
    {
        if (event->type() == QEvent::Show && windowHandle() != nullptr)
            X11FloatingPanel::keepOnAllDesktopsOutOfTaskbar(*windowHandle());
        return QWidget::event(event);
    }
};

} // namespace

QSizeF fittedPanelSize(std::optional<QSizeF> visible, QSizeF ideal)
{
    QSizeF size(std::max(ideal.width(), kFloatingPanelMinimum.width()),
                std::max(ideal.height(), kFloatingPanelMinimum.height()));
    if (visible)
        size = QSizeF(std::min(size.width(), 0.85 * visible->width()),
                      std::min(size.height(), 0.85 * visible->height()));
    return size;
}

QWidget *makeFloatingPanel(QWidget *content, const QString &title, std::optional<QRect> frame)
{
    auto *panel = new FloatingPanelWindow;
    panel->setWindowTitle(title);
    auto *layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    const QSizeF ideal = content != nullptr ? QSizeF(content->sizeHint()) : QSizeF();
    const QSize size =
        fittedPanelSize(frame ? std::optional<QSizeF>(QSizeF(frame->size())) : std::nullopt, ideal)
            .toSize();
    if (content != nullptr) {
        // The content fills the panel at whatever size it has; its own hint no longer sizes it.
        content->setMinimumSize(0, 0);
        content->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
        layout->addWidget(content);
    }
    // A small screen's fitted size is below the usual minimum; the panel must still take it.
    panel->setMinimumSize(std::min(size.width(), int(kFloatingPanelMinimum.width())),
                          std::min(size.height(), int(kFloatingPanelMinimum.height())));
    panel->resize(size);

    if (frame) {
        const QSize outer = panel->frameGeometry().size();
        panel->move(frame->x() + std::max(0, (frame->width() - outer.width()) / 2),
                    frame->y() + std::max(0, (frame->height() - outer.height()) / 2));
    }
    return panel;
}

} // namespace brivel
