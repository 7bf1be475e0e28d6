// SPDX-License-Identifier: MIT
#pragma once

#include "account/AccountController.h"
#include "account/ClaimedWorld.h"

#include <QPointer>
#include <QUrl>
#include <QWidget>

#include <optional>

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTimer;

namespace brivel {

/// The home window's sign-in panel: shows the controller's phase, busy state and message and
/// starts its operations; it owns no account logic and no error texts of its own.
///
/// - Signed out: a sentence naming the website's host, an e-mail field and "Email Me a Link"
///   (disabled while the raw field is empty, while the controller works or during the cooldown).
/// - Code sent: "We emailed <address>. …", a code field, "Sign In" (enabled only for 6 to 10
///   numeric characters after trimming, and not while working), the resend button ("Resend in
///   <n>s" during the cooldown, else "Resend code", ticking once a second) and "Use Another
///   Email".
/// - Signed in: the waiting website world's card with "Make It My Desktop", then "Signed in as
///   <address>" and "Sign Out".
/// Then a small busy indicator while working and the message in orange. The typed e-mail and
/// code are kept across phases. Each increase of the controller's `emailFocusRequest` focuses the
/// e-mail field while signed out (and one made before the panel was first shown, when it shows).
class AccountPanel final : public QWidget
{
    Q_OBJECT
public:
    /// `siteURL` is the product's website (its host is named in the signed-out sentence).
    AccountPanel(AccountController &account, const std::optional<QUrl> &siteURL,
                 QWidget *parent = nullptr);
    ~AccountPanel() override;

    /// Whether `code` looks like a sign-in code: 6 to 10 characters after trimming, every one a
    /// number character.
    static bool looksLikeCode(const QString &code);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void buildSignedOut(QWidget *page, const std::optional<QUrl> &siteURL);
    void buildEmailSent(QWidget *page);
    void buildSignedIn(QWidget *page);
    void sync();
    void syncResendButton();
    void focusEmailIfAsked();

    void onSendLink();
    void onVerifyCode();
    void onResend();
    void onApplyWorld();

    QPointer<AccountController> m_account;

    QWidget *m_signedOutPage = nullptr;
    QLineEdit *m_emailField = nullptr;
    QPushButton *m_sendButton = nullptr;

    QWidget *m_emailSentPage = nullptr;
    QLabel *m_sentText = nullptr;
    QLineEdit *m_codeField = nullptr;
    QPushButton *m_signInButton = nullptr;
    QPushButton *m_resendButton = nullptr;
    QPushButton *m_anotherEmailButton = nullptr;
    QTimer *m_resendTicker = nullptr;

    QWidget *m_signedInPage = nullptr;
    QWidget *m_worldCard = nullptr;
    QLabel *m_worldText = nullptr;
    QPushButton *m_applyButton = nullptr;
    QLabel *m_signedInText = nullptr;
    QPushButton *m_signOutButton = nullptr;
    std::optional<ClaimedWorld> m_shownWorld; // the world the card was drawn for

    // The phase the pages last showed: the focus moves to a new step's field only on a change.
    AccountController::Phase::Kind m_shownPhase = AccountController::Phase::Kind::signedOut;
    bool m_stepAsked = false; // the user asked for the next step here
    QProgressBar *m_busy = nullptr;
    QLabel *m_message = nullptr;
    bool m_shownBefore = false;
};

} // namespace brivel
