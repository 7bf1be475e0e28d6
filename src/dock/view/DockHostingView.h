// SPDX-License-Identifier: MIT
#pragma once

#include "dock/view/DockDragDestination.h"

#include <QWidget>

namespace brivel {

class DockPresentation;

/// The Dock panel's content view and its drag-and-drop destination: takes file drags and this
/// app's library pieces (see `DockDragDestination`) and reports the shelf's frame on screen to
/// the presentation (in the window's content coordinates, top-left origin). Until the row of tiles
/// exists, the shelf is a plain stand-in child whose geometry the owner sets. Main thread.
class DockHostingView final : public QWidget
{
    Q_OBJECT
public:
    DockHostingView(DockModel &model, DockPresentation &presentation, QWidget *parent = nullptr);
    ~DockHostingView() override;

    /// Told true when a drag enters, false when it leaves and after every drop.
    void setOnDragActive(std::function<void(bool)> onDragActive);
    /// The operation last answered for the current drag; `Qt::IgnoreAction` when none.
    Qt::DropAction operation() const { return m_drops.operation(); }
    /// The stand-in for the shelf; its frame in the window is reported as the shelf's frame.
    QWidget *shelf() const { return m_shelf; }

protected:
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void reportShelfFrame();

    DockPresentation &m_presentation;
    DockDragDestination m_drops;
    QWidget *m_shelf = nullptr;
};

} // namespace brivel
