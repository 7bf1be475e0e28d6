// SPDX-License-Identifier: MIT
#pragma once

#include <QUrl>
#include <QWidget>

#include <functional>

namespace brivel {

class DesktopIconInteracting;

/// The transparent layer over a desktop icon: reports the pointer entering and leaving through
/// `onHoverChange`, and routes presses, double clicks and the context menu of the item at `url`
/// to `handler`, which must outlive it. Draws nothing. Main thread.
class IconInteractionView final : public QWidget
{
    Q_OBJECT
public:
    IconInteractionView(const QUrl &url, DesktopIconInteracting &handler,
                        std::function<void(bool)> onHoverChange, QWidget *parent = nullptr);

    const QUrl &url() const { return m_url; }
    void setUrl(const QUrl &url) { m_url = url; }

protected:
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    QUrl m_url;
    DesktopIconInteracting &m_handler;
    std::function<void(bool)> m_onHoverChange;
};

} // namespace brivel
