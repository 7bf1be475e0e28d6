// SPDX-License-Identifier: MIT
#pragma once

#include <QWidget>

namespace brivel {

/// A borderless, translucent window for a passing notice (a progress pill): it floats above
/// every other window, never takes focus or the pointer, and is typed as a notification for the
/// window manager before it is first shown. Its window is named `title`. Drawn as a rounded
/// rectangle of `cornerRadius` over its whole area: without a compositor the window is cut to
/// that outline at every resize and show, so its clear corners never show black.
class FloatingNoticeWindow : public QWidget
{
protected:
    FloatingNoticeWindow(const QString &title, double cornerRadius);

    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void keepToOutline();

    double m_cornerRadius;
};

} // namespace brivel
