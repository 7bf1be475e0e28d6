// SPDX-License-Identifier: MIT
#include "settings/window/FormWheelGuard.h"

#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QScrollBar>
#include <QWheelEvent>
#include <QWidget>

namespace brivel {

namespace {

// Controls whose value the wheel changes; a scroll bar is the page's own.
bool changesValueOnWheel(const QWidget &widget)
{
    return qobject_cast<const QComboBox *>(&widget)
           || qobject_cast<const QAbstractSpinBox *>(&widget)
           || (qobject_cast<const QAbstractSlider *>(&widget)
               && !qobject_cast<const QScrollBar *>(&widget));
}

} // namespace

FormWheelGuard::FormWheelGuard(QWidget &form)
    : QObject(&form)
    , m_form(form)
{
    guard();
}

void FormWheelGuard::guard()
{
    const QList<QWidget *> widgets = m_form.findChildren<QWidget *>();
    for (QWidget *widget : widgets) {
        if (!changesValueOnWheel(*widget))
            continue;
        // The wheel would otherwise hand the control the focus before anyone sees the event.
        if (widget->focusPolicy() == Qt::WheelFocus)
            widget->setFocusPolicy(Qt::StrongFocus);
        // Installing twice keeps one filter.
        widget->installEventFilter(this);
    }
}

bool FormWheelGuard::eventFilter(QObject *watched, QEvent *event)
{
    auto *control = static_cast<QWidget *>(watched);
    if (event->type() != QEvent::Wheel || control->hasFocus())
        return QObject::eventFilter(watched, event);
    // Handed to the page the control sits on; left unaccepted instead, a wheel made by the app
    // itself would not go on to the parents and would be lost.
    QAbstractScrollArea *page = nullptr;
    for (QWidget *parent = control->parentWidget(); parent && !page;
         parent = parent->parentWidget())
        page = qobject_cast<QAbstractScrollArea *>(parent);
    if (page) {
        const auto *wheel = static_cast<QWheelEvent *>(event);
        QWheelEvent forwarded(page->viewport()->mapFromGlobal(wheel->globalPosition()),
                              wheel->globalPosition(), wheel->pixelDelta(), wheel->angleDelta(),
                              wheel->buttons(), wheel->modifiers(), wheel->phase(),
                              wheel->inverted(), wheel->source());
        QCoreApplication::sendEvent(page->viewport(), &forwarded);
    }
    return true;
}

} // namespace brivel
