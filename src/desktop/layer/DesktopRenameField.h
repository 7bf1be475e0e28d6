// SPDX-License-Identifier: MIT
#pragma once

#include "desktop/items/DesktopItem.h"

#include <QLineEdit>

namespace brivel {

class DesktopIconInteracting;

/// The in-place name editor of one desktop icon: starts with the item's file name, the part
/// before the extension selected, and focused. Return commits the text to the handler, Escape
/// cancels; each reaches the handler at most once. The handler must outlive the field.
class DesktopRenameField final : public QLineEdit
{
    Q_OBJECT
public:
    DesktopRenameField(const DesktopItem &item, DesktopIconInteracting &handler,
                       QWidget *parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void finish(bool commit);

    QUrl m_url;
    DesktopIconInteracting &m_handler;
    bool m_finished = false;
};

} // namespace brivel
