// SPDX-License-Identifier: MIT
#pragma once

#include "ui/DockPanel.h"

#include <functional>

namespace brivel {

/// The invisible hot zone along the screen edge of a hidden Dock: a dock panel (see
/// `DockPanel`, level `Dock`) that reports the pointer entering and leaving it and drags of
/// files or art-library pieces entering it. It never accepts a drop: the drop goes to the Dock
/// once revealed. Callbacks left empty are skipped. Main thread.
class DockEdgeWindow final : public DockPanel
{
    Q_OBJECT
public:
    explicit DockEdgeWindow(QWidget *parent = nullptr);
    ~DockEdgeWindow() override;

    std::function<void()> onPointerEntered;
    std::function<void()> onPointerExited;
    std::function<void()> onDragEntered;

protected:
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
};

} // namespace brivel
