// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>
#include <QPointer>
#include <QRectF>

#include <functional>
#include <optional>

class QWidget;

namespace brivel {

/// Makes a window's maximise fill `area` (for the main window, the part of its screen that the
/// panels and the Brivel Dock leave free) instead of what the window manager would give it.
/// Maximising again while the window fills the area gives back the frame it had before. Without
/// an area, or while the area answers none, the window manager's maximise stands. A child of the
/// window it serves. Main thread.
class MainWindowZoom final : public QObject
{
    Q_OBJECT
public:
    using Area = std::function<std::optional<QRectF>()>;

    explicit MainWindowZoom(QWidget *window);

    void setArea(Area area) { m_area = std::move(area); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void zoom();

    QPointer<QWidget> m_window;
    Area m_area;
    std::optional<QRectF> m_unzoomedFrame;
};

} // namespace brivel
