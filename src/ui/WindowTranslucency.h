// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>

#include <functional>

class QWidget;

namespace brivel {

/// Keeps a top-level widget see-through (`Qt::WA_TranslucentBackground`, a window with an alpha
/// channel) only while a compositing manager runs, as docks do: without one X blends nothing,
/// so the clear pixels of such a window show black on the screen and in every capture read
/// through the root window (screenshots, screen sharing). Without a compositor the window is
/// an ordinary opaque one, which its owner shapes to what it draws. When a compositing manager
/// starts or stops, the native window is made anew with the other kind of visual (a shown
/// window is hidden and shown again around it) and `onChange` is told, after the switch, so
/// that the owner can shape the window again or draw its edges otherwise.
///
/// A child of the window, made by `follow`; it goes with the window. Main thread.
class WindowTranslucency final : public QObject
{
    Q_OBJECT
public:
    /// Starts following for `window`, which must be a top-level widget, ideally before its
    /// native window exists. Answers whether a compositing manager runs now.
    static bool follow(QWidget &window, std::function<void(bool composited)> onChange = {});

    /// Whether windows can be see-through now: a compositing manager runs, or the app does not
    /// run on X11 (a Wayland compositor or the offscreen platform blend by themselves).
    static bool isComposited();

private:
    WindowTranslucency(QWidget &window, std::function<void(bool)> onChange);
    void apply(bool composited);

    QWidget &m_window;
    std::function<void(bool)> m_onChange;
};

} // namespace brivel
