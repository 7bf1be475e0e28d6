// SPDX-License-Identifier: MIT
#pragma once

#include "onboarding/launch/WelcomeView.h"

#include <QObject>
#include <QPointer>

#include <functional>

class QWidget;

namespace brivel {

class AppNotifications;
class LaunchSetup;

/// The window that greets a new user once: titled "Welcome", fixed size, with no close, minimise
/// or zoom button, so only its two buttons dismiss it. Main thread.
class WelcomeWindow final : public QObject
{
    Q_OBJECT
public:
    /// `notifications` must outlive this object. `next` is the way to the models the window
    /// offers: signing in, or the user's own keys where the build has no account service.
    explicit WelcomeWindow(AppNotifications *notifications,
                           WelcomeView::NextStep next = WelcomeView::NextStep::SignIn,
                           QObject *parent = nullptr);
    ~WelcomeWindow() override;

    /// The open window, none once it was answered (or before show()).
    QWidget *window() const { return m_window; }

    /// Builds the window, sizes it into the visible frame above the Dock (cut to it when taller),
    /// centres it there and brings it to the front. Either button applies the two choices through
    /// `setup` (which must outlive the window), closes the window, runs `completion` and then,
    /// for the next step's button, posts the sign-in request or opens Settings at the model keys.
    void show(LaunchSetup *setup, std::function<void()> completion);

private:
    AppNotifications *m_notifications = nullptr;
    WelcomeView::NextStep m_next;
    QPointer<QWidget> m_window;
};

} // namespace brivel
