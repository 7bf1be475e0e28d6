// SPDX-License-Identifier: MIT
#include "support/X11Input.h"

#include <QStringList>
#include <QTest>

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include <cmath>
#include <vector>

namespace brivel::test {

namespace {

unsigned long keysymOfName(const QString &name)
{
    static const QList<std::pair<QString, const char *>> modifiers{
        {QStringLiteral("ctrl"), "Control_L"},
        {QStringLiteral("alt"), "Alt_L"},
        {QStringLiteral("shift"), "Shift_L"},
        {QStringLiteral("super"), "Super_L"},
    };
    for (const auto &[word, keysym] : modifiers) {
        if (name.compare(word, Qt::CaseInsensitive) == 0)
            return XStringToKeysym(keysym);
    }
    return XStringToKeysym(name.toLatin1().constData());
}

} // namespace

X11Input::X11Input()
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        return;
    m_display = XOpenDisplay(nullptr);
    int event = 0, error = 0, major = 0, minor = 0;
    if (m_display && !XTestQueryExtension(m_display, &event, &error, &major, &minor)) {
        XCloseDisplay(m_display);
        m_display = nullptr;
    }
}

X11Input::~X11Input()
{
    if (m_display)
        XCloseDisplay(m_display);
}

void X11Input::flush(int pauseMs)
{
    // Once synced the server has acted on the event (the pointer stands where it was sent); the
    // pause is the receiving app's time to take it in, which nothing on this side can see.
    XSync(m_display, False);
    QTest::qWait(pauseMs);
}

void X11Input::moveTo(QPoint point)
{
    if (!m_display)
        return;
    XTestFakeMotionEvent(m_display, -1, point.x(), point.y(), CurrentTime);
    m_pointer = point;
    flush();
}

void X11Input::button(Button which, bool down)
{
    XTestFakeButtonEvent(m_display, unsigned(which), down ? True : False, CurrentTime);
    flush(40);
}

void X11Input::click(QPoint point, Button which)
{
    if (!m_display)
        return;
    moveTo(point);
    QTest::qWait(80); // the window under the pointer sees it arrive before the press
    button(which, true);
    button(which, false);
}

void X11Input::drag(QPoint from, QPoint to)
{
    pressAt(from);
    glideTo(to);
    release();
}

void X11Input::pressAt(QPoint point)
{
    if (!m_display)
        return;
    moveTo(point);
    QTest::qWait(150); // the window under the pointer sees it arrive before the press
    button(Button::Left, true);
    QTest::qWait(150); // the press is taken before the moves that make it a drag
}

void X11Input::glideTo(QPoint point)
{
    if (!m_display)
        return;
    const QPoint from = m_pointer;
    const QPoint distance = point - from;
    const int steps = std::max(8, int(std::hypot(distance.x(), distance.y()) / 12));
    for (int i = 1; i <= steps; ++i)
        moveTo(from + distance * i / steps);
    // Drop targets answer the last move before the release counts.
    QTest::qWait(400);
}

void X11Input::release()
{
    if (!m_display)
        return;
    moveTo(m_pointer + QPoint(1, 0));
    QTest::qWait(300); // the drop target answers this last move before the release
    button(Button::Left, false);
    QTest::qWait(200); // the receiving app takes the drop in before what comes next
}

void X11Input::key(unsigned keycode, bool down)
{
    XTestFakeKeyEvent(m_display, keycode, down ? True : False, CurrentTime);
    flush(15);
}

void X11Input::type(const QString &text)
{
    if (!m_display)
        return;
    const unsigned shift = XKeysymToKeycode(m_display, XStringToKeysym("Shift_L"));
    for (const QChar character : text) {
        const char32_t code = character.unicode();
        const unsigned long keysym = code < 0x100 ? code : 0x01000000 | code;
        const unsigned keycode = XKeysymToKeycode(m_display, keysym);
        if (keycode == 0)
            continue;
        const bool shifted = XkbKeycodeToKeysym(m_display, KeyCode(keycode), 0, 0) != keysym
                             && XkbKeycodeToKeysym(m_display, KeyCode(keycode), 0, 1) == keysym;
        if (shifted)
            key(shift, true);
        key(keycode, true);
        key(keycode, false);
        if (shifted)
            key(shift, false);
    }
}

void X11Input::press(const QString &combination)
{
    if (!m_display)
        return;
    std::vector<unsigned> keycodes;
    for (const QString &name : combination.split(QLatin1Char('+'))) {
        if (const unsigned keycode = XKeysymToKeycode(m_display, keysymOfName(name)); keycode != 0)
            keycodes.push_back(keycode);
    }
    for (unsigned keycode : keycodes)
        key(keycode, true);
    for (auto it = keycodes.rbegin(); it != keycodes.rend(); ++it)
        key(*it, false);
    QTest::qWait(50); // the receiving app takes the combination in before what comes next
}

} // namespace brivel::test
