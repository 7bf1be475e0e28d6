// SPDX-License-Identifier: MIT
#pragma once

#include "onboarding/putmeinit/SelfieCaptureWindowing.h"

#include <QWidget>

#include <functional>
#include <optional>

namespace brivel {

class SelfieCaptureFlow;
class SelfieCaptureView;

/// The "Zir Oz Ar Ur" capture window: titled, closable, minimisable, never resized by the user.
/// It owns its flow, hosts its view and sizes itself to the view's page: a new window is centred
/// in the visible frame above the Dock, at least 380 wide and, where the screen allows, 240 high;
/// a step change keeps its top-left corner. It is always kept inside that visible frame. Closing
/// it (its button or `closeWindow`) tells `onClosed` once and disposes of it. Main thread.
class SelfieCaptureWindow final
    : public QWidget
    , public SelfieCaptureWindowing
{
    Q_OBJECT
public:
    static constexpr int contentWidth = 520;
    static constexpr int contentHeight = 240;
    static constexpr int minimumContentWidth = 380;

    SelfieCaptureWindow(SelfieCaptureFlow *flow, std::function<void()> onClosed);
    ~SelfieCaptureWindow() override;

    /// The factory the controller is given.
    static SelfieCaptureWindowing::Factory factory();

    SelfieCaptureView *view() const { return m_view; }
    void present() override;
    void closeWindow() override;

    /// Sizes and places the window for the current page; `relayout` for a step change of an open
    /// window. `visibleFrame` stands in for the screen's when given (tests).
    void fitWindow(bool relayout, std::optional<QRectF> visibleFrame = std::nullopt);

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    int fittingHeight() const;

    SelfieCaptureFlow *m_flow;
    SelfieCaptureView *m_view = nullptr;
    std::function<void()> m_onClosed;
    bool m_closed = false;
};

} // namespace brivel
