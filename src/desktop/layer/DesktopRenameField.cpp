// SPDX-License-Identifier: MIT
#include "desktop/layer/DesktopRenameField.h"

#include "desktop/items/DesktopIconInteracting.h"

#include <QKeyEvent>

namespace brivel {

DesktopRenameField::DesktopRenameField(const DesktopItem &item, DesktopIconInteracting &handler,
                                       QWidget *parent)
    : QLineEdit(item.name, parent)
    , m_url(item.url)
    , m_handler(handler)
{
    setObjectName(QStringLiteral("desktopRenameField"));
    setAlignment(Qt::AlignCenter);
    // The stem is what people rename; the extension stays unless they reach for it.
    const qsizetype dot = item.isDirectory ? -1 : item.name.lastIndexOf(QLatin1Char('.'));
    setSelection(0, dot > 0 ? dot : item.name.size());
    setFocus(Qt::OtherFocusReason);
    connect(this, &QLineEdit::returnPressed, this, [this] { finish(true); });
}

void DesktopRenameField::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        finish(false);
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void DesktopRenameField::finish(bool commit)
{
    if (m_finished)
        return;
    m_finished = true;
    if (commit)
        m_handler.renameCommitted(m_url, text());
    else
        m_handler.renameCancelled(m_url);
}

} // namespace brivel
