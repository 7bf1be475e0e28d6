// SPDX-License-Identifier: MIT
#include "ui/CaretBlinkTimeout.h"

#include <QEvent>
#include <QGuiApplication>
#include <QStyleHints>

namespace brivel {

CaretBlinkTimeout::CaretBlinkTimeout(std::chrono::milliseconds timeout, QObject *parent)
    : QObject(parent)
    , m_flashTime(QGuiApplication::styleHints()->cursorFlashTime())
{
    if (m_flashTime <= 0)
        return;
    m_quiet.setSingleShot(true);
    m_quiet.setInterval(timeout);
    connect(&m_quiet, &QTimer::timeout, this, &CaretBlinkTimeout::stopBlinking);
    QCoreApplication::instance()->installEventFilter(this);
    m_quiet.start();
}

CaretBlinkTimeout::~CaretBlinkTimeout()
{
    // The application outlives this watcher: its carets go back to the system's blinking.
    if (m_flashTime > 0 && !isBlinking())
        QGuiApplication::styleHints()->setCursorFlashTime(m_flashTime);
}

bool CaretBlinkTimeout::isBlinking() const
{
    return QGuiApplication::styleHints()->cursorFlashTime() > 0;
}

bool CaretBlinkTimeout::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::InputMethod:
    case QEvent::MouseButtonPress:
    case QEvent::FocusIn:
        // The caret restarts shown, then blinks at the system's pace until the next quiet spell.
        if (!isBlinking())
            QGuiApplication::styleHints()->setCursorFlashTime(m_flashTime);
        m_quiet.start();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

void CaretBlinkTimeout::stopBlinking()
{
    // A flash time of zero stops every caret's blink timer with the caret shown.
    QGuiApplication::styleHints()->setCursorFlashTime(0);
}

} // namespace brivel
