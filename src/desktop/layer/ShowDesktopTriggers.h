// SPDX-License-Identifier: MIT
#pragma once

#include "platform/hostdesktop/HostDesktop.h"

#include <QMetaObject>
#include <QObject>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace brivel {

class KeyPressPosting;
class OtherAppsHiding;
class ShowingDesktopMode;

/// One way of revealing the desktop. A way that cannot be used answers false and logs nothing.
class ShowDesktopTriggering
{
public:
    virtual ~ShowDesktopTriggering() = default;

    /// Names the way in the log ("Show Desktop via <name>").
    virtual QString name() const = 0;
    /// True when this way revealed the desktop, or toggled a reveal it had made back.
    virtual bool trigger() = 0;
    /// Ends a reveal of this way that is in force, so that hidden windows can come forward; true
    /// when one was ended. A way that leaves nothing behind answers false.
    virtual bool leaveReveal() { return false; }
};

/// Reveals the desktop by the first way that works, in order. Main thread.
class ShowDesktopChain
{
public:
    explicit ShowDesktopChain(std::vector<std::unique_ptr<ShowDesktopTriggering>> triggers);

    /// The way that worked, or nullptr when none did. Logs once per call either way (category
    /// DesktopLayer).
    ShowDesktopTriggering *showDesktop();
    /// Ends every reveal in force, whichever way made it (a window manager's mode is left even
    /// when the user entered it another way). True when one was ended; logs only then.
    bool leaveReveal();

    const std::vector<std::unique_ptr<ShowDesktopTriggering>> &triggers() const
    {
        return m_triggers;
    }

private:
    std::vector<std::unique_ptr<ShowDesktopTriggering>> m_triggers;
};

/// The window manager's own showing-desktop mode, toggled.
class WindowManagerShowDesktop final : public ShowDesktopTriggering
{
public:
    explicit WindowManagerShowDesktop(std::shared_ptr<ShowingDesktopMode> mode);

    QString name() const override { return QStringLiteral("the window manager"); }
    bool trigger() override;
    bool leaveReveal() override;

private:
    std::shared_ptr<ShowingDesktopMode> m_mode;
};

/// A key press of the user's Show Desktop shortcut, which the window manager acts on.
class ShortcutShowDesktop final : public ShowDesktopTriggering
{
public:
    /// A stored shortcut: a position key code and event flags (see KeyPressPosting::post).
    struct KeyPress
    {
        quint16 keyCode = 0;
        quint64 modifierFlags = 0;

        friend bool operator==(const KeyPress &, const KeyPress &) = default;
    };

    /// `shortcut` answers the key press each time it is asked; none when there is none to press.
    static std::unique_ptr<ShortcutShowDesktop>
    pressing(std::shared_ptr<KeyPressPosting> poster,
             std::function<std::optional<KeyPress>()> shortcut);

    QString name() const override { return QStringLiteral("the Show Desktop shortcut"); }
    /// False when key presses cannot be sent, the shortcut is switched off or unusable, or the
    /// press could not be sent.
    bool trigger() override;

    /// The press for the desktop's own shortcut when the session runs a desktop that keeps one:
    /// its first binding this keyboard can press, none when it is switched off or has only
    /// bindings that cannot be sent. None where no such desktop runs: a guessed key would do
    /// something else there.
    static std::optional<KeyPress> shortcutFor(const std::optional<HostShortcut> &desktop);

private:
    ShortcutShowDesktop(std::shared_ptr<KeyPressPosting> poster,
                        std::function<std::optional<KeyPress>()> shortcut, int);

    std::shared_ptr<KeyPressPosting> m_poster;
    std::function<std::optional<KeyPress>()> m_shortcut;
};

/// Hides every other app's windows; a toggle. While revealed, the next trigger or another app
/// becoming active brings them all back.
class HideOthersShowDesktop final
    : public QObject
    , public ShowDesktopTriggering
{
    Q_OBJECT
public:
    explicit HideOthersShowDesktop(std::shared_ptr<OtherAppsHiding> hiding,
                                   QObject *parent = nullptr);

    QString name() const override { return QStringLiteral("hiding other apps"); }
    /// Hides (false only when the other apps' windows cannot be reached) or, when revealed,
    /// ends the reveal (always true).
    bool trigger() override;
    /// Ends the reveal when one is in force.
    bool leaveReveal() override;
    /// Stops watching activations and brings the hidden windows back.
    void endReveal();

    bool isRevealed() const { return m_isRevealed; }

private:
    std::shared_ptr<OtherAppsHiding> m_hiding;
    bool m_isRevealed = false;
    QMetaObject::Connection m_observer;
};

/// The app's chain: the window manager, the Show Desktop shortcut, hiding other apps, all over
/// the X display. The shortcut is the session desktop's own (GNOME's, Cinnamon's, xfwm4's),
/// read on each use; where none of them runs no key is pressed and hiding other apps follows.
std::unique_ptr<ShowDesktopChain> makeShowDesktopChain();

} // namespace brivel
