// SPDX-License-Identifier: MIT
#pragma once

#include "userfiles/DesktopItem.h"
#include "look/DesktopStyle.h"

#include <QLineEdit>

#include <memory>

namespace brivel {

class DesktopIconInteracting;

/// The in-place name editor of one desktop icon: frameless, in the style's label font and colour
/// on the selection mark, at least `kMinimumWidth` wide (the icon view widens it to show a long
/// name whole), and starting with the item's file name
/// (extension included, the part before it selected). When shown it takes the keyboard focus and
/// brings its window forward. Return asks the handler to commit the text; a refused name keeps
/// the text and the focus. Escape, or the focus going anywhere but to the notice of a refusal or
/// another rename field, ends the rename unsaved. The handler is held weakly. Main thread.
class DesktopRenameField final : public QLineEdit
{
    Q_OBJECT
public:
    static constexpr int kMinimumWidth = 60;
    /// Room around the text: left and right, then above and below.
    static constexpr int kHorizontalSpace = 4;
    static constexpr int kVerticalSpace = 2;

    DesktopRenameField(const DesktopItem &item, DesktopIconInteracting *handler,
                       const DesktopStyle &style, QWidget *parent = nullptr);

    void setStyle(const DesktopStyle &style);
    /// The width that shows the whole text with its room around it.
    int preferredWidth() const;
    /// Stops talking to the handler: the icon view calls it before taking the field away, so
    /// the focus leaving with it ends no rename (possibly another item's, just begun).
    void detach();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    DesktopIconInteracting *liveHandler() const;
    void submit();
    void cancel();
    void takeFocus();

    QUrl m_url;
    DesktopIconInteracting *m_handler = nullptr;
    std::weak_ptr<const void> m_handlerLifetime;
    DesktopStyle m_style;
    bool m_committing = false;
    bool m_ended = false;
};

} // namespace brivel
