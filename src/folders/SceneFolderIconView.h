// SPDX-License-Identifier: MIT
#pragma once

#include "folders/FolderLook.h"
#include "folders/FolderWash.h"

#include <QPointer>
#include <QWidget>

namespace brivel {

/// A scene folder as a widget: `paintSceneFolderIcon` of its look in its centred square, except
/// that a window with neither painting nor stand-in shows a drifting `FolderWash` (still with
/// Reduce Motion) between the folder body and the window's sheen, lip and bevel. The wash and
/// the overlay take no clicks: every mouse event reaches this widget. Main thread.
class SceneFolderIconView final : public QWidget
{
    Q_OBJECT
public:
    explicit SceneFolderIconView(const FolderLook &look = {}, bool showsTab = true,
                                 QWidget *parent = nullptr);
    ~SceneFolderIconView() override;

    const FolderLook &look() const { return m_look; }
    /// Redraws; the wash keeps its running drift while its colours stay the same.
    void setLook(const FolderLook &look);
    bool showsTab() const { return m_showsTab; }
    void setShowsTab(bool showsTab);
    bool reduceMotion() const { return m_reduceMotion; }
    void setReduceMotion(bool reduceMotion);

    /// The window's wash; null while the window shows a picture.
    FolderWash *wash() const { return m_wash; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    class WindowFront;

    void syncChildren();

    FolderLook m_look;
    bool m_showsTab = true;
    bool m_reduceMotion = false;
    QPointer<FolderWash> m_wash;
    WindowFront *m_front = nullptr;
};

} // namespace brivel
