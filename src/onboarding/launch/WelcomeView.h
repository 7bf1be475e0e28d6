// SPDX-License-Identifier: MIT
#pragma once

#include <QWidget>

#include <functional>

class QCheckBox;
class QPushButton;

namespace brivel {

/// The welcome window's content: a greeting, the two launch choices (open at login, on; a Desktop
/// shortcut, off: the same every time it is built) and the buttons "Later" and the next step (the
/// default: Return presses it): "Sign in with email" where the build has an account service,
/// else "Add your model keys…". Fixed width 460, height from its content.
class WelcomeView final : public QWidget
{
    Q_OBJECT
public:
    /// The way to the models a new user takes first.
    enum class NextStep {
        SignIn,       // the account service's sign-in by e-mail
        AddModelKeys, // the user's own keys, in Settings
    };

    /// `onContinue(openAtLogin, desktopShortcut, takesNextStep)` runs for either button.
    using ContinueHandler = std::function<void(bool, bool, bool)>;

    explicit WelcomeView(ContinueHandler onContinue, NextStep next = NextStep::SignIn,
                         QWidget *parent = nullptr);

    bool openAtLogin() const;
    bool desktopShortcut() const;
    QCheckBox *openAtLoginToggle() const { return m_openAtLogin; }
    QCheckBox *desktopShortcutToggle() const { return m_desktopShortcut; }
    QPushButton *laterButton() const { return m_later; }
    /// "Sign in with email" or "Add your model keys…".
    QPushButton *nextStepButton() const { return m_next; }

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void finish(bool takesNextStep);

    ContinueHandler m_onContinue;
    QCheckBox *m_openAtLogin = nullptr;
    QCheckBox *m_desktopShortcut = nullptr;
    QPushButton *m_later = nullptr;
    QPushButton *m_next = nullptr;
};

} // namespace brivel
