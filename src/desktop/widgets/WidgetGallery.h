// SPDX-License-Identifier: MIT
#pragma once

#include "desktop/widgets/WidgetGalleryShowing.h"

#include <QDateTime>
#include <QPointer>
#include <QRect>

#include <functional>
#include <memory>
#include <optional>

class QWidget;

namespace brivel {

class Clock;
class WidgetController;
class WidgetGalleryView;

/// The "Add Widget" window: 560 × 520 of content, made on the first showGallery and kept (closing
/// only hides it), fitted and centred in the visible area above the Dock when there is one, with
/// a minimum content size of at most 420 × 280. Main thread.
class WidgetGallery final : public WidgetGalleryShowing
{
public:
    using VisibleFrame = std::function<std::optional<QRect>()>;

    WidgetGallery(WidgetController &controller, VisibleFrame visibleFrame, const Clock &clock);
    ~WidgetGallery() override;

    void showGallery() override;

    /// The window, once made.
    QWidget *window() const { return m_window.get(); }
    WidgetGalleryView *view() const { return m_view; }

private:
    void placeWindow();

    WidgetController &m_controller;
    VisibleFrame m_visibleFrame;
    const Clock &m_clock;
    std::unique_ptr<QWidget> m_window;
    WidgetGalleryView *m_view = nullptr;
};

} // namespace brivel
