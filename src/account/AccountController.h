// SPDX-License-Identifier: MIT
#pragma once

#include "account/AccountClient.h"
#include "account/AccountSession.h"
#include "account/AccountSessionStore.h"
#include "account/ClaimedWorld.h"
#include "account/StarterWorld.h"
#include "foundation/TaskHandle.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

namespace brivel {

class Clock;
class ConfirmationPrompting;
class Sleeper;
class Preferences;
class WorldImporter;

/// The one holder of the running app's account state: the sign-in phase, the session in use and
/// its renewal, the busy flag, the text the sign-in panel shows, the resend cooldown, and what
/// the server says about the account (its claimed and starter worlds, whether it may make
/// living worlds). Lives on the main thread; every field below has a change signal that fires
/// only when the value really changes.
///
/// User-started actions (sending a link, resending, verifying, handling a link, applying a
/// world) never fail towards the caller: they set `isWorking` while they run, and a failure puts
/// the error's user text in `message` and logs "Account: <error>". Only `currentSession` throws.
class AccountController final : public QObject
{
    Q_OBJECT
public:
    /// The sign-in phase. `email` is the address a code was sent to (trimmed, lower case) or the
    /// signed-in session's e-mail; empty when signed out.
    struct Phase
    {
        enum class Kind {
            signedOut,
            emailSent,
            signedIn
        };
        Kind kind = Kind::signedOut;
        QString email;

        static Phase signedOut() { return {}; }
        static Phase emailSent(QString email) { return {Kind::emailSent, std::move(email)}; }
        static Phase signedIn(QString email) { return {Kind::signedIn, std::move(email)}; }

        friend bool operator==(const Phase &, const Phase &) = default;
    };

    /// The user-defaults key listing the claimed worlds applied on this machine, in order.
    static constexpr const char *appliedWorldsKey = "account.appliedWorlds";
    /// A session this close to its end (or past it) is renewed before use.
    static constexpr int renewalMarginSeconds = 120;
    /// Asked before a sign-in link switches the app to an account the user did not ask a code for.
    static constexpr const char *confirmLinkTitle = "Use this sign-in link?";

    /// Loads the stored session (phase `signedIn` with its e-mail when there is one); sends
    /// nothing. `clock` times the resend cooldown and the session's end; `sleeper` the pauses of
    /// the background refresh. All of them must outlive the controller.
    AccountController(AccountClient client, AccountSessionStore store, Preferences &defaults,
                      const Clock &clock, Sleeper &sleeper, QObject *parent = nullptr);
    ~AccountController() override;

    /// The client of every account call (the art library's backup uses it too).
    const AccountClient &client() const { return m_client; }
    const Phase &phase() const { return m_phase; }
    void setPhase(const Phase &phase);
    const QList<ClaimedWorld> &worlds() const { return m_worlds; }
    void setWorlds(const QList<ClaimedWorld> &worlds);
    /// Sorted by `sort` (absent last, ties in server order). A changed list is handed to
    /// `onStarters` after it is stored.
    const QList<StarterWorld> &starters() const { return m_starters; }
    void setStarters(const QList<StarterWorld> &starters);
    /// Only grows; each increase asks the sign-in panel to focus its e-mail field.
    qint64 emailFocusRequest() const { return m_emailFocusRequest; }
    void setEmailFocusRequest(qint64 value);
    void requestEmailFocus() { setEmailFocusRequest(m_emailFocusRequest + 1); }
    bool videoAvailable() const { return m_videoAvailable; }
    void setVideoAvailable(bool available);
    bool isWorking() const { return m_isWorking; }
    void setWorking(bool working);
    const std::optional<QDateTime> &resendAvailableAt() const { return m_resendAvailableAt; }
    const std::optional<QString> &message() const { return m_message; }
    void setMessage(const std::optional<QString> &message);

    /// Whole seconds until another code may be asked for, rounded up; 0 without a cooldown.
    qint64 resendSecondsLeft() const;

    /// Called with every changed starter list.
    void setOnStarters(std::function<void(const QList<StarterWorld> &)> callback);
    /// Called with the session after every successful reload of the account's worlds.
    void setOnSessionReady(std::function<void(const AccountSession &)> callback);
    /// Imports and applies a claimed world; without one `applyWorld` does nothing.
    void setImporter(std::shared_ptr<WorldImporter> importer);
    const std::shared_ptr<WorldImporter> &importer() const { return m_importer; }
    /// Asks before a sign-in link signs the app in as an account other than the one a code was
    /// sent to or is in use. Without one such a link is refused.
    void setConfirmation(ConfirmationPrompting *prompting);
    /// Brings the app to the front when a sign-in link arrives.
    void setBringToFront(std::function<void()> bringToFront);

    /// Trims white space from both ends and lower-cases the address, then asks the server for a
    /// link and code: phase `emailSent(address)` and the server's cooldown. Does nothing while
    /// busy or in the cooldown.
    QCoro::Task<> sendSignInLink(QString email);
    /// Asks again for the address of `emailSent`, once the cooldown is over and nothing runs.
    QCoro::Task<> resendCode();
    /// Verifies the typed code (trimmed) for the address of `emailSent`; signs in and reloads.
    /// A failure keeps the phase `emailSent`.
    QCoro::Task<> verifyCode(QString code);
    /// Signs in with the first "token_hash" of a sign-in link. A link without one is ignored. A
    /// link for an address other than the pending or signed-in one is used only when the user
    /// agrees; declined, the new session is dropped and nothing changes.
    QCoro::Task<> handleSignInLink(QUrl url);
    /// Removes the stored session and forgets it; empties the worlds and starters.
    void signOut();

    /// The session for an authenticated request, renewed first when it ends within
    /// `renewalMarginSeconds`. All callers share one renewal. A renewal refused with `signedOut`
    /// signs out; any other failure keeps the session. A renewal that finishes after the session
    /// stopped being the one in use (a sign-out or another sign-in meanwhile) changes nothing.
    /// Throws AccountError (`signedOut` without a session).
    QCoro::Task<AccountSession> currentSession();

    /// Starts a background reload of the account, replacing (and cancelling) the running one.
    /// While the network is away it tries again after 2, 4, 8, 16, 32, then every 60 seconds;
    /// any other failure ends it silently. It never touches `message` or `isWorking`.
    void refresh();
    /// The first claimed world from the website ("web") not yet applied on this machine.
    std::optional<ClaimedWorld> waitingWorld() const;
    /// Imports and applies `world`, records it as applied and reloads (a failed reload is
    /// dropped). A failed import shows its text and records nothing.
    QCoro::Task<> applyWorld(ClaimedWorld world);

    /// The stable sort of starters by `sort`, those without one last.
    static QList<StarterWorld> sortedStarters(QList<StarterWorld> starters);

Q_SIGNALS:
    void phaseChanged();
    void worldsChanged();
    void startersChanged();
    void emailFocusRequestChanged();
    void videoAvailableChanged();
    void isWorkingChanged();
    void resendAvailableAtChanged();
    void messageChanged();

private:
    using Work = std::function<QCoro::Task<>()>;

    QCoro::Task<> perform(Work work);
    QCoro::Task<> sendWork(QString email);
    QCoro::Task<> resendWork(QString email);
    /// Asks for a sign-in e-mail and starts the resend cooldown the server answers; false when
    /// the controller went away meanwhile (then nothing of it may be touched).
    QCoro::Task<bool> requestCode(QString email);
    QCoro::Task<> verifyWork(QString email, QString code);
    QCoro::Task<> linkWork(QString tokenHash);
    QCoro::Task<> applyWork(ClaimedWorld world);
    QCoro::Task<> completeSignIn(AccountSession session);
    QCoro::Task<> reload();
    /// The first "token_hash" query item's value; none without one or when it has no value.
    static std::optional<QString> signInTokenHash(const QUrl &url);
    /// Whether a verified link's session may be taken without asking (or the user agreed).
    bool linkAccepted(const AccountSession &session);
    void setResendAvailableAt(const QDateTime &moment);
    void adoptSession(const AccountSession &session);
    void startRenewal();

    /// The renewed session, or none when `renewed` stopped being the one in use meanwhile.
    static QCoro::Task<std::optional<AccountSession>>
    renewSession(QPointer<AccountController> self, AccountClient client, AccountSession renewed);
    static QCoro::Task<> refreshLoop(QPointer<AccountController> self, CancelToken token);
    /// One reload; true when it failed only because the network is away.
    static QCoro::Task<bool> reloadReportingOffline(QPointer<AccountController> self);

    AccountClient m_client;
    AccountSessionStore m_store;
    Preferences *m_defaults;
    const Clock *m_clock;
    Sleeper *m_sleeper;

    Phase m_phase;
    QList<ClaimedWorld> m_worlds;
    QList<StarterWorld> m_starters;
    qint64 m_emailFocusRequest = 0;
    bool m_videoAvailable = false;
    bool m_isWorking = false;
    std::optional<QDateTime> m_resendAvailableAt;
    std::optional<QString> m_message;

    std::optional<AccountSession> m_session;
    TaskHandle<std::optional<AccountSession>> m_renewal;
    std::optional<AccountSession> m_renewing; // the session `m_renewal` renews
    TaskHandle<void> m_refreshTask;

    std::function<void(const QList<StarterWorld> &)> m_onStarters;
    std::function<void(const AccountSession &)> m_onSessionReady;
    std::shared_ptr<WorldImporter> m_importer;
    ConfirmationPrompting *m_confirmation = nullptr;
    std::function<void()> m_bringToFront;
};

} // namespace brivel
