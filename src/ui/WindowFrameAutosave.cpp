// SPDX-License-Identifier: MIT
#include "ui/WindowFrameAutosave.h"

#include "foundation/Preferences.h"

#include <QEvent>
#include <QWidget>

#include <optional>
#include <utility>

namespace brivel {

namespace {

// A window manager reports a drag or a resize step by step: the frame is written once it rests.
constexpr int kWindowRestDelayMs = 400;

} // namespace

WindowFrameAutosave::WindowFrameAutosave(QWidget &window, Preferences &defaults, QString key)
    : m_window(&window)
    , m_defaults(defaults)
    , m_key(std::move(key))
{
    m_restTimer.setSingleShot(true);
    m_restTimer.setInterval(kWindowRestDelayMs);
    connect(&m_restTimer, &QTimer::timeout, this, [this] {
        Q_EMIT rested();
        save();
    });
    window.installEventFilter(this);
}

WindowFrameAutosave::~WindowFrameAutosave()
{
    if (!m_window)
        return;
    if (m_restTimer.isActive())
        save();
    m_window->removeEventFilter(this);
}

bool WindowFrameAutosave::restore()
{
    const std::optional<QByteArray> frame = m_defaults.data(m_key);
    return frame && m_window && m_window->restoreGeometry(*frame);
}

void WindowFrameAutosave::save()
{
    m_restTimer.stop();
    // The defaults' file is flushed to the disk, which a busy disk holds up for a tenth of a
    // second and more: the window does not wait for it.
    if (m_window)
        m_defaults.setWrittenLater(m_key, m_window->saveGeometry());
}

bool WindowFrameAutosave::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_window) {
        switch (event->type()) {
        case QEvent::Move:
        case QEvent::Resize:
            if (m_window->isVisible())
                m_restTimer.start();
            break;
        case QEvent::Hide:
            save();
            break;
        default:
            break;
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace brivel
