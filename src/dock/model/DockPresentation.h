// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>
#include <QRectF>

#include <functional>

namespace brivel {

/// What the Dock window and its root view share: whether the Dock shows, whether hiding may
/// slide it, where the shelf sits in the window, and the view's reports of the shelf frame and
/// the pointer. `isShown` and `slides` notify only on a change. One per Dock window; main thread.
class DockPresentation final : public QObject
{
    Q_OBJECT
public:
    explicit DockPresentation(QObject *parent = nullptr);
    ~DockPresentation() override;

    bool isShown() const { return m_isShown; } // starts false
    void setShown(bool shown);
    bool slides() const { return m_slides; } // starts true; otherwise hiding only fades
    void setSlides(bool slides);

    /// The last shelf frame the root view reported, in the window's content coordinates (top-left
    /// origin); the null rectangle until one was reported. Not observed.
    QRectF shelfFrame;
    /// Called by the root view after it stored a new `shelfFrame`.
    std::function<void(const QRectF &)> onShelfFrameChange;
    /// Called by the root view when the pointer enters (true) or leaves (false) the Dock.
    std::function<void(bool)> onPointerInside;

Q_SIGNALS:
    void shownChanged(bool shown);
    void slidesChanged(bool slides);

private:
    bool m_isShown = false;
    bool m_slides = true;
};

} // namespace brivel
