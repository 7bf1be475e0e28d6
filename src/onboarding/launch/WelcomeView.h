// SPDX-License-Identifier: MIT
#pragma once

#include <QWidget>

#include <functional>

class QCheckBox;
class QPushButton;

namespace brivel {

/// The welcome window's content: a greeting, the two launch choices (open at login, on; a Desktop
/// shortcut, off: the same every time it is built) and the buttons "Later" and "Sign in with email"
/// (the default: Return presses it). Fixed width 460, height from its content.
class WelcomeView final : public QWidget
{
    Q_OBJECT
public:
    /// `onContinue(openAtLogin, desktopShortcut, signIn)` runs for either button.
    using ContinueHandler = std::function<void(bool, bool, bool)>;

    explicit WelcomeView(ContinueHandler onContinue, QWidget *parent = nullptr);

    bool openAtLogin() const;
    bool desktopShortcut() const;
    QCheckBox *openAtLoginToggle() const { return m_openAtLogin; }
    QCheckBox *desktopShortcutToggle() const { return m_desktopShortcut; }
    QPushButton *laterButton() const { return m_later; }
    QPushButton *signInButton() const { return m_signIn; }

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void finish(bool signIn);

    ContinueHandler m_onContinue;
    QCheckBox *m_openAtLogin = nullptr;
    QCheckBox *m_desktopShortcut = nullptr;
    QPushButton *m_later = nullptr;
    QPushButton *m_signIn = nullptr;
};

} // namespace brivel
