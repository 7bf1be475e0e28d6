// SPDX-License-Identifier: MIT
#pragma once

#include "desktop/items/QuickPreviewPanel.h"

#include <QImage>
#include <QPointer>
#include <QString>
#include <QWidget>

namespace brivel {

class Workspace;

/// The preview panel as a tool window of our own: a picture file is shown whole (fitted to the
/// window, at most one point per pixel), any other item as its icon with its name and size. Left and Right
/// step through the data source's items; Escape or Space closes it. Main thread.
class QuickPreviewWindow final
    : public QWidget
    , public QuickPreviewPanel
{
    Q_OBJECT
public:
    /// `workspace` gives the icons of files that are not pictures; it must outlive the window.
    explicit QuickPreviewWindow(Workspace &workspace, QWidget *parent = nullptr);
    ~QuickPreviewWindow() override;

    bool isVisible() const override { return QWidget::isVisible(); }
    void orderOut() override;
    void makeKeyAndOrderFront() override;
    void reloadData() override;
    void setDataSource(const DesktopQuickPreview *source) override;

    /// The index of the item shown; -1 when nothing is shown.
    int currentIndex() const { return m_index; }
    /// Shows the item at `index` of the data source, clamped to its items.
    void showItem(int index);
    /// Whether the item shown is drawn as a picture (false: as its icon).
    bool showsPicture() const { return !m_picture.isNull(); }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    Workspace &m_workspace;
    QPointer<const DesktopQuickPreview> m_source;
    int m_index = -1;
    QString m_name;
    QString m_detail; // the file's size, or empty
    QImage m_picture; // the decoded picture, or null
    QImage m_icon;    // shown when there is no picture
    QImage m_fitted;  // m_picture scaled for the last paint, reused while the size holds
};

} // namespace brivel
