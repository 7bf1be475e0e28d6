// SPDX-License-Identifier: MIT
#include "ui/WindowTranslucency.h"

#include "platform/x11/X11CompositorWatch.h"
#include "platform/x11/X11FloatingPanel.h"

#include <QWidget>

namespace brivel {

namespace {

// `QWidget::destroy` frees a window's native window and its backing store (whose pixels have
// the old visual's depth) together; it is protected, and reached here through a member pointer
// named in a class that makes it public.
struct NativeWindowRelease : QWidget
{
    using QWidget::destroy;
};

void releaseNativeWindow(QWidget &window)
{
    constexpr auto destroy = &NativeWindowRelease::destroy;
    (window.*destroy)(true, true);
}

} // namespace

bool WindowTranslucency::isComposited()
{
    return !X11FloatingPanel::lacksCompositor();
}

bool WindowTranslucency::follow(QWidget &window, std::function<void(bool)> onChange)
{
    auto *translucency = new WindowTranslucency(window, std::move(onChange));
    const bool composited = isComposited();
    translucency->apply(composited);
    return composited;
}

WindowTranslucency::WindowTranslucency(QWidget &window, std::function<void(bool)> onChange)
    : QObject(&window)
    , m_window(window)
    , m_onChange(std::move(onChange))
{
    connect(&X11CompositorWatch::instance(), &X11CompositorWatch::runningChanged, this,
            [this](bool) {
                const bool composited = isComposited();
                apply(composited);
                if (m_onChange)
                    m_onChange(composited);
            });
}

void WindowTranslucency::apply(bool composited)
{
    if (m_window.testAttribute(Qt::WA_TranslucentBackground) == composited)
        return;
    // X fixes a window's visual when it is made: the native window is made anew for the other.
    const bool created = m_window.testAttribute(Qt::WA_WState_Created);
    const bool shown = m_window.isVisible();
    if (shown)
        m_window.hide();
    if (created)
        releaseNativeWindow(m_window);
    m_window.setAttribute(Qt::WA_TranslucentBackground, composited);
    // Turning translucency on sets this too; an opaque window draws its whole rectangle again.
    if (!composited)
        m_window.setAttribute(Qt::WA_NoSystemBackground, false);
    if (shown)
        m_window.show();
}

} // namespace brivel
