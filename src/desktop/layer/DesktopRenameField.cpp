// SPDX-License-Identifier: MIT
#include "desktop/layer/DesktopRenameField.h"

#include "desktop/items/DesktopIconInteracting.h"
#include "desktop/layer/DesktopSelectionShape.h"
#include "foundation/ReadableText.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QPainter>
#include <QPointer>

#include <cmath>

namespace brivel {

DesktopRenameField::DesktopRenameField(const DesktopItem &item, DesktopIconInteracting *handler,
                                       const DesktopStyle &style, QWidget *parent)
    : QLineEdit(item.name, parent)
    , m_url(item.url)
    , m_handler(handler)
    , m_handlerLifetime(handler ? handler->lifetime() : std::weak_ptr<const void>())
{
    setObjectName(QStringLiteral("desktopRenameField"));
    setFrame(false);
    setAlignment(Qt::AlignCenter);
    setTextMargins(kHorizontalSpace, kVerticalSpace, kHorizontalSpace, kVerticalSpace);
    setMinimumWidth(kMinimumWidth);
    setStyle(style);
    // The stem is what people rename; the extension stays unless they reach for it.
    const qsizetype dot = item.isDirectory ? -1 : item.name.lastIndexOf(QLatin1Char('.'));
    setSelection(0, dot > 0 ? dot : item.name.size());
    setFocusPolicy(Qt::StrongFocus);
    connect(this, &QLineEdit::returnPressed, this, &DesktopRenameField::submit);
}

void DesktopRenameField::setStyle(const DesktopStyle &style)
{
    m_style = style;
    QFont font = style.labelFont;
    font.setLetterSpacing(QFont::AbsoluteSpacing, style.labelTracking);
    setFont(font);
    // The selection mark is the field's only background; the scrim painted under it keeps the
    // label colour readable whatever the wallpaper is.
    const QColor text = style.labelColor.toQColor();
    QPalette colours = palette();
    colours.setColor(QPalette::Base, Qt::transparent);
    colours.setColor(QPalette::Text, text);
    // The part of the name picked for replacing keeps the label's colour on the app's highlight,
    // darkened or lightened as far as the letters need to read on it.
    const QColor highlight = colours.color(QPalette::Active, QPalette::Highlight);
    const ThemeColor readableHighlight = ThemeColor(highlight.redF(), highlight.greenF(),
                                                    highlight.blueF())
                                             .withContrast(style.labelColor);
    colours.setColor(QPalette::Highlight, readableHighlight.toQColor());
    colours.setColor(QPalette::HighlightedText, text);
    setPalette(colours);
    update();
}

int DesktopRenameField::preferredWidth() const
{
    // The line edit keeps a few pixels of its own beside the margins, and the cursor needs one.
    constexpr int editorRoom = 8;
    return int(std::ceil(QFontMetricsF(font()).horizontalAdvance(text()))) + 2 * kHorizontalSpace
           + editorRoom;
}

void DesktopRenameField::detach()
{
    m_ended = true;
}

DesktopIconInteracting *DesktopRenameField::liveHandler() const
{
    return m_ended || m_handlerLifetime.expired() ? nullptr : m_handler;
}

void DesktopRenameField::takeFocus()
{
    if (QWidget *top = window(); top && !top->isActiveWindow())
        top->activateWindow();
    setFocus(Qt::OtherFocusReason);
}

void DesktopRenameField::showEvent(QShowEvent *event)
{
    QLineEdit::showEvent(event);
    takeFocus();
}

void DesktopRenameField::submit()
{
    DesktopIconInteracting *handler = liveHandler();
    if (!handler)
        return;
    // A refusal shows a modal notice, which takes the focus while the commit runs.
    const QPointer<DesktopRenameField> alive(this);
    m_committing = true;
    const bool renamed = handler->commitRename(m_url, text());
    if (!alive)
        return;
    m_committing = false;
    if (renamed)
        m_ended = true;
    else
        takeFocus(); // the text as typed, to go on editing
}

void DesktopRenameField::cancel()
{
    DesktopIconInteracting *handler = liveHandler();
    if (!handler)
        return;
    m_ended = true;
    handler->endRename();
}

void DesktopRenameField::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        cancel();
        return;
    }
    QLineEdit::keyPressEvent(event);
    // QLineEdit lets Return go on to its parent, for a dialog's default button; on the desktop
    // it would reach the icons, whose Return renames the selected item: the rename just
    // committed would open again.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        event->accept();
}

void DesktopRenameField::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    // The field's own context menu is part of editing; a refusal's notice hands the focus back;
    // a rename field taking over belongs to the rename that replaces this one.
    if (m_committing || event->reason() == Qt::PopupFocusReason
        || qobject_cast<DesktopRenameField *>(QApplication::focusWidget()))
        return;
    cancel();
}

void DesktopRenameField::paintEvent(QPaintEvent *event)
{
    {
        QPainter painter(this);
        const QRectF field(rect());
        const double radius = m_style.selectionCornerRadius;
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(ReadableText::scrimFor(m_style.labelColor.toQColor(),
                                                ReadableText::minimumContrast,
                                                m_style.selectionFill.toQColor()));
        painter.drawRoundedRect(field, radius, radius);
        paintDesktopSelectionShape(painter, field, m_style);
    }
    QLineEdit::paintEvent(event);
}

} // namespace brivel
